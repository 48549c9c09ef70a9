#include <windows.h>

#include <cstring>

#include "client.h"
#include "include/appinterface.h"
#include "include/emulation.h"
#include "include/pictures.h"
#include "include/resources.h"
#include "quickdraw/pure/qdmath.h"
#include "quickdraw/qdinternal.h"

// Colours, the port's patterns and the brushes that paint them.

namespace {

struct ClassicEntry {
    SInt32 code;
    RGBColor rgb;
};
const ClassicEntry kClassic[] = {
    {whiteColor, {0xFFFF, 0xFFFF, 0xFFFF}}, {blackColor, {0, 0, 0}},
    {yellowColor, {0xFFFF, 0xFFFF, 0}},     {magentaColor, {0xFFFF, 0, 0xFFFF}},
    {redColor, {0xFFFF, 0, 0}},             {cyanColor, {0, 0xFFFF, 0xFFFF}},
    {greenColor, {0, 0xFFFF, 0}},           {blueColor, {0, 0, 0xFFFF}},
};

// A colour port keeps its pixel pattern handles as 32-bit values in the
// halves of its pattern fields (master entries lie below 4 GB).
UInt32* PixPatSlot(GrafPort* port, qdi::PatKind which)
{
    switch (which) {
    case qdi::kBkPat:
        return reinterpret_cast<UInt32*>(port->fillPat.pat + 4);
    case qdi::kPenPat:
        return reinterpret_cast<UInt32*>(port->pnPat.pat);
    default:
        return reinterpret_cast<UInt32*>(port->pnPat.pat + 4);
    }
}

Pattern* PlainPattern(GrafPort* port, qdi::PatKind which)
{
    switch (which) {
    case qdi::kBkPat:
        return &port->bkPat;
    case qdi::kPenPat:
        return &port->pnPat;
    default:
        return &port->fillPat;
    }
}

}  // namespace

namespace qdi {

bool PaletteDisplay()
{
    GDHandle device = MainDevice();
    return device && ((*device)->gdCaps[kCapRasterCaps] & RC_PALETTE);
}

PixPatHandle PortPixPat(const GrafPort* port, PatKind which)
{
    UInt32 value = 0;
    std::memcpy(&value, PixPatSlot(const_cast<GrafPort*>(port), which), 4);
    return reinterpret_cast<PixPatHandle>(static_cast<uintptr_t>(value));
}

void SetPortPixPat(GrafPtr port, PatKind which, PixPatHandle pixPat)
{
    UInt32 value = static_cast<UInt32>(reinterpret_cast<uintptr_t>(pixPat));
    std::memcpy(PixPatSlot(port, which), &value, 4);
}

void ReadPortPattern(const GrafPort* port, PatKind which, Pattern* out)
{
    if (!IsColorPort(port)) {
        *out = *PlainPattern(const_cast<GrafPort*>(port), which);
        return;
    }
    std::memset(out, 0, sizeof *out);
    PixPatHandle pp = PortPixPat(port, which);
    if (!pp || !*pp)
        return;
    if ((*pp)->patType == 0 && (*pp)->patData && *(*pp)->patData)
        std::memcpy(out->pat, *(*pp)->patData, 8);
    else
        *out = (*pp)->pat1Data;
}

void WritePortPattern(GrafPtr port, PatKind which, const Pattern& pat)
{
    if (!IsColorPort(port)) {
        *PlainPattern(port, which) = pat;
        return;
    }
    PixPatHandle pp = PortPixPat(port, which);
    if (!pp || !*pp)
        return;
    if ((*pp)->patType == 0 && (*pp)->patData && *(*pp)->patData) {
        std::memcpy(*(*pp)->patData, pat.pat, 8);
        (*pp)->pat1Data = qd.gray;
    } else {
        (*pp)->pat1Data = pat;
    }
}

bool EqualPattern(const Pattern& a, const Pattern& b)
{
    return std::memcmp(a.pat, b.pat, 8) == 0;
}

bool IsWhitePattern(const Pattern& p)
{
    static const Pattern white = {{0, 0, 0, 0, 0, 0, 0, 0}};
    return EqualPattern(p, white);
}

bool IsBlackPattern(const Pattern& p)
{
    static const Pattern black = {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    return EqualPattern(p, black);
}

COLORREF PenColor(GrafPtr port)
{
    Pattern pen;
    ReadPortPattern(port, kPenPat, &pen);
    return Rgb2Cref(IsWhitePattern(pen) ? &port->rgbBkColor : &port->rgbFgColor, port);
}

RGBColor ClassicColor(SInt32 code, bool* known)
{
    for (const ClassicEntry& e : kClassic)
        if (e.code == code) {
            *known = true;
            return e.rgb;
        }
    *known = false;
    return {0, 0, 0};
}

void SetTextColorBoth(GrafPtr port, COLORREF c)
{
    if (port->hDC)
        SetTextColor(port->hDC, c);
    if (port->hPictureDC)
        SetTextColor(port->hPictureDC, c);
    FollowTextColour(port);
}

void SetBkColorBoth(GrafPtr port, COLORREF c)
{
    if (port->hDC)
        SetBkColor(port->hDC, c);
    if (port->hPictureDC)
        SetBkColor(port->hPictureDC, c);
}

void SetRop2Both(GrafPtr port, int rop2)
{
    if (port->hDC)
        SetROP2(port->hDC, rop2);
    if (port->hPictureDC)
        SetROP2(port->hPictureDC, rop2);
}

// QuickDraw's foreground is ink where Windows' black is zero bits, so OR
// maps to a mask and AND-NOT to a merge.
int Rop2ForMode(SInt16 mode)
{
    switch (mode) {
    case srcOr:
    case patXor:
        return R2_NOTXORPEN;
    case srcBic:
    case patBic:
        return R2_MERGENOTPEN;
    case patOr:
        return R2_MASKPEN;
    case notPatCopy:
        return R2_NOTCOPYPEN;
    case notPatOr:
        return R2_NOTMASKPEN;
    case notPatXor:
        return R2_XORPEN;
    case notPatBic:
        return R2_NOTMERGEPEN;
    default:
        return R2_COPYPEN;
    }
}

HBRUSH MakePatternBrush(const GrafPort* port, const Pattern& pat)
{
    bool invert = true;
    if (port && port->portKind == kPortOffscreen && TbxDriverPatchOn(kBadMemoryDCPattern))
        invert = false;
    if (port && port->portKind > kPortPrinter && TbxDriverPatchOn(kBadScreenPattern))
        invert = false;
    WORD rows[8];
    for (int i = 0; i < 8; ++i)
        rows[i] = WORD(invert ? UInt8(~pat.pat[i]) : pat.pat[i]);
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
    if (!bits)
        return nullptr;
    HBRUSH brush = CreatePatternBrush(bits);
    DeleteObject(bits);
    return brush;
}

namespace {

// The dithered brush of a printer port lent out at the moment, with the
// colours of its DC to put back when it is released.
struct LentDither {
    HBRUSH brush = nullptr;
    HDC dc = nullptr;
    COLORREF text = 0, back = 0;
} g_lentDither;

int PortGrey(const RGBColor& c) { return qdmath::GreyLevel(c.red >> 8, c.green >> 8, c.blue >> 8); }

// Printers get grey levels as ordered-dither patterns drawn black on white.
HBRUSH DitheredBrush(GrafPtr port, const Pattern& pat)
{
    static qdmath::DitherTable table;
    static bool built = false;
    if (!built) {
        qdmath::BuildDitherTable(table);
        built = true;
    }
    HDC dc = DrawDC(port);
    Pattern out;
    qdmath::DitherPattern(table, pat.pat, PortGrey(port->rgbFgColor), PortGrey(port->rgbBkColor), out.pat);
    HBRUSH brush = dc && !g_lentDither.brush ? MakePatternBrush(port, out) : nullptr;
    if (!brush)
        return nullptr;
    g_lentDither = {brush, dc, SetTextColor(dc, RGB(0, 0, 0)), SetBkColor(dc, RGB(255, 255, 255))};
    return brush;
}

}  // namespace

bool PrinterDithering(const GrafPort* port)
{
    return port->portKind == kPortPrinter && ditherOnPrinter;
}

bool SolidPatternColour(GrafPtr port, const Pattern& pat, COLORREF* colour)
{
    if (PrinterDithering(port))
        return false;
    if (PaletteDisplay() && port->hBrush) {
        Pattern pen;
        ReadPortPattern(port, kPenPat, &pen);
        if (EqualPattern(pen, pat))
            return false;
    }
    if (IsWhitePattern(pat))
        *colour = Rgb2Cref(&port->rgbBkColor, port);
    else if (IsBlackPattern(pat))
        *colour = Rgb2Cref(&port->rgbFgColor, port);
    else
        return false;
    return true;
}

bool SolidBackgroundColour(GrafPtr port, COLORREF* colour)
{
    Pattern bk;
    ReadPortPattern(port, kBkPat, &bk);
    if (IsWhitePattern(bk))
        *colour = Rgb2Cref(&port->rgbBkColor, port);
    else if (IsBlackPattern(bk))
        *colour = Rgb2Cref(&port->rgbFgColor, port);
    else
        return false;
    return true;
}

HBRUSH BrushForPattern(GrafPtr port, const Pattern& pat)
{
    if (PrinterDithering(port))
        if (HBRUSH dithered = DitheredBrush(port, pat))
            return dithered;
    if (PaletteDisplay() && port->hBrush) {
        Pattern pen;
        ReadPortPattern(port, kPenPat, &pen);
        if (EqualPattern(pen, pat))
            return port->hBrush;
    }
    if (IsWhitePattern(pat))
        return GetSolidBrush(Rgb2Cref(&port->rgbBkColor, port));
    if (IsBlackPattern(pat))
        return GetSolidBrush(Rgb2Cref(&port->rgbFgColor, port));
    return GetPatternBrush(port, pat);
}

HBRUSH BrushForBackground(GrafPtr port)
{
    Pattern bk;
    ReadPortPattern(port, kBkPat, &bk);
    if (IsWhitePattern(bk))
        return GetSolidBrush(Rgb2Cref(&port->rgbBkColor, port));
    if (IsBlackPattern(bk))
        return GetSolidBrush(Rgb2Cref(&port->rgbFgColor, port));
    return GetPatternBrush(port, bk);
}

void ReleaseFillBrush(GrafPtr port, HBRUSH brush)
{
    if (!brush || brush == port->hBrush)
        return;
    if (brush == g_lentDither.brush) {
        SetTextColor(g_lentDither.dc, g_lentDither.text);
        SetBkColor(g_lentDither.dc, g_lentDither.back);
        DeleteObject(brush);
        g_lentDither = LentDither();
        return;
    }
    ReleaseCachedBrush(brush, true);
}

}  // namespace qdi

extern "C" COLORREF TBXAPI Rgb2Cref(const RGBColor* color, GrafPtr port)
{
    if (!color)
        return 0;
    BYTE r = BYTE(color->red >> 8), g = BYTE(color->green >> 8), b = BYTE(color->blue >> 8);
    bool palette = false;
    if (qdi::PaletteDisplay() && port && port->hPalette) {
        if (port->portKind == kPortOffscreen) {
            PixMapHandle pm = qdi::IsColorPort(port) ? port->portPixMap : nullptr;
            palette = pm && *pm && (*pm)->pixelSize >= 8;
        } else if (port->portKind == kPortDialog) {
            palette = true;
        } else if (port->portKind == kPortDialog2 || port->portKind == kPortDocument) {
            PaletteWindowProcPtr ask = TbxApplicationInterface()->paletteWindow;
            palette = !ask || ask(port, port);
        }
    }
    return palette ? PALETTERGB(r, g, b) : RGB(r, g, b);
}

extern "C" void TBXAPI Cref2Rgb(COLORREF cref, RGBColor* color)
{
    if (!color)
        return;
    color->red = UInt16(GetRValue(cref) * 257);
    color->green = UInt16(GetGValue(cref) * 257);
    color->blue = UInt16(GetBValue(cref) * 257);
}

extern "C" void TBXAPI RGBForeColor(const RGBColor* color)
{
    GrafPtr port = qdi::Port();
    if (!color || !port)
        return;
    Pattern pen;
    qdi::ReadPortPattern(port, qdi::kPenPat, &pen);
    COLORREF now = Rgb2Cref(&port->rgbFgColor, port), next = Rgb2Cref(color, port);
    if (!qdi::IsWhitePattern(pen) && now != next) {
        qdi::SelectPen(port, port->pnSize.h, next);
        qdi::SetTextColorBoth(port, next);
    }
    port->rgbFgColor = *color;
}

extern "C" void TBXAPI RGBBackColor(const RGBColor* color)
{
    GrafPtr port = qdi::Port();
    if (!color || !port)
        return;
    Pattern pen;
    qdi::ReadPortPattern(port, qdi::kPenPat, &pen);
    COLORREF now = Rgb2Cref(&port->rgbBkColor, port), next = Rgb2Cref(color, port);
    if (qdi::IsWhitePattern(pen) && now != next) {
        qdi::SelectPen(port, port->pnSize.h, next);
        qdi::SetTextColorBoth(port, next);
    }
    port->rgbBkColor = *color;
    qdi::SetBkColorBoth(port, next);
}

// An unknown code is stored and keeps the previous colour.
extern "C" void TBXAPI ForeColor(SInt32 color)
{
    GrafPtr port = qdi::Port();
    if (!port)
        return;
    port->fgColor = color;
    bool known = false;
    RGBColor rgb = qdi::ClassicColor(color, &known);
    if (known)
        RGBForeColor(&rgb);
}

extern "C" void TBXAPI BackColor(SInt32 color)
{
    GrafPtr port = qdi::Port();
    if (!port)
        return;
    port->bkColor = color;
    bool known = false;
    RGBColor rgb = qdi::ClassicColor(color, &known);
    if (known)
        RGBBackColor(&rgb);
}

extern "C" void TBXAPI GetForeColor(RGBColor* color)
{
    if (color && qdi::Port())
        *color = qdi::Port()->rgbFgColor;
}

extern "C" void TBXAPI GetBackColor(RGBColor* color)
{
    if (color && qdi::Port())
        *color = qdi::Port()->rgbBkColor;
}

extern "C" Boolean TBXAPI MGetPixel(SInt16 h, SInt16 v)
{
    GrafPtr port = qdi::Port();
    if (!port || !port->hDC)
        return false;
    COLORREF c = GetPixel(port->hDC, h, v);
    if (c == CLR_INVALID)
        return false;
    return (c & 0xFFFFFF) != (Rgb2Cref(&port->rgbBkColor, port) & 0xFFFFFF);
}

extern "C" Handle TBXAPI GetPattern(SInt16 id)
{
    return GetResource(FourCC("PAT "), id);
}

extern "C" void TBXAPI GetIndPattern(Pattern* pat, SInt16 listId, SInt16 index)
{
    if (!pat)
        return;
    std::memset(pat, 0, sizeof *pat);
    Handle list = GetResource(FourCC("PAT#"), listId);
    if (!list || !*list || index < 1)
        return;
    if (MemHandleSize(list) >= 8 * index)
        std::memcpy(pat->pat, *list + (index - 1) * 8, 8);
}

extern "C" HBRUSH TBXAPI GetBrush(const Pattern* pat)
{
    return pat ? qdi::MakePatternBrush(qdi::Port(), *pat) : nullptr;
}
