#include "charsets_text.h"

#include <cstdio>
#include <cstring>

#include "charset_tables.h"

namespace vnbase {

namespace {

struct ScriptInfo {
    int32_t script;
    uint32_t codePage;
    uint32_t locale;
};

const ScriptInfo kScripts[] = {
    {11, 1252, 1033}, {12, 1250, 1038}, {13, 1257, 1061}, {14, 1251, 1049}, {15, 1253, 1032},
    {16, 1254, 1055}, {21, 1255, 1037}, {22, 1256, 1025}, {31, 874, 1054},  {32, 932, 1041},
    {33, 950, 1028},  {34, 936, 1028},  {35, 949, 1042},  {100, 1200, 1024},
};

const ScriptInfo* FindScript(int32_t script)
{
    for (const ScriptInfo& s : kScripts)
        if (s.script == script)
            return &s;
    return nullptr;
}

int32_t LengthOf(const char* text, int32_t length)
{
    return length < 0 ? static_cast<int32_t>(std::strlen(text)) : length;
}

}  // namespace

uint32_t ScriptCodePage(int32_t script)
{
    const ScriptInfo* s = FindScript(script);
    return s ? s->codePage : 0;
}

uint32_t ScriptLocale(int32_t script)
{
    const ScriptInfo* s = FindScript(script);
    return s ? s->locale : 1024;
}

int32_t ScriptOfCodePage(uint32_t codePage)
{
    for (const ScriptInfo& s : kScripts)
        if (s.codePage == codePage)
            return s.script;
    return kScriptSystem;
}

bool IsSingleByteScript(int32_t script)
{
    return !((script >= 31 && script <= 35) || script == kScriptUnicode);
}

const CharTableSet& TablesFor(int32_t script)
{
    const CharTableSet* set = ScriptTables(script);
    return set ? *set : kDefaultTables;
}

bool CharInClass(uint32_t code, int32_t script, uint8_t mask)
{
    const CharTableSet* set = ScriptTables(script);
    if (set && set->classes) {
        if (code > 255)
            return true;
        return (set->classes[code] & mask) != 0;
    }
    if (code > 127)
        return false;
    return (kDefaultTables.classes[code] & mask) != 0;
}

void CaseConvertSingleByte(char* text, int32_t length, int32_t script, bool upper)
{
    if (!text)
        return;
    const CharTableSet& set = TablesFor(script);
    const uint8_t* table = upper ? set.upper : set.lower;
    if (!table)
        table = upper ? kDefaultTables.upper : kDefaultTables.lower;
    int32_t n = LengthOf(text, length);
    for (int32_t i = 0; i < n; ++i)
        text[i] = static_cast<char>(table[static_cast<uint8_t>(text[i])]);
}

int32_t ConvertCharSet(char* text, int32_t length, int32_t script, int32_t direction)
{
    if (!text)
        return 0;
    const CharTableSet& set = TablesFor(script);
    const uint8_t* table = direction == kConvertToWindows ? set.macToWin
                         : direction == kConvertToMac     ? set.winToMac
                                                          : nullptr;
    if (!table)
        return 0;
    int32_t n = LengthOf(text, length);
    for (int32_t i = 0; i < n; ++i)
        text[i] = static_cast<char>(table[static_cast<uint8_t>(text[i])]);
    return n;
}

// A CR followed by LF is one line end; a lone CR (also the last byte) or LF
// is one as well.  With dstSize 0 only the needed length is computed.  The
// output is terminated when a byte is left for it; the terminator is not
// counted.  Overlapping buffers are refused: converting in place would read
// bytes already overwritten.
int32_t ConvertLineEnds(const char* src, int32_t srcLength, char* dst, int32_t dstSize, int32_t kind)
{
    if (!src || kind < 0 || kind > 2 || dstSize < 0 || (dstSize > 0 && !dst))
        return 0;
    int32_t n = LengthOf(src, srcLength);
    if (dstSize > 0 && dst < src + n && src < dst + dstSize)
        return 0;
    static const char* const kEnds[] = {"\r", "\n", "\r\n"};
    const char* end = kEnds[kind];
    int32_t endLength = kind == 2 ? 2 : 1;
    int32_t out = 0;
    for (int32_t i = 0; i < n; ++i) {
        const char* piece = &src[i];
        int32_t pieceLength = 1;
        if (src[i] == '\r' || src[i] == '\n') {
            if (src[i] == '\r' && i + 1 < n && src[i + 1] == '\n')
                ++i;
            piece = end;
            pieceLength = endLength;
        }
        if (dstSize > 0) {
            if (out + pieceLength > dstSize)
                return 0;
            std::memcpy(dst + out, piece, pieceLength);
        }
        out += pieceLength;
    }
    if (dstSize > out)
        dst[out] = 0;
    return out;
}

int32_t CopyPString(const unsigned char* src, unsigned char* dst)
{
    if (!src || !dst)
        return 0;
    std::memmove(dst, src, src[0] + 1u);
    return src[0];
}

int32_t CopyCString(const char* src, char* dst)
{
    if (!src || !dst)
        return 0;
    size_t n = std::strlen(src);
    std::memmove(dst, src, n + 1);
    return static_cast<int32_t>(n);
}

int32_t PToC(const unsigned char* src, char* dst)
{
    if (!src || !dst)
        return 0;
    int32_t n = src[0];
    std::memmove(dst, src + 1, n);
    dst[n] = 0;
    return n;
}

int32_t CToP(const char* src, unsigned char* dst)
{
    if (!src || !dst)
        return 0;
    size_t n = std::strlen(src);
    if (n > 255)
        n = 255;
    std::memmove(dst + 1, src, n);
    dst[0] = static_cast<unsigned char>(n);
    return static_cast<int32_t>(n);
}

namespace {

void CheckConversion(const uint8_t* table, const uint8_t* inverse, const char* name,
                     void (*report)(const char*))
{
    char line[96];
    if (!table) {
        std::snprintf(line, sizeof line, "\t\t\t\tInternal ERROR (%s is missing)\n", name);
        report(line);
        return;
    }
    bool seen[256] = {};
    for (int c = 0; c < 256; ++c) {
        seen[table[c]] = true;
        if (inverse && inverse[table[c]] != c) {
            std::snprintf(line, sizeof line, "\t\t\t\tInternal ERROR (%s at character %d)\n", name, c);
            report(line);
        }
    }
    for (int c = 0; c < 256; ++c) {
        if (!seen[c]) {
            std::snprintf(line, sizeof line,
                          "\t\t\t\tInternal ERROR (%s missing target at character %d)\n", name, c);
            report(line);
        }
    }
}

}  // namespace

void CheckTables(int32_t script, void (*report)(const char* line))
{
    const CharTableSet& set = TablesFor(script);
    const CharTableSet& def = kDefaultTables;
    if (set.classes && std::memcmp(set.classes, def.classes, 128) != 0)
        report("\t\t\t\tInternal ERROR (ctypeTable)\n");
    if (set.lower && std::memcmp(set.lower, def.lower, 128) != 0)
        report("\t\t\t\tInternal ERROR (toLowerTable)\n");
    if (set.upper && std::memcmp(set.upper, def.upper, 128) != 0)
        report("\t\t\t\tInternal ERROR (toUpperTable)\n");
    if (!IsSingleByteScript(script) || (!set.macToWin && !set.winToMac))
        return;
    CheckConversion(set.macToWin, set.winToMac, "Mac2WinTable", report);
    CheckConversion(set.winToMac, set.macToWin, "Win2MacTable", report);
}

}  // namespace vnbase
