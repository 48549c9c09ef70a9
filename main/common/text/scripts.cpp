#include "scripts.h"

#include <cmath>

namespace {

struct ScriptRow {
    int32_t bound;
    int16_t script;
    int16_t charset;
};

constexpr ScriptRow kScriptRows[] = {
    {16383, 0, 0},   {16895, 1, 128}, {17407, 2, 136}, {17919, 3, 129}, {18431, 4, 178}, {18943, 5, 177},
    {19455, 6, 161}, {19967, 7, 204}, {20479, 8, 2},   {20991, 9, 2},   {21503, 10, 2},  {22015, 11, 2},
    {22527, 12, 2},  {23039, 13, 2},  {23551, 14, 2},  {24063, 15, 2},  {24575, 16, 2},  {25087, 17, 2},
    {25599, 18, 2},  {26111, 19, 2},  {26623, 20, 2},  {26624, 21, 222}, {27647, 22, 134}, {28159, 23, 255},
    {28671, 24, 186}, {29183, 25, 136}, {29695, 26, 77}, {30207, 27, 162}, {30719, 28, 130}, {31231, 29, 238},
    {31743, 30, 163}, {32255, 31, 2},
};
static_assert(sizeof kScriptRows / sizeof kScriptRows[0] == 32);

const ScriptRow* RowOfBound(int32_t value)
{
    for (const ScriptRow& row : kScriptRows)
        if (row.bound >= value)
            return &row;
    return nullptr;
}

}  // namespace

int16_t CharsetOfFontNum(int32_t fontNum)
{
    const ScriptRow* row = RowOfBound(fontNum);
    return row ? row->charset : 0;
}

int16_t ScriptOfFontRange(int32_t bound)
{
    const ScriptRow* row = RowOfBound(bound);
    return row ? row->script : 0;
}

int16_t ScriptOfCharset(int32_t charset)
{
    for (const ScriptRow& row : kScriptRows)
        if (row.charset == charset)
            return row.script;
    return 0;
}

int16_t CharsetOfScript(int32_t script)
{
    for (const ScriptRow& row : kScriptRows)
        if (row.script == script)
            return row.charset;
    return 0;
}

int16_t LanguageCodeOfScript(int32_t script)
{
    switch (script) {
    case -1: return 1;
    case 0: return 11;
    case 1: return 32;
    case 2: return 33;
    case 3: return 35;
    case 4: return 22;
    case 5: return 21;
    case 6: return 15;
    case 7: return 14;
    case 21: return 31;
    case 25: return 34;
    case 29: return 12;
    default: return 0;
    }
}

bool TransformIsNotPlain(const TRAN* t)
{
    if (!t || (t->status & 1))
        return true;
    return std::fabs(t->tmx[5] * t->tmx[0] - t->tmx[4] * t->tmx[1]) > 1e-10;
}
