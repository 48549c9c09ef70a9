#include "textrules.h"

#include <windows.h>

#include "chstrings.h"

namespace {

int32_t Compare(const char* a, const char* b, bool caseSensitive)
{
    return caseSensitive ? lstrcmpA(a, b) : lstrcmpiA(a, b);
}

void Upper(char* text, int32_t length)
{
    if (length > 0)
        CharUpperBuffA(text, DWORD(length));
}

bool LeadByte(unsigned char byte, int32_t) { return IsDBCSLeadByteEx(CP_ACP, byte) != 0; }

// The width in the system's interface font, as a menu or dialog shows it.
int32_t Width(const char* text, int32_t length)
{
    HDC dc = GetDC(nullptr);
    if (!dc)
        return 0;
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text, length, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

const CHTextRules systemRules = {Compare, Upper, LeadByte, Width};

}  // namespace

int32_t CHReset()
{
    const bool singleByte = GetSystemMetrics(SM_DBCSENABLED) == 0;
    CHSetTextRules(&systemRules, singleByte, singleByte);
    return 0;
}
