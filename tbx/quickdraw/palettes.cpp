#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "client.h"
#include "pictures/format/colortables.h"
#include "include/appinterface.h"
#include "include/emulation.h"
#include "include/resources.h"
#include "include/windowmgr.h"
#include "quickdraw/pure/qdmath.h"
#include "quickdraw/qdinternal.h"

// Palettes over Windows logical palettes, colour tables and the colour
// conversions.  On palette displays every Windows palette TBX makes starts
// with a fixed head of system colours and greys.

namespace {

std::vector<PALETTEENTRY> g_head;

using qdi::PaletteDisplay;

// The reserved system colours, half from each end, then 12 greys.
void ComputeHead()
{
    g_head.clear();
    if (!PaletteDisplay())
        return;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return;
    int reserved = std::min(GetDeviceCaps(screen, NUMRESERVED), 20);
    int size = GetDeviceCaps(screen, SIZEPALETTE);
    std::vector<PALETTEENTRY> system(size_t(std::max(size, 1)));
    GetSystemPaletteEntries(screen, 0, UINT(size), system.data());
    ReleaseDC(nullptr, screen);
    for (int i = 0; i < reserved / 2; ++i)
        g_head.push_back(system[size_t(i)]);
    for (int i = size - (reserved - reserved / 2); i < size; ++i)
        if (i >= 0)
            g_head.push_back(system[size_t(i)]);
    for (int level : {32, 64, 96, 144, 160, 176, 208, 224, 232, 238, 244, 250})
        g_head.push_back({BYTE(level), BYTE(level), BYTE(level), 0});
}

int HeadCount()
{
    return int(g_head.size());
}

PALETTEENTRY EntryOf(const RGBColor& c)
{
    return {BYTE(c.red >> 8), BYTE(c.green >> 8), BYTE(c.blue >> 8), 0};
}

SInt32 PaletteBytes(SInt16 entries)
{
    return SInt32(offsetof(Palette, pmInfo) + sizeof(ColorInfo) * size_t(std::max<SInt16>(entries, 0)));
}

// Makes or refills the palette's Windows palette: the head, then the entries.
bool BuildWindowsPalette(PaletteHandle pal)
{
    int f = HeadCount(), n = (*pal)->pmEntries;
    if (f + n < 1)
        return false;
    std::vector<char> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * size_t(f + n));
    auto* log = reinterpret_cast<LOGPALETTE*>(buffer.data());
    log->palVersion = 0x300;
    log->palNumEntries = WORD(f + n);
    for (int i = 0; i < f; ++i)
        log->palPalEntry[i] = g_head[size_t(i)];
    for (int i = 0; i < n; ++i)
        log->palPalEntry[f + i] = EntryOf((*pal)->pmInfo[i].ciRGB);
    if (!(*pal)->hPalette) {
        (*pal)->hPalette = CreatePalette(log);
        return (*pal)->hPalette != nullptr;
    }
    ResizePalette((*pal)->hPalette, UINT(f + n));
    SetPaletteEntries((*pal)->hPalette, 0, UINT(f + n), log->palPalEntry);
    return true;
}

bool ResizeRecords(PaletteHandle pal, SInt16 size)
{
    SInt16 old = (*pal)->pmEntries;
    if (!MemSetHandleSize(reinterpret_cast<Handle>(pal), PaletteBytes(size)))
        return false;
    for (SInt16 i = old; i < size; ++i)
        std::memset(&(*pal)->pmInfo[i], 0, sizeof(ColorInfo));
    (*pal)->pmEntries = size;
    return true;
}

bool Usable(PaletteHandle pal)
{
    return pal && *pal && (*pal)->hPalette;
}

double Distance(const RGBColor& a, const RGBColor& b)
{
    double r = double(a.red) - b.red, g = double(a.green) - b.green, bl = double(a.blue) - b.blue;
    return r * r + g * g + bl * bl;
}

CTabHandle DeviceTable()
{
    GDHandle device = qdi::MainDevice();
    if (!device || !(*device)->gdPMap)
        return nullptr;
    return reinterpret_cast<CTabHandle>((*(*device)->gdPMap)->pmTable);
}

// Makes `h` hold `size` bytes: a new cleared handle, or the old one resized.
bool SizeHandle(Handle& h, SInt32 size)
{
    if (h)
        return MemSetHandleSize(h, size) != nullptr;
    h = qdi::NewClearHandle(size);
    return h != nullptr;
}

void FreeDeviceTables(GDHandle device)
{
    GDPtr d = *device;
    if (d->gdPalette)
        DeleteObject(d->gdPalette);
    d->gdPalette = nullptr;
    qdi::DisposeHandleOnly(d->gdColors);
    d->gdColors = nullptr;
    qdi::DisposeHandleOnly(d->gdITable);
    d->gdITable = nullptr;
    if (d->gdPMap) {
        qdi::DisposeHandleOnly((*d->gdPMap)->pmTable);
        (*d->gdPMap)->pmTable = nullptr;
    }
}

// The screen's N colours: its system palette, or a stand-in of the same size.
void ScreenColours(HDC screen, std::vector<PALETTEENTRY>& entries)
{
    size_t n = entries.size();
    if (screen && GetSystemPaletteEntries(screen, 0, UINT(n), entries.data()) == n)
        return;
    picfmt::Palette stand = picfmt::StandardPalette(n == 2 ? 1 : n == 16 ? 4 : 8);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* q = i * 4 < stand.size() ? stand.data() + i * 4 : nullptr;
        entries[i] = q ? PALETTEENTRY{q[2], q[1], q[0], 0} : PALETTEENTRY{0, 0, 0, 0};
    }
}

bool FillDeviceTables(GDHandle device, int n)
{
    HDC screen = GetDC(nullptr);
    std::vector<PALETTEENTRY> entries(size_t(n), PALETTEENTRY{});
    ScreenColours(screen, entries);
    if (screen)
        ReleaseDC(nullptr, screen);
    Handle table = (*(*device)->gdPMap)->pmTable, colours = (*device)->gdColors, inverse = (*device)->gdITable;
    bool sized = SizeHandle(table, SInt32(offsetof(ColorTable, ctTable) + sizeof(ColorSpec) * size_t(n)));
    (*(*device)->gdPMap)->pmTable = table;
    sized = sized && SizeHandle(inverse, 6 + 4096 + 2);
    (*device)->gdITable = inverse;
    sized = sized && SizeHandle(colours, SInt32(4 * n));
    (*device)->gdColors = colours;
    if (!sized)
        return false;

    CTabPtr ct = reinterpret_cast<CTabPtr>(*table);
    ct->ctSeed = GetCTSeed();
    ct->ctFlags = SInt16(0x8000);
    ct->ctSize = SInt16(n - 1);
    uint8_t* quads = reinterpret_cast<uint8_t*>(*colours);
    for (int i = 0; i < n; ++i) {
        const PALETTEENTRY& e = entries[size_t(i)];
        ct->ctTable[i].value = 0;
        ct->ctTable[i].rgb = {UInt16(e.peRed << 8), UInt16(e.peGreen << 8), UInt16(e.peBlue << 8)};
        quads[4 * i] = e.peBlue, quads[4 * i + 1] = e.peGreen, quads[4 * i + 2] = e.peRed, quads[4 * i + 3] = 0;
    }

    std::vector<char> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * size_t(n));
    auto* log = reinterpret_cast<LOGPALETTE*>(buffer.data());
    log->palVersion = 0x300;
    log->palNumEntries = WORD(n);
    std::memcpy(log->palPalEntry, entries.data(), sizeof(PALETTEENTRY) * size_t(n));
    HPALETTE& palette = (*device)->gdPalette;
    if (!palette)
        palette = CreatePalette(log);
    else if (!ResizePalette(palette, UINT(n)) || !SetPaletteEntries(palette, 0, UINT(n), log->palPalEntry))
        return false;
    if (!palette)
        return false;

    std::vector<uint8_t> cells;
    if (!picfmt::BuildInverseTable(quads, n, 4, cells))
        return false;
    const SInt16 head[3] = {0, 0, 4};  // the third word is the resolution
    std::memcpy(*inverse, head, sizeof head);
    std::memcpy(*inverse + 6, cells.data(), cells.size());
    return true;
}

}  // namespace

namespace qdi {

void RebuildDeviceTables()
{
    ComputeHead();
    GDHandle device = MainDevice();
    if (!device || !*device || !(*device)->gdPMap)
        return;
    const SInt32* caps = (*device)->gdCaps;
    if (caps[kCapPlanes] * caps[kCapBitsPixel] > 8)
        return;
    int n = PaletteDisplay() ? caps[kCapSizePalette] : caps[kCapNumColors] > 0 ? caps[kCapNumColors] : caps[kCapNumReserved];
    // The inverse table holds byte indexes.
    n = std::min(n, 256);
    if (n < 1)
        return;
    if (!FillDeviceTables(device, n))
        FreeDeviceTables(device);
}

}  // namespace qdi

extern "C" PaletteHandle TBXAPI NewPalette(SInt16 entries, CTabHandle srcColors, SInt16 srcUsage,
                                           SInt16 srcTolerance)
{
    ComputeHead();
    if (entries < 0)
        return nullptr;
    PaletteHandle pal = reinterpret_cast<PaletteHandle>(qdi::NewClearHandle(PaletteBytes(entries)));
    if (!pal)
        return nullptr;
    (*pal)->pmEntries = entries;
    int colours = srcColors && *srcColors ? std::min<int>(entries, (*srcColors)->ctSize + 1) : 0;
    for (int i = 0; i < entries; ++i) {
        if (i < colours)
            (*pal)->pmInfo[i].ciRGB = (*srcColors)->ctTable[i].rgb;
        (*pal)->pmInfo[i].ciUsage = srcUsage;
        (*pal)->pmInfo[i].ciTolerance = srcTolerance;
    }
    if (!BuildWindowsPalette(pal)) {
        qdi::DisposeHandleOnly(reinterpret_cast<Handle>(pal));
        return nullptr;
    }
    return pal;
}

extern "C" PaletteHandle TBXAPI GetNewPalette(SInt16 id)
{
    ComputeHead();
    Handle data = GetTbxResource(nullptr, id, "pltt");
    if (!data || !*data)
        return nullptr;
    SInt32 size = MemHandleSize(data);
    PaletteHandle pal = reinterpret_cast<PaletteHandle>(data);
    if (size < SInt32(offsetof(Palette, pmInfo)) || (*pal)->pmEntries < 0 ||
        size < PaletteBytes((*pal)->pmEntries)) {
        qdi::DisposeHandleOnly(data);
        return nullptr;
    }
    (*pal)->hPalette = nullptr;
    if (!BuildWindowsPalette(pal)) {
        qdi::DisposeHandleOnly(data);
        return nullptr;
    }
    return pal;
}

extern "C" void TBXAPI DisposePalette(PaletteHandle pal)
{
    if (!pal)
        return;
    HPALETTE windows = *pal ? (*pal)->hPalette : nullptr;
    // No window may keep a palette that is about to be deleted.
    for (WindowRecord* w = LMGetWindowList(); w; w = w->nextWindow) {
        if (w->palette != pal)
            continue;
        GrafPtr port = &w->port;
        if (windows && port->hPalette == windows && port->hDC)
            SelectPalette(port->hDC, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
        port->hPalette = nullptr;
        if (BitMap* map = qdi::PortMap(port))
            map->bmPalette = nullptr;
        w->palette = nullptr;
    }
    if (windows)
        DeleteObject(windows);
    qdi::DisposeHandleOnly(reinterpret_cast<Handle>(pal));
}

namespace {

// Outside an update only what the clip region lets through is drawn again;
// inside one, or without a clip region, the whole window.
void RefreshAfterPaletteChange(GrafPtr port)
{
    RgnHandle clip = port->clipRgn;
    if (port->updateDepth > 0 || !clip || !qdi::RegionToWin32(clip) || !(*clip)->hRgn) {
        InvalidateRect(port->hWnd, nullptr, FALSE);
        return;
    }
    // Port coordinates to client coordinates: the port rectangle's corner
    // is the client area's.
    HRGN client = CreateRectRgn(0, 0, 0, 0);
    if (!client || CombineRgn(client, (*clip)->hRgn, nullptr, RGN_COPY) == ERROR) {
        InvalidateRect(port->hWnd, nullptr, FALSE);
    } else {
        OffsetRgn(client, -port->portRect.left, -port->portRect.top);
        InvalidateRgn(port->hWnd, client, FALSE);
    }
    if (client)
        DeleteObject(client);
}

}  // namespace

void TbxSystemPaletteChanged()
{
    // Realising background palettes below may change the system palette
    // again: that message must not start another pass.
    static bool busy = false;
    if (busy)
        return;
    busy = true;
    PaletteWindowProcPtr agrees = TbxApplicationInterface()->paletteWindow;
    for (WindowRecord* w = reinterpret_cast<WindowRecord*>(FrontWindow()); w; w = w->nextWindow) {
        GrafPtr port = &w->port;
        if (!w->visible || !port->hWnd || IsIconic(port->hWnd) || !port->hDC || !w->palette || !port->hPalette)
            continue;
        SelectPalette(port->hDC, port->hPalette, TRUE);
        RealizePalette(port->hDC);
        if (!agrees || agrees(w, nullptr))
            RefreshAfterPaletteChange(port);
        SetTextColor(port->hDC, Rgb2Cref(&port->rgbFgColor, port));
        qdi::FollowTextColour(port);
        SetBkColor(port->hDC, Rgb2Cref(&port->rgbBkColor, port));
    }
    qdi::RebuildDeviceTables();
    busy = false;
}

extern "C" PaletteHandle TBXAPI GetPalette(WindowPtr window)
{
    return window ? reinterpret_cast<WindowPeek>(window)->palette : nullptr;
}

extern "C" void TBXAPI NSetPalette(WindowPtr window, PaletteHandle pal, SInt16)
{
    if (!window || !pal || !*pal || !(*pal)->hPalette)
        return;
    WindowPeek w = reinterpret_cast<WindowPeek>(window);
    w->palette = pal;
    w->port.hPalette = (*pal)->hPalette;
    if (BitMap* map = qdi::PortMap(&w->port))
        map->bmPalette = (*pal)->hPalette;
}

extern "C" void TBXAPI SetPalette(WindowPtr window, PaletteHandle pal, Boolean updates)
{
    NSetPalette(window, pal, SInt16(updates ? 0xE000 : 0x8000));
}

extern "C" void TBXAPI ActivatePalette(WindowPtr window)
{
    GrafPtr desk = TbxDeskPort();
    WindowPeek w = reinterpret_cast<WindowPeek>(window);
    if (!w || !w->port.hWnd || !desk || !desk->hWnd || !desk->hDC || !w->palette || !*w->palette ||
        !(*w->palette)->hPalette || !w->port.hPalette)
        return;
    if (window != FrontWindow()) {
        if (w->port.hDC) {
            SelectPalette(w->port.hDC, w->port.hPalette, TRUE);
            RealizePalette(w->port.hDC);
        }
        return;
    }
    HDC dc;
    if (w->visible && w->windowKind == dialogKind) {
        SetActiveWindow(w->port.hWnd);
        dc = w->port.hDC;
    } else {
        SetActiveWindow(hMainWnd);
        dc = desk->hDC;
    }
    if (dc) {
        SelectPalette(dc, w->port.hPalette, FALSE);
        RealizePalette(dc);
    }
    desk->hPalette = GetScreenDevicePalette();
    if (desk->hPalette)
        SelectPalette(desk->hDC, desk->hPalette, FALSE);
    else
        SelectPalette(desk->hDC, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
    RealizePalette(desk->hDC);
}

extern "C" void TBXAPI CopyPalette(PaletteHandle src, PaletteHandle dst, SInt16 srcEntry, SInt16 dstEntry,
                                   SInt16 count)
{
    if (!Usable(src) || !Usable(dst) || count < 0 || srcEntry < 0 || srcEntry + count > (*src)->pmEntries ||
        dstEntry < 0 || dstEntry > (*dst)->pmEntries)
        return;
    if (dstEntry + count > (*dst)->pmEntries)
        MResizePalette(dst, SInt16(dstEntry + count));
    if (dstEntry + count > (*dst)->pmEntries)
        return;
    std::vector<PALETTEENTRY> buffer(size_t(count) + 1);
    int f = HeadCount();
    GetPaletteEntries((*src)->hPalette, UINT(f + srcEntry), UINT(count), buffer.data());
    SetPaletteEntries((*dst)->hPalette, UINT(f + dstEntry), UINT(count), buffer.data());
}

extern "C" void TBXAPI MResizePalette(PaletteHandle pal, SInt16 size)
{
    if (!Usable(pal) || size < 0 || !ResizeRecords(pal, size))
        return;
    ResizePalette((*pal)->hPalette, UINT(HeadCount() + size));
}

extern "C" void TBXAPI CTab2Palette(CTabHandle cTab, PaletteHandle pal, SInt16 usage, SInt16 tolerance)
{
    if (!cTab || !*cTab || !Usable(pal) || !ResizeRecords(pal, SInt16((*cTab)->ctSize + 1)))
        return;
    for (int i = 0; i < (*pal)->pmEntries; ++i) {
        (*pal)->pmInfo[i].ciRGB = (*cTab)->ctTable[i].rgb;
        (*pal)->pmInfo[i].ciUsage = usage;
        (*pal)->pmInfo[i].ciTolerance = tolerance;
    }
    BuildWindowsPalette(pal);
}

extern "C" void TBXAPI SetEntryColor(PaletteHandle pal, SInt16 entry, const RGBColor* rgb)
{
    if (!Usable(pal) || !rgb || entry < 0 || entry >= (*pal)->pmEntries)
        return;
    (*pal)->pmInfo[entry].ciRGB = *rgb;
    PALETTEENTRY e = EntryOf(*rgb);
    SetPaletteEntries((*pal)->hPalette, UINT(HeadCount() + entry), 1, &e);
}

extern "C" void TBXAPI SetEntryUsage(PaletteHandle pal, SInt16 entry, SInt16 usage, SInt16 tolerance)
{
    if (!pal || !*pal || entry < 0 || entry >= (*pal)->pmEntries)
        return;
    (*pal)->pmInfo[entry].ciUsage = usage;
    (*pal)->pmInfo[entry].ciTolerance = tolerance;
}

extern "C" CTabHandle TBXAPI GetCTable(SInt16 id)
{
    Handle clut = GetResource(FourCC("CLUT"), id);
    if (!clut || !*clut)
        return nullptr;
    SInt32 count = MemHandleSize(clut) / 12;
    CTabHandle table = count > 0 ? reinterpret_cast<CTabHandle>(qdi::NewClearHandle(
                                       SInt32(offsetof(ColorTable, ctTable) + sizeof(ColorSpec) * size_t(count))))
                                 : nullptr;
    if (table) {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(*clut);
        (*table)->ctSize = SInt16(count - 1);
        for (SInt32 i = 0; i < count; ++i, b += 12)
            (*table)->ctTable[i].rgb = {UInt16(b[0] + 256 * b[2]), UInt16(b[4] + 256 * b[6]),
                                        UInt16(b[8] + 256 * b[10])};
    }
    ReleaseResource(clut);
    return table;
}

extern "C" void TBXAPI DisposeCTable(CTabHandle cTab)
{
    qdi::DisposeHandleOnly(reinterpret_cast<Handle>(cTab));
}

extern "C" SInt32 TBXAPI GetCTSeed()
{
    return 1024;
}

extern "C" SInt32 TBXAPI Color2Index(const RGBColor* rgb)
{
    CTabHandle table = DeviceTable();
    if (!rgb || !table || !*table)
        return 0;
    SInt32 best = 0;
    double bestDistance = 0;
    for (SInt32 i = 0; i <= (*table)->ctSize; ++i) {
        double d = Distance(*rgb, (*table)->ctTable[i].rgb);
        if (d < 0.01)
            return i;
        if (i == 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

extern "C" Boolean TBXAPI GetGray(GDHandle device, const RGBColor* background, RGBColor* foreground)
{
    if (!background || !foreground)
        return false;
    auto black = [](const RGBColor& c) { return c.red == 0 && c.green == 0 && c.blue == 0; };
    auto white = [](const RGBColor& c) { return c.red == 0xFFFF && c.green == 0xFFFF && c.blue == 0xFFFF; };
    bool needPureGrey = false;
    if ((black(*background) && white(*foreground)) || (white(*background) && black(*foreground))) {
        COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
        if (grey != GetSysColor(COLOR_WINDOW) && grey != GetSysColor(COLOR_BTNFACE)) {
            Cref2Rgb(grey, foreground);
            return true;
        }
        needPureGrey = true;
    }
    if (!device || !*device)
        return false;
    RGBColor mean = {UInt16((background->red + foreground->red) / 2),
                     UInt16((background->green + foreground->green) / 2),
                     UInt16((background->blue + foreground->blue) / 2)};
    if ((*device)->gdCaps[kCapPlanes] * (*device)->gdCaps[kCapBitsPixel] > 8) {
        *foreground = mean;
        return true;
    }
    CTabHandle table = (*device)->gdPMap ? reinterpret_cast<CTabHandle>((*(*device)->gdPMap)->pmTable) : nullptr;
    if (!table || !*table)
        return false;
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i <= (*table)->ctSize; ++i) {
        double d = Distance(mean, (*table)->ctTable[i].rgb);
        if (d < 0.0001) {
            *foreground = (*table)->ctTable[i].rgb;
            return true;
        }
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    const RGBColor& c = (*table)->ctTable[best].rgb;
    if (needPureGrey && !(c.red == c.green && c.green == c.blue))
        return false;
    *foreground = c;
    return true;
}

extern "C" HPALETTE TBXAPI GetScreenDevicePalette()
{
    GDHandle device = qdi::MainDevice();
    return PaletteDisplay() ? (*device)->gdPalette : nullptr;
}

extern "C" CTabHandle TBXAPI GetWindowsDefaultCTable()
{
    ComputeHead();
    if (!PaletteDisplay() || g_head.empty())
        return nullptr;
    int n = HeadCount();
    CTabHandle table = reinterpret_cast<CTabHandle>(
        qdi::NewClearHandle(SInt32(offsetof(ColorTable, ctTable) + sizeof(ColorSpec) * size_t(n))));
    if (!table)
        return nullptr;
    (*table)->ctSeed = GetCTSeed();
    (*table)->ctFlags = SInt16(0x8000);
    (*table)->ctSize = SInt16(n - 1);
    for (int i = 0; i < n; ++i)
        (*table)->ctTable[i].rgb = {UInt16(g_head[size_t(i)].peRed << 8), UInt16(g_head[size_t(i)].peGreen << 8),
                                    UInt16(g_head[size_t(i)].peBlue << 8)};
    return table;
}

extern "C" void TBXAPI HSV2RGB(const HSVColor* hsv, RGBColor* rgb)
{
    if (!hsv || !rgb)
        return;
    UInt16 out[3];
    qdmath::HsvToRgb(hsv->hue, hsv->saturation, hsv->value, out);
    *rgb = {out[0], out[1], out[2]};
}

extern "C" void TBXAPI RGB2HSV(const RGBColor* rgb, HSVColor* hsv)
{
    if (!hsv || !rgb)
        return;
    UInt16 in[3] = {rgb->red, rgb->green, rgb->blue}, out[3];
    qdmath::RgbToHsv(in, out);
    *hsv = {out[0], out[1], out[2]};
}

extern "C" void TBXAPI HSL2RGB(const HSLColor* hsl, RGBColor* rgb)
{
    if (!hsl || !rgb)
        return;
    UInt16 out[3];
    qdmath::HslToRgb(hsl->hue, hsl->saturation, hsl->lightness, out);
    *rgb = {out[0], out[1], out[2]};
}

extern "C" void TBXAPI CMY2RGB(const CMYColor* cmy, RGBColor* rgb)
{
    if (cmy && rgb)
        *rgb = {UInt16(~cmy->cyan), UInt16(~cmy->magenta), UInt16(~cmy->yellow)};
}

extern "C" void TBXAPI RGB2CMY(const RGBColor* rgb, CMYColor* cmy)
{
    if (cmy && rgb)
        *cmy = {UInt16(~rgb->red), UInt16(~rgb->green), UInt16(~rgb->blue)};
}

namespace {

COLORREF g_customColours[16];
struct ColorDialogSetup {
    char title[256];
};

UINT_PTR CALLBACK ColorHook(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return 0;
    auto* choose = reinterpret_cast<CHOOSECOLORA*>(lParam);
    auto* setup = reinterpret_cast<ColorDialogSetup*>(choose->lCustData);
    RECT box = {}, monitor = {};
    GetWindowRect(dialog, &box);
    HMONITOR m = MonitorFromWindow(hMainWnd ? hMainWnd : dialog, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(m, &info))
        monitor = info.rcMonitor;
    int w = box.right - box.left, h = box.bottom - box.top;
    SetWindowPos(dialog, nullptr, monitor.left + (monitor.right - monitor.left - w) / 2,
                 monitor.top + (monitor.bottom - monitor.top - h) / 3, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (HICON icon = LoadIconA(TbxAppInstance(), MAKEINTRESOURCEA(128))) {
        SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    SetWindowTextA(dialog, setup->title);
    SetFocus(GetDlgItem(dialog, IDOK));
    return 0;
}

}  // namespace

extern "C" Boolean TBXAPI GetColor(Point, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor)
{
    if (!outColor)
        return false;
    ColorDialogSetup setup = {};
    if (prompt)
        std::memcpy(setup.title, prompt + 1, prompt[0]);
    CHOOSECOLORA choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = TbxFrameWindow();
    choose.rgbResult = inColor ? RGB(inColor->red >> 8, inColor->green >> 8, inColor->blue >> 8) : 0;
    choose.lpCustColors = g_customColours;
    choose.Flags = CC_ANYCOLOR | CC_ENABLEHOOK | CC_FULLOPEN | CC_RGBINIT;
    choose.lCustData = reinterpret_cast<LPARAM>(&setup);
    choose.lpfnHook = ColorHook;
    HCURSOR cursor = GetCursor();
    BOOL chosen = ChooseColorA(&choose);
    SetCursor(cursor);
    if (!chosen)
        return false;
    Cref2Rgb(choose.rgbResult, outColor);
    return true;
}
