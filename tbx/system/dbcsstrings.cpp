#include <windows.h>

#include <cstring>

#include "include/emulation.h"
#include "include/system.h"
#include "system/pure/textutil.h"

// Character search and width fitting that never split a double-byte
// character.

namespace {

bool LeadByte(unsigned char c)
{
    return IsDBCSLeadByte(c) != 0;
}

tbxcore::LeadBytePredicate Lead()
{
    return TbxDoubleByte() ? LeadByte : nullptr;
}

struct Measure {
    HDC dc;
    int room;
};

bool FitsWidth(const char* text, size_t n, bool ellipsis, void* context)
{
    auto m = static_cast<Measure*>(context);
    SIZE extent = {};
    GetTextExtentPoint32A(m->dc, text, static_cast<int>(n), &extent);
    int width = extent.cx;
    if (ellipsis) {
        GetTextExtentPoint32A(m->dc, "...", 3, &extent);
        width += extent.cx;
    }
    return width <= m->room;
}

}  // namespace

extern "C" char* TBXAPI StrChr(const char* text, int character)
{
    return const_cast<char*>(tbxcore::FindFirstChar(text, static_cast<unsigned char>(character), Lead()));
}

extern "C" char* TBXAPI StrRChr(const char* text, int character)
{
    return const_cast<char*>(tbxcore::FindLastChar(text, static_cast<unsigned char>(character), Lead()));
}

extern "C" char* TBXAPI GetR_SBC(const char* text, int character)
{
    return const_cast<char*>(tbxcore::FindLastChar(text, static_cast<unsigned char>(character), LeadByte));
}

extern "C" char* TBXAPI GetLastCharPtr(const char* text)
{
    return text ? CharPrevA(text, text + std::strlen(text)) : nullptr;
}

// The text is cut in place; it never grows, so the caller's buffer holds
// the result.
extern "C" void TBXAPI DDWAdjustString(HDC dc, const char* prefix, char* text, const RECT* rect)
{
    if (!dc || !text || !rect)
        return;
    Measure m = {dc, rect->right - rect->left};
    if (prefix && *prefix) {
        SIZE extent = {};
        GetTextExtentPoint32A(dc, prefix, static_cast<int>(std::strlen(prefix)), &extent);
        m.room -= extent.cx;
    }
    size_t length = std::strlen(text);
    tbxcore::FittedText fitted = tbxcore::FitText(text, length, 250, Lead(), !TbxDoubleByte(), FitsWidth, &m);
    if (fitted.ellipsis)
        std::memcpy(text + fitted.keep, "...", 3);
    text[fitted.keep + (fitted.ellipsis ? 3 : 0)] = 0;
}
