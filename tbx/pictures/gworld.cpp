#include <windows.h>

#include <cstring>

#include "client.h"
#include "colortables.h"
#include "include/pictures.h"
#include "quickdraw/qdinternal.h"

// Offscreen graphics worlds: colour ports of kind 0 over a DIB section, a
// device-compatible bitmap or plain 32-bit memory, and their pixel maps.

namespace {

constexpr SInt16 kParamErr = -50, kMemFullErr = -108;

HDC DeskDC()
{
    GrafPtr desk = TbxDeskPort();
    return desk->portKind == kPortDesk ? desk->hDC : nullptr;
}

int DeviceDepth(GDHandle device)
{
    if (device && (*device)->gdPMap && (*(*device)->gdPMap)->pixelSize > 0)
        return (*(*device)->gdPMap)->pixelSize;
    return 32;
}

void FreeWorld(GrafPtr port)
{
    CloseColorPort(port);
    Ptr record = reinterpret_cast<Ptr>(port);
    MemDisposePtr(&record);
}

// The colour table of a DIB section of `bits` per pixel.
void FillColours(RGBQUAD* table, int count, int bits, GDHandle device)
{
    if (bits == 1) {
        table[0] = RGBQUAD{0, 0, 0, 0};
        table[1] = RGBQUAD{255, 255, 255, 0};
        return;
    }
    Handle colours = device ? (*device)->gdColors : nullptr;
    int available = colours ? MemHandleSize(colours) / 4 : 0;
    if (available > 0) {
        std::memcpy(table, *colours, size_t(std::min(available, count)) * 4);
        return;
    }
    picfmt::Palette standard = picfmt::StandardPalette(bits == 4 ? 4 : 8);
    std::memcpy(table, standard.data(), std::min(standard.size(), size_t(count) * 4));
}

// The screen's palette size when it has at most 8 bits per pixel, else 0.
int ScreenPaletteSize()
{
    HDC reference = DeskDC();
    HDC dc = reference ? reference : GetDC(nullptr);
    int size = 0;
    if (GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL) <= 8)
        size = GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE ? GetDeviceCaps(dc, SIZEPALETTE) : GetDeviceCaps(dc, NUMCOLORS);
    if (!reference)
        ReleaseDC(nullptr, dc);
    return size < 0 ? 0 : size > 256 ? 256 : size;
}

}  // namespace

extern "C" PixMapHandle TBXAPI SetPortPixMap(CGrafPtr port, SInt16 depth)
{
    if (!port || !qdi::IsColorPort(port) || !port->portPixMap)
        return nullptr;
    PixMapPtr pm = *port->portPixMap;
    if (depth == 0)
        depth = pm->pixelSize;
    int width = port->portRect.right - port->portRect.left;
    pm->bmKind = port->portKind;
    pm->bounds = port->portRect;
    pm->rowBytes = SInt16(0x8000 | (4 * ((depth * width + 31) / 32)));
    pm->hRes = pm->vRes = 72;
    pm->pixelSize = depth;
    if (depth > 8) {
        pm->cmpCount = SInt16(depth / 8);
        pm->cmpSize = 8;
    } else {
        pm->cmpCount = 1;
        pm->cmpSize = depth;
    }
    return port->portPixMap;
}

extern "C" SInt16 TBXAPI NewGWorld(GWorldPtr* world, SInt16 depth, const Rect* bounds, CTabHandle cTable, GDHandle,
                                   GWorldFlags)
{
    if (world)
        *world = nullptr;
    if (!world || !bounds)
        return kParamErr;
    GDHandle device = qdi::MainDevice();
    if (!device)
        return kMemFullErr;
    Rect local = {0, 0, SInt16(bounds->bottom - bounds->top), SInt16(bounds->right - bounds->left)};
    int width = local.right, height = local.bottom;
    int deviceDepth = DeviceDepth(device);
    if (depth == 0)
        depth = SInt16(deviceDepth);

    GrafPtr port = reinterpret_cast<GrafPtr>(MemNewPtr(sizeof(GrafPort), 2));
    if (!port)
        return MemError();
    port->portKind = kPortOffscreen;
    OpenColorPort(port);
    if (!port->portPixMap) {
        FreeWorld(port);
        return kMemFullErr;
    }
    PixMapPtr pm = *port->portPixMap;
    int used;
    if (depth == -1) {
        // An empty plain-memory world is refused rather than made with no
        // pixels: its callers address baseAddr without checking the size.
        if (width <= 0 || height <= 0) {
            FreeWorld(port);
            return kParamErr;
        }
        Ptr pixels = MemNewPtr(int32_t(int64_t(width) * height * 4), 2);
        if (!pixels) {
            SInt16 err = MemError();
            FreeWorld(port);
            return err;
        }
        pm->baseAddr = pixels;
        used = 32;
    } else if (depth == -2) {
        HDC reference = DeskDC();
        HDC screen = reference ? nullptr : GetDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(reference ? reference : screen, width, height);
        if (screen)
            ReleaseDC(nullptr, screen);
        if (!bitmap) {
            FreeWorld(port);
            return kMemFullErr;
        }
        pm->bmBitmap = bitmap;
        used = deviceDepth;
    } else {
        used = depth == 1 ? 1 : deviceDepth;
        int colours = used == 1 ? 2 : ScreenPaletteSize();
        BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(MemNewPtr(int32_t(sizeof(BITMAPINFOHEADER) + 4 * 256), 2));
        if (!info) {
            SInt16 err = MemError();
            FreeWorld(port);
            return err;
        }
        BITMAPINFOHEADER& h = info->bmiHeader;
        h.biSize = 40;
        h.biWidth = width;
        h.biHeight = -height;
        h.biPlanes = 1;
        h.biBitCount = WORD(used);
        h.biCompression = BI_RGB;
        SInt32 imageSize = 0;
        GetDIBInfo(&h, nullptr, nullptr, nullptr, nullptr, &imageSize, nullptr);
        h.biSizeImage = DWORD(imageSize);
        h.biClrUsed = h.biClrImportant = DWORD(colours);
        if (colours)
            FillColours(info->bmiColors, colours, used, device);
        void* bits = nullptr;
        HDC reference = DeskDC();
        HDC screen = reference ? nullptr : GetDC(nullptr);
        HBITMAP section = CreateDIBSection(reference ? reference : screen, info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (screen)
            ReleaseDC(nullptr, screen);
        Ptr block = reinterpret_cast<Ptr>(info);
        MemDisposePtr(&block);
        if (!section) {
            FreeWorld(port);
            return kMemFullErr;
        }
        pm = *port->portPixMap;
        pm->baseAddr = static_cast<Ptr>(bits);
        pm->bmBitmap = section;
    }
    port->portRect = local;
    port->portBounds = local;
    BindPortDC(port);
    port->portRect = local;
    SetPortPixMap(port, SInt16(used));
    RectRgn(port->visRgn, &local);
    RectRgn(port->clipRgn, &local);
    if (cTable) {
        Handle copy = nullptr;
        if (MemCopyHandle(reinterpret_cast<Handle>(cTable), &copy) == 0)
            (*port->portPixMap)->pmTable = copy;
    }
    *world = port;
    return 0;
}

extern "C" void TBXAPI DisposeGWorld(GWorldPtr world)
{
    if (world)
        FreeWorld(world);
}

extern "C" void TBXAPI GetGWorld(CGrafPtr* port, GDHandle* device)
{
    if (!port || !device)
        return;
    *port = qd.thePort;
    *device = qdi::MainDevice();
}

extern "C" void TBXAPI SetGWorld(CGrafPtr port, GDHandle)
{
    if (port)
        MSetPort(port);
}

extern "C" GDHandle TBXAPI GetGWorldDevice(GWorldPtr world)
{
    return world ? qdi::MainDevice() : nullptr;
}

extern "C" PixMapHandle TBXAPI GetGWorldPixMap(GWorldPtr world)
{
    return world ? world->portPixMap : nullptr;
}

extern "C" Boolean TBXAPI LockPixels(PixMapHandle pm)
{
    return pm != nullptr;
}

extern "C" void TBXAPI UnlockPixels(PixMapHandle)
{
}

extern "C" GWorldFlags TBXAPI UpdateGWorld(GWorldPtr*, SInt16, const Rect*, CTabHandle, GDHandle, GWorldFlags)
{
    return 0x80000000u;  // the worlds are never rebuilt
}

extern "C" Ptr TBXAPI GetPixBaseAddr(PixMapHandle pm)
{
    if (!pm || !*pm)
        return nullptr;
    if ((*pm)->bmBitmap)
        GdiFlush();
    return (*pm)->baseAddr;
}
