#include <windows.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <cstring>
#include <vector>

#include "include/emulation.h"
#include "include/registry.h"
#include "include/text.h"
#include "quickdraw/pure/qdmath.h"
#include "quickdraw/qdinternal.h"

// QuickDraw text: the port's text state, drawing at the pen location in
// the port's font, and measuring.

namespace {

UINT ReadingOptions(const GrafPort* port)
{
    UInt8 charset = 0;
    if (FontCharset(port->txFont, &charset) && (charset == HEBREW_CHARSET || charset == ARABIC_CHARSET))
        return ETO_RTLREADING;
    return 0;
}

// The common case, natural width on the port DC, without measuring first:
// the DC draws at its current position and moves it by the string's
// advance, which is what moves the pen.  Taken when the pen itself passes
// the visibility test, since the square around it then passes as well;
// otherwise the measured test decides.  A picture being recorded,
// right-to-left text and a DC whose position does not follow its text keep
// the measured way.
bool DrawReportingAdvance(GrafPtr port, const char* s, int n)
{
    HDC dc = port->hDC;
    Rect pen = {port->pnLoc.v, port->pnLoc.h, port->pnLoc.v, port->pnLoc.h};
    if (port->hPictureDC || !(GetTextAlign(dc) & TA_UPDATECP) || ReadingOptions(port) ||
        !qdi::Visible(port, &pen, nullptr))
        return false;
    POINT before = {}, after = {};
    bool upright = std::fabs(qdi::TextAngleDegrees()) < 0.001;
    if (upright && !GetCurrentPositionEx(dc, &before))
        return false;
    ExtTextOutA(dc, port->pnLoc.h, port->pnLoc.v, 0, nullptr, s, UINT(n), nullptr);
    if (upright && GetCurrentPositionEx(dc, &after))
        port->pnLoc.h = SInt16(port->pnLoc.h + (after.x - before.x));
    return true;
}

// Draws a zero-terminated string at the pen, stretched to `width` pixels
// when width > 0 and adjusting applies.
void DrawCString(const char* s, int width)
{
    GrafPtr port = qdi::Port();
    if (!s || !port || !port->hDC)
        return;
    qdi::SyncPortFont(port);
    int n = int(std::strlen(s));
    if (width <= 0 && DrawReportingAdvance(port, s, n))
        return;
    SIZE extent = {};
    GetTextExtentPoint32A(port->hDC, s, n, &extent);
    int w = extent.cx;
    bool adjust = width > 0 && n >= 2 && !TbxDriverPatchOn(kBadTextLengthAdjusting) &&
                  !(GetFontLanguageInfo(port->hDC) & GCP_REORDER);
    if (adjust)
        w = width;
    SInt16 half = DoubleToShort(std::max(w, int(extent.cy)));
    Rect square = {SInt16(port->pnLoc.v - half), SInt16(port->pnLoc.h - half), SInt16(port->pnLoc.v + half),
                   SInt16(port->pnLoc.h + half)};
    if (!qdi::Visible(port, &square, nullptr))
        return;
    std::vector<int> advances;
    if (adjust) {
        advances.resize(size_t(n));
        SIZE total = {};
        if (GetTextExtentExPointA(port->hDC, s, n, 0, nullptr, advances.data(), &total)) {
            for (int i = n - 1; i > 0; --i)
                advances[size_t(i)] -= advances[size_t(i - 1)];
            qdmath::SpreadAdvances(advances, width - extent.cx);
        } else {
            advances.clear();
            w = extent.cx;
        }
    }
    ExtTextOutA(qdi::DrawDC(port), port->pnLoc.h, port->pnLoc.v, ReadingOptions(port), nullptr, s, UINT(n),
                advances.empty() ? nullptr : advances.data());
    if (std::fabs(qdi::TextAngleDegrees()) < 0.001)
        port->pnLoc.h = SInt16(port->pnLoc.h + w);
}

SInt16 MeasureBytes(const char* text, int count)
{
    GrafPtr port = qdi::Port();
    if (!text || !port || !port->hDC || count <= 0)
        return 0;
    qdi::SyncPortFont(port);
    SIZE extent = {};
    GetTextExtentPoint32A(port->hDC, text, count, &extent);
    return SInt16(extent.cx);
}

}  // namespace

extern "C" void TBXAPI TextFont(SInt16 font)
{
    if (GrafPtr port = qdi::Port())
        port->txFont = font;
}

extern "C" void TBXAPI TextFace(UInt8 face)
{
    if (GrafPtr port = qdi::Port())
        port->txFace = face;
}

extern "C" void TBXAPI TextMode(SInt16 mode)
{
    if (GrafPtr port = qdi::Port())
        port->txMode = mode;
}

extern "C" void TBXAPI TextSize(SInt16 size)
{
    if (GrafPtr port = qdi::Port())
        port->txSize = size;
}

extern "C" void TBXAPI SpaceExtra(SInt32 extra)
{
    if (GrafPtr port = qdi::Port())
        port->spExtra = extra;
}

extern "C" void TBXAPI CharExtra(SInt32)
{
}

extern "C" void TBXAPI DrawChar(char ch)
{
    char s[2] = {ch, 0};
    DrawCString(s, 0);
}

extern "C" void TBXAPI DrawString(ConstStr255Param text)
{
    if (!text)
        return;
    char s[256];
    std::memcpy(s, text + 1, text[0]);
    s[text[0]] = 0;
    DrawCString(s, 0);
}

extern "C" void TBXAPI drawstring(const char* text)
{
    DrawCString(text, 0);
}

extern "C" void TBXAPI DrawTextExt(const void* text, SInt16 first, SInt16 count, SInt16 width)
{
    if (!text || count <= 0)
        return;
    const char* from = static_cast<const char*>(text) + first;
    std::vector<char> buffer;
    try {
        buffer.reserve(size_t(count) + 1);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        char c = from[i];
        if (c == 0 || c == '\n' || c == '\r')
            continue;
        buffer.push_back(c == '\t' ? ' ' : c);
    }
    buffer.push_back(0);
    DrawCString(buffer.data(), width);
}

extern "C" void TBXAPI MDrawText(const void* text, SInt16 first, SInt16 count)
{
    DrawTextExt(text, first, count, 0);
}

extern "C" SInt16 TBXAPI TextWidth(const void* text, SInt16 first, SInt16 count)
{
    return text ? MeasureBytes(static_cast<const char*>(text) + first, count) : 0;
}

extern "C" SInt16 TBXAPI StringWidth(ConstStr255Param text)
{
    return text ? TextWidth(text, 1, text[0]) : 0;
}

extern "C" SInt16 TBXAPI stringwidth(const char* text)
{
    return text ? TextWidth(text, 0, SInt16(std::strlen(text))) : 0;
}

extern "C" SInt16 TBXAPI CharWidth(char ch)
{
    return MeasureBytes(&ch, 1);
}

extern "C" void TBXAPI GetFontInfo(FontInfo* info)
{
    GrafPtr port = qdi::Port();
    if (!info || !port || !port->hDC)
        return;
    qdi::SyncPortFont(port);
    TEXTMETRICA tm = {};
    GetTextMetricsA(port->hDC, &tm);
    info->ascent = SInt16(tm.tmAscent);
    info->descent = SInt16(tm.tmDescent);
    info->widMax = SInt16(tm.tmMaxCharWidth);
    info->leading = SInt16(tm.tmExternalLeading);
}
