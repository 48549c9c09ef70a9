#include <windows.h>

#include <cstdlib>
#include <initializer_list>
#include <cstring>

#include "client.h"
#include "include/emulation.h"
#include "include/printing.h"
#include "include/registry.h"
#include "include/resources.h"
#include "include/scrap.h"
#include "quickdraw/qdinternal.h"

// Ports, the QuickDraw globals and the one graphics device.

extern "C" {
QDGlobals qd;
}

namespace qdi {

BitMap* PortMap(GrafPtr port)
{
    if (IsColorPort(port))
        return port->portPixMap ? reinterpret_cast<BitMap*>(*port->portPixMap) : nullptr;
    return &port->portBits;
}

}  // namespace qdi

namespace {

using qdi::PortMap;

// Large enough for a window record.
alignas(16) unsigned char g_deskStorage[2048];
GDHandle g_mainDevice = nullptr;
SInt32 g_lastSeed = 1;

const Rect kWideOpen = {-32768, -32768, 32767, 32767};

RgnHandle NewRectRgn(const Rect& r)
{
    RgnHandle rgn = NewRgn();
    if (rgn)
        RectRgn(rgn, &r);
    return rgn;
}

void ClientRect(HWND window, Rect* r)
{
    RECT c = {};
    if (window)
        GetClientRect(window, &c);
    RECT2Rect(&c, r);
}

RGBColor SystemColour(int index)
{
    RGBColor c;
    Cref2Rgb(GetSysColor(index), &c);
    return c;
}

void DefaultColours(GrafPtr port, bool colourOpening)
{
    static const RGBColor black = {0, 0, 0}, white = {0xFFFF, 0xFFFF, 0xFFFF};
    if (port->portKind < 2) {
        port->rgbFgColor = black;
        port->rgbBkColor = white;
        return;
    }
    port->rgbFgColor = SystemColour(COLOR_WINDOWTEXT);
    int back = COLOR_WINDOW;
    if (port->portKind == kPortDialog || port->portKind == kPortDialog2)
        back = COLOR_BTNFACE;
    else if (port->portKind == kPortDesk && colourOpening)
        back = COLOR_APPWORKSPACE;
    port->rgbBkColor = SystemColour(back);
}

// Clears the record keeping its kind, with the defaults both openings share.
void ResetPort(GrafPtr port)
{
    SInt16 kind = port->portKind;
    std::memset(port, 0, sizeof(GrafPort));
    port->portKind = kind;
    port->portRect = qd.screenBits.bounds;
    port->visRgn = NewRectRgn(port->portRect);
    port->clipRgn = NewRectRgn(kWideOpen);
    port->pnSize = {1, 1};
    port->pnMode = patCopy;
    port->txMode = srcOr;
}

PixPatHandle NewPixPat(const Pattern& pat)
{
    PixPatHandle pp = reinterpret_cast<PixPatHandle>(qdi::NewClearHandle(sizeof(PixPat)));
    if (!pp)
        return nullptr;
    Handle data = qdi::NewClearHandle(8);
    if (!data) {
        qdi::DisposeHandleOnly(reinterpret_cast<Handle>(pp));
        return nullptr;
    }
    std::memcpy(*data, pat.pat, 8);
    (*pp)->patData = data;
    (*pp)->pat1Data = qd.gray;
    return pp;
}

void DisposePixPat(PixPatHandle pp)
{
    if (!pp)
        return;
    qdi::DisposeHandleOnly((*pp)->patData);
    qdi::DisposeHandleOnly(reinterpret_cast<Handle>(pp));
}

void ReleasePortBits(GrafPtr port)
{
    BitMap* map = PortMap(port);
    if (map && map->bmDC && map->bmOldBitmap)
        SelectObject(map->bmDC, map->bmOldBitmap);
    if (map && map->bmBitmap)
        DeleteObject(map->bmBitmap);
    if (map) {
        map->bmBitmap = nullptr;
        map->bmOldBitmap = nullptr;
        map->bmDC = nullptr;
    }
}

void FillDeviceCaps(GDPtr device, HDC screen)
{
    static const int caps[kCapCount] = {
        DRIVERVERSION, TECHNOLOGY, HORZSIZE, VERTSIZE, HORZRES, VERTRES, LOGPIXELSX, LOGPIXELSY, BITSPIXEL,
        PLANES, NUMBRUSHES, NUMPENS, NUMMARKERS, NUMFONTS, NUMCOLORS, ASPECTX, ASPECTY, ASPECTXY, PDEVICESIZE,
        CLIPCAPS, SIZEPALETTE, NUMRESERVED, COLORRES, RASTERCAPS, CURVECAPS, LINECAPS, POLYGONALCAPS, TEXTCAPS,
    };
    for (int i = 0; i < kCapCount; ++i)
        device->gdCaps[i] = screen ? GetDeviceCaps(screen, caps[i]) : 0;
}

void RefreshMainDevice()
{
    if (!g_mainDevice)
        g_mainDevice = reinterpret_cast<GDHandle>(qdi::NewClearHandle(sizeof(GDevice)));
    if (!g_mainDevice)
        return;
    GDPtr d = *g_mainDevice;
    d->gdRect = qd.screenBits.bounds;
    d->gdResPref = 72;
    d->gdCCBytes = 2;
    d->gdCCDepth = 16;
    HDC screen = GetDC(nullptr);
    FillDeviceCaps(d, screen);
    if (screen)
        ReleaseDC(nullptr, screen);
    if (!d->gdPMap) {
        PixMapHandle pm = reinterpret_cast<PixMapHandle>(qdi::NewClearHandle(sizeof(PixMap)));
        (*g_mainDevice)->gdPMap = pm;
        d = *g_mainDevice;
    }
    if (d->gdPMap)
        (*d->gdPMap)->pixelSize = SInt16(d->gdCaps[kCapPlanes] * d->gdCaps[kCapBitsPixel]);
}

}  // namespace

namespace qdi {

Handle NewClearHandle(SInt32 size)
{
    return MemNewHandle(size, 2);
}

void DisposeHandleOnly(Handle h)
{
    if (h)
        MemDisposeHandle(&h);
}

HWND DeskWindow()
{
    return TbxDeskPort()->hWnd;
}

bool PictureFrame(const GrafPort* port, Rect* frame)
{
    if (!port->picSave || !*port->picSave || MemHandleSize(port->picSave) < 12)
        return false;
    std::memcpy(frame, *port->picSave + 4, sizeof(Rect));
    return true;
}

GDHandle MainDevice()
{
    return g_mainDevice;
}

void SelectPortClip(HDC dc, HRGN rgn)
{
    GrafPtr port = Port();
    SIZE window = {}, viewport = {};
    if (port && dc == port->hPictureDC && GetWindowExtEx(dc, &window) && GetViewportExtEx(dc, &viewport) &&
        (window.cx != viewport.cx || window.cy != viewport.cy) && window.cx && window.cy && rgn) {
        DWORD size = GetRegionData(rgn, 0, nullptr);
        if (size) {
            void* data = std::malloc(size);
            if (data && GetRegionData(rgn, size, static_cast<RGNDATA*>(data))) {
                XFORM xf = {float(viewport.cx) / float(window.cx), 0, 0, float(viewport.cy) / float(window.cy), 0, 0};
                HRGN scaled = ExtCreateRegion(&xf, size, static_cast<RGNDATA*>(data));
                std::free(data);
                if (scaled) {
                    SelectClipRgn(dc, scaled);
                    DeleteObject(scaled);
                    return;
                }
            } else {
                std::free(data);
            }
        }
    }
    // A memory DC clipped to a rectangle that holds every pixel a DC can
    // address (an open clip region) draws the same pixels with no clip
    // region, and GDI draws faster without one.  Metafile and printer DCs
    // keep the region they are given.
    RECT box;
    if (rgn && GetObjectType(dc) == OBJ_MEMDC && GetRgnBox(rgn, &box) == SIMPLEREGION && box.left <= 0 &&
        box.top <= 0 && box.right >= 32767 && box.bottom >= 32767) {
        SelectClipRgn(dc, nullptr);
        return;
    }
    SelectClipRgn(dc, rgn);
}

}  // namespace qdi

GrafPtr TbxDeskPort()
{
    return reinterpret_cast<GrafPtr>(g_deskStorage);
}

extern "C" void TBXAPI InitGraf(void*)
{
    GetIndPattern(&qd.black, 1, 1);
    GetIndPattern(&qd.dkGray, 1, 2);
    GetIndPattern(&qd.gray, 1, 3);
    GetIndPattern(&qd.ltGray, 1, 4);
    GetIndPattern(&qd.white, 1, 5);
    qd.arrow.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    qd.randSeed = 1;
    g_lastSeed = 1;
    std::srand(1);
    qd.thePort = nullptr;
    ClientRect(TbxMainWindow(), &qd.screenBits.bounds);
    RefreshMainDevice();
    qdi::RebuildDeviceTables();

    GrafPtr desk = TbxDeskPort();
    std::memset(g_deskStorage, 0, sizeof g_deskStorage);
    desk->portKind = kPortDesk;
    OpenColorPort(desk);
    desk->hWnd = TbxMainWindow();
    desk->portBounds = qd.screenBits.bounds;
    RectRgn(desk->visRgn, &qd.screenBits.bounds);
    RectRgn(desk->clipRgn, &qd.screenBits.bounds);
    BindPortDC(desk);
    MSetPort(desk);
    RegisterScrapFormats();
    TbxPrintStart();
}

extern "C" void TBXAPI CloseGraf()
{
    GrafPtr desk = TbxDeskPort();
    if (desk->portKind != kPortDesk)
        return;
    TbxPrintEnd();
    MSetPort(desk);
    CloseColorPort(desk);
    desk->portKind = 0;
    qd.thePort = nullptr;
    if (g_mainDevice) {
        GDPtr d = *g_mainDevice;
        if (d->gdPalette)
            DeleteObject(d->gdPalette);
        qdi::DisposeHandleOnly(d->gdColors);
        qdi::DisposeHandleOnly(d->gdITable);
        if (d->gdPMap) {
            qdi::DisposeHandleOnly((*d->gdPMap)->pmTable);
            qdi::DisposeHandleOnly(reinterpret_cast<Handle>(d->gdPMap));
        }
        qdi::DisposeHandleOnly(reinterpret_cast<Handle>(g_mainDevice));
        g_mainDevice = nullptr;
    }
}

extern "C" void TBXAPI OpenPort(GrafPtr port)
{
    if (!port)
        return;
    ResetPort(port);
    port->bkPat = qd.white;
    port->pnPat = qd.black;
    port->fillPat = qd.black;
    DefaultColours(port, false);
}

extern "C" void TBXAPI OpenColorPort(GrafPtr port)
{
    if (!port)
        return;
    ResetPort(port);
    port->portPixMap = reinterpret_cast<PixMapHandle>(qdi::NewClearHandle(sizeof(PixMap)));
    if (port->portPixMap)
        (*port->portPixMap)->rowBytes = SInt16(0x8000);
    port->portVersion = SInt16(0xC000);
    port->portBounds = port->portRect;
    qdi::SetPortPixPat(port, qdi::kBkPat, NewPixPat(qd.white));
    qdi::SetPortPixPat(port, qdi::kPenPat, NewPixPat(qd.black));
    qdi::SetPortPixPat(port, qdi::kFillPat, NewPixPat(qd.black));
    DefaultColours(port, true);
}

extern "C" void TBXAPI BindPortDC(GrafPtr port)
{
    if (!port)
        return;
    HDC dc = nullptr;
    if (port->portKind == kPortOffscreen)
        dc = CreateCompatibleDC(nullptr);
    else if (port->hWnd)
        dc = GetDC(port->hWnd);
    if (!dc)
        return;
    port->hDC = dc;
    GrafPtr previous = qd.thePort;
    qd.thePort = port;

    if (port->portKind != kPortOffscreen) {
        if (!port->hPalette)
            port->hPalette = GetScreenDevicePalette();
        if (port->hPalette) {
            SelectPalette(dc, port->hPalette, TRUE);
            RealizePalette(dc);
        }
    }
    if (BitMap* map = PortMap(port)) {
        if (map->bmBitmap)
            map->bmOldBitmap = static_cast<HBITMAP>(SelectObject(dc, map->bmBitmap));
        map->bmKind = port->portKind;
        map->bmDC = dc;
        map->bmWnd = port->hWnd;
        map->bmPalette = port->hPalette;
    }
    SetMapMode(dc, MM_ANISOTROPIC);
    int width = port->portRect.right - port->portRect.left;
    int height = port->portRect.bottom - port->portRect.top;
    SetWindowExtEx(dc, width, height, nullptr);
    SetViewportExtEx(dc, width, height, nullptr);

    COLORREF pen = qdi::PenColor(port);
    SetROP2(dc, qdi::Rop2ForMode(port->pnMode));
    Pattern pat;
    qdi::ReadPortPattern(port, qdi::kPenPat, &pat);
    qdi::SelectBrush(port, pat);
    qdi::SelectFont(port, port->txSize, port->txFace, port->txFont, 0);
    qdi::SelectPen(port, port->pnSize.h, pen);
    SetTextColor(dc, pen);
    qdi::FollowTextColour(port);
    SetTextAlign(dc, TA_BASELINE | TA_UPDATECP);
    SetBkColor(dc, Rgb2Cref(&port->rgbBkColor, port));
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, port->pnLoc.h, port->pnLoc.v, nullptr);
    if (port->clipRgn && (*port->clipRgn)->hRgn)
        qdi::SelectPortClip(dc, (*port->clipRgn)->hRgn);
    qd.thePort = previous;
}

extern "C" void TBXAPI ClosePort(GrafPtr port)
{
    if (!port)
        return;
    if (!qdi::IsColorPort(port)) {
        ReleasePortBits(port);
        std::memset(&port->portBits, 0, sizeof port->portBits);
    }
    DisposeRgn(port->visRgn);
    DisposeRgn(port->clipRgn);
    port->visRgn = nullptr;
    port->clipRgn = nullptr;
    if (port->hDC) {
        SelectPalette(port->hDC, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
        GrafPtr previous = qd.thePort;
        qd.thePort = port;
        qdi::ReleaseDCObjects(port);
        qd.thePort = previous;
        if (port->portKind == kPortOffscreen || port->portKind == kPortPrinter)
            DeleteDC(port->hDC);
        port->hDC = nullptr;
    }
    port->hFont = nullptr;
    port->hBrush = nullptr;
    port->hPen = nullptr;
    if (qd.thePort == port && port != TbxDeskPort())
        qd.thePort = TbxDeskPort()->portKind == kPortDesk ? TbxDeskPort() : nullptr;
}

extern "C" void TBXAPI CloseColorPort(GrafPtr port)
{
    if (!port)
        return;
    if (qdi::IsColorPort(port) && port->portPixMap) {
        PixMapPtr pm = *port->portPixMap;
        if (pm->baseAddr && !pm->bmBitmap) {
            Ptr pixels = pm->baseAddr;
            MemDisposePtr(&pixels);
            pm->baseAddr = nullptr;
        }
        qdi::DisposeHandleOnly(pm->pmTable);
        pm->pmTable = nullptr;
        ReleasePortBits(port);
        qdi::DisposeHandleOnly(reinterpret_cast<Handle>(port->portPixMap));
        port->portPixMap = nullptr;
        for (qdi::PatKind k : {qdi::kBkPat, qdi::kPenPat, qdi::kFillPat}) {
            DisposePixPat(qdi::PortPixPat(port, k));
            qdi::SetPortPixPat(port, k, nullptr);
        }
    }
    ClosePort(port);
}

extern "C" void TBXAPI MSetPort(GrafPtr port)
{
    if (!port || port == qd.thePort)
        return;
    if (port->portKind == kPortPrinter)
        qd.screenBits.bounds = port->portBits.bounds;
    else if (g_mainDevice)
        qd.screenBits.bounds = (*g_mainDevice)->gdRect;
    qd.thePort = port;
}

extern "C" void TBXAPI GetPort(GrafPtr* port)
{
    if (port)
        *port = qd.thePort;
}

extern "C" void TBXAPI SetOrigin(SInt16 h, SInt16 v)
{
    GrafPtr port = qd.thePort;
    if (!port || !port->hDC)
        return;
    SetViewportOrgEx(port->hDC, -h, -v, nullptr);
    HGDIOBJ old = SelectObject(port->hDC, GetStockObject(BLACK_BRUSH));
    SetBrushOrgEx(port->hDC, (-h) % 8, (-v) % 8, nullptr);
    SelectObject(port->hDC, old);
}

extern "C" void TBXAPI SetClip(RgnHandle rgn)
{
    GrafPtr port = qd.thePort;
    if (!port || !rgn || !port->clipRgn || !(*port->clipRgn)->hRgn)
        return;
    qdi::RegionToWin32(rgn);
    if (port->updateDepth <= 0) {
        CopyRgn(rgn, port->clipRgn);
        if (port->hDC)
            qdi::SelectPortClip(port->hDC, (*port->clipRgn)->hRgn);
        if (port->hPictureDC)
            qdi::SelectPortClip(port->hPictureDC, (*port->clipRgn)->hRgn);
        return;
    }
    if (port->hPictureDC || !port->visRgn || !(*port->visRgn)->hRgn || !(*rgn)->hRgn)
        return;
    CombineRgn((*port->clipRgn)->hRgn, (*rgn)->hRgn, (*port->visRgn)->hRgn, RGN_AND);
    qdi::RecomputeBox(port->clipRgn);
    if (port->hDC)
        qdi::SelectPortClip(port->hDC, (*port->clipRgn)->hRgn);
}

extern "C" void TBXAPI GetClip(RgnHandle rgn)
{
    GrafPtr port = qd.thePort;
    if (!port || !rgn || !port->clipRgn || !(*port->clipRgn)->hRgn || !(*rgn)->hRgn)
        return;
    CopyRgn(port->clipRgn, rgn);
}

extern "C" void TBXAPI ClipRect(const Rect* r)
{
    GrafPtr port = qd.thePort;
    if (!r || !port || !port->clipRgn || !(*port->clipRgn)->hRgn)
        return;
    RgnHandle temp = NewRgn();
    if (!temp)
        return;
    RectRgn(temp, r);
    SetClip(temp);
    DisposeRgn(temp);
}

extern "C" void TBXAPI LocalToGlobal(Point* pt)
{
    GrafPtr port = qd.thePort;
    if (!pt || !port)
        return;
    POINT p = {pt->h, pt->v};
    MapWindowPoints(port->hWnd, qdi::DeskWindow(), &p, 1);
    pt->h = SInt16(p.x);
    pt->v = SInt16(p.y);
}

extern "C" void TBXAPI GlobalToLocal(Point* pt)
{
    GrafPtr port = qd.thePort;
    if (!pt || !port)
        return;
    POINT p = {pt->h, pt->v};
    MapWindowPoints(qdi::DeskWindow(), port->hWnd, &p, 1);
    pt->h = SInt16(p.x);
    pt->v = SInt16(p.y);
}

extern "C" GDHandle TBXAPI GetMainDevice()
{
    return g_mainDevice;
}

extern "C" GDHandle TBXAPI GetDeviceList()
{
    return g_mainDevice;
}

extern "C" GDHandle TBXAPI GetGDevice()
{
    return g_mainDevice;
}

extern "C" GDHandle TBXAPI GetMaxDevice(const Rect*)
{
    return g_mainDevice;
}

extern "C" GDHandle TBXAPI GetNextDevice(GDHandle device)
{
    return device && *device ? reinterpret_cast<GDHandle>((*device)->gdNextGD) : nullptr;
}

extern "C" void TBXAPI SetGDevice(GDHandle)
{
}

extern "C" void TBXAPI RestoreDeviceClut(GDHandle)
{
}

extern "C" Boolean TBXAPI TestDeviceAttribute(GDHandle device, SInt16 attribute)
{
    if (!device || device != g_mainDevice)
        return false;
    switch (attribute) {
    case 0:
        return (*device)->gdCaps[kCapPlanes] * (*device)->gdCaps[kCapBitsPixel] > 1;
    case 11:
    case 13:
    case 15:
        return true;
    default:
        return false;
    }
}

extern "C" void TBXAPI ScreenRes(SInt16* hRes, SInt16* vRes)
{
    SInt16 h = 96, v = 96;
    if (g_mainDevice) {
        const SInt32* caps = (*g_mainDevice)->gdCaps;
        if (caps[kCapHorzSize] > 0 && caps[kCapVertSize] > 0) {
            h = DoubleToShort(caps[kCapHorzRes] * 25.399 / caps[kCapHorzSize]);
            v = DoubleToShort(caps[kCapVertRes] * 25.399 / caps[kCapVertSize]);
        }
    }
    if (hRes)
        *hRes = h;
    if (vRes)
        *vRes = v;
}

extern "C" void TBXAPI SetStdCProcs(void* procs)
{
    if (!procs)
        return;
    std::memset(procs, 0, 20 * sizeof(void*));
    if (qd.thePort)
        qd.thePort->grafProcs = procs;
}

extern "C" SInt16 TBXAPI QDError()
{
    return -1;
}

extern "C" SInt16 TBXAPI Random()
{
    if (qd.randSeed != g_lastSeed) {
        std::srand(unsigned(qd.randSeed));
        g_lastSeed = qd.randSeed;
    }
    int value = std::rand() & 0x7FFF;
    return SInt16((GetTickCount() & 1) ? -value : value);
}

extern "C" void TBXAPI Rect2RECT(const Rect* r, RECT* out)
{
    if (!r || !out)
        return;
    *out = {r->left, r->top, r->right, r->bottom};
}

extern "C" void TBXAPI RECT2Rect(const RECT* r, Rect* out)
{
    if (!r || !out)
        return;
    *out = {SInt16(r->top), SInt16(r->left), SInt16(r->bottom), SInt16(r->right)};
}

namespace qdi {

void StartQuickDraw()
{
    StartCaches();
}

void EndQuickDraw()
{
    CloseGraf();
    EndCaches();
}

}  // namespace qdi
