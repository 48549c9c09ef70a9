#include "offscreen.h"

#include "client.h"
#include "engine3d/picturescale.h"
#include "include/misc.h"
#include "include/windowmgr.h"
#include "moviesettings.h"
#include "resultcodes.h"

namespace {

// The current port and the current world with its device.
struct SavedPair {
    GrafPtr port;
    CGrafPtr world;
    GDHandle device;
};

SavedPair savedPort = {};
SavedPair savedWindow = {};
GWorldPtr workWorld = nullptr;
CTabHandle offscreenColours = nullptr;

constexpr OSType kGestaltQuickDraw = 0x71642020;  // 'qd  '
constexpr SInt32 kQuickDrawWithPixMapAccess = 0x230;

}  // namespace

void SaveGWorldPort()
{
    GetPort(&savedPort.port);
    GetGWorld(&savedPort.world, &savedPort.device);
}

void RestoreGWorldPort()
{
    SetGWorld(savedPort.world, savedPort.device);
    if (savedPort.port)
        MSetPort(savedPort.port);
}

void SaveWindowGWorld(WindowPtr window)
{
    if (window)
        MSetPort(window);
    GetGWorld(&savedWindow.world, &savedWindow.device);
}

void RestoreWindowGWorld(WindowPtr window)
{
    SetGWorld(savedWindow.world, savedWindow.device);
    if (window)
        MSetPort(window);
}

PixMapHandle NewOffscreen(const Rect* rect, int16_t depth, int16_t resolution, CTabHandle colours)
{
    if (!rect || rect->right <= rect->left || rect->bottom <= rect->top)
        return nullptr;
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, depth, rect, colours, nullptr, 0) != 0 || !world)
        return nullptr;
    PixMapHandle pixels = GetGWorldPixMapOf(world);
    if (!pixels || !*pixels || !LockPixels(pixels)) {
        DisposeGWorld(world);
        return nullptr;
    }
    (*pixels)->hRes = (*pixels)->vRes = Long2Fix(resolution);
    if (depth == 32 || depth == 0)
        (*pixels)->cmpCount = 4;
    DisposeOffscreenWorld();
    workWorld = world;
    return pixels;
}

void SetOffscreenPort()
{
    if (workWorld)
        SetGWorld(workWorld, nullptr);
}

GWorldPtr OffscreenWorld() { return workWorld; }

void DisposeOffscreenWorld()
{
    if (workWorld)
        DisposeGWorld(workWorld);
    workWorld = nullptr;
}

void DisposeOffscreen(PixMapHandle pixels)
{
    if (pixels)
        UnlockPixels(pixels);
    DisposeOffscreenWorld();
}

PixMapHandle GetGWorldPixMapOf(GWorldPtr world)
{
    if (!world)
        return nullptr;
    SInt32 version = 0;
    if (Gestalt(kGestaltQuickDraw, &version) != 0 || version < kQuickDrawWithPixMapAccess)
        return world->portPixMap;
    return GetGWorldPixMap(world);
}

void KillPictureIfAny(PicHandle picture)
{
    if (picture)
        KillPicture(picture);
}

PicHandle PictureToDIBPictureVia72DPI(PicHandle picture, const Rect* rect, const RGBColor* background, int16_t width,
                                      int16_t height)
{
    if (!picture || !*picture || !rect || !background)
        return nullptr;
    SaveGWorldPort();
    PixMapHandle pixels = NewOffscreen(rect, 0, 72, OffscreenColorTable());
    if (!pixels) {
        RestoreGWorldPort();
        return nullptr;
    }
    SetOffscreenPort();
    RGBColor back;
    GetBackColor(&back);
    RGBBackColor(background);
    EraseRect(rect);
    RGBBackColor(&back);
    DrawPicture(picture, rect);
    PicHandle bitmap = PixMapToDIBPict(pixels, kDitherCopyMode);
    RestoreGWorldPort();
    DisposeOffscreen(pixels);
    if (!bitmap)
        return nullptr;
    (*bitmap)->transferMode = (*picture)->transferMode;
    PicHandle scaled = ScalePicture(bitmap, width, height);
    KillPicture(bitmap);
    return scaled;
}

void DrawAndKillPicture(PicHandle picture, const Rect* rect)
{
    if (!picture)
        return;
    DrawPicture(picture, rect);
    KillPicture(picture);
}

void CopyBitsStdColors(const BitMap* source, const BitMap* destination, const Rect* sourceRect,
                       const Rect* destinationRect, int16_t mode, RgnHandle mask)
{
    RGBColor fore, back;
    GetForeColor(&fore);
    GetBackColor(&back);
    ForeColor(blackColor);
    BackColor(whiteColor);
    CopyBits(source, destination, sourceRect, destinationRect, mode, mask);
    RGBForeColor(&fore);
    RGBBackColor(&back);
}

void CopyWorldToWindow(PixMapHandle pixels, const Rect* sourceRect, WindowPtr window, const Rect* destinationRect,
                       int16_t mode)
{
    if (!pixels || !*pixels || !window)
        return;
    CopyBitsStdColors(reinterpret_cast<const BitMap*>(*pixels), &window->portBits, sourceRect, destinationRect, mode,
                      nullptr);
}

void CopyOffscreenToWindow(WindowPtr window, PixMapHandle pixels, int16_t width, int16_t height)
{
    if (!window || !pixels)
        return;
    GrafPtr previous = nullptr;
    GetPort(&previous);
    MSetPort(window);
    RgnHandle clip = NewRgn();
    if (clip)
        GetClip(clip);
    Rect area = {0, 0, height, width};
    ClipRect(&area);
    CopyWorldToWindow(pixels, &area, window, &area, srcCopy);
    ValidRect(&area);
    if (clip) {
        SetClip(clip);
        DisposeRgn(clip);
    }
    if (previous)
        MSetPort(previous);
}

int16_t MakeDirectColorTable(PixMapHandle pixels)
{
    if (!pixels || !*pixels)
        return kErrReported;
    Handle table = MemNewHandle(sizeof(ColorTable), 2);
    if (!table)
        return kErrReported;
    auto* colours = reinterpret_cast<ColorTable*>(*table);
    colours->ctSeed = SInt32((*pixels)->cmpSize) * (*pixels)->cmpCount;
    colours->ctFlags = SInt16(0x8000);
    colours->ctSize = 0;
    (*pixels)->pmTable = table;
    return 0;
}

CTabHandle OffscreenColorTable() { return offscreenColours; }

void SetOffscreenColorTable(CTabHandle colours) { offscreenColours = colours; }

int16_t ClearOffscreenColorTable()
{
    offscreenColours = nullptr;
    return 0;
}

int16_t GetMainDeviceDepth()
{
    if (IsMovieRecording() && MovieDepth() > 0)
        return MovieDepth();
    GDHandle device = GetMainDevice();
    if (!device || !*device || !(*device)->gdPMap || !*(*device)->gdPMap)
        return 0;
    return (*(*device)->gdPMap)->pixelSize;
}

void RenderBandRects(int16_t width, int16_t height, Rect bands[kRenderBands])
{
    const int16_t h = int16_t(height / 4);
    bands[0] = {0, 0, height, width};
    for (int i = 1; i < kRenderBands; i++)
        bands[i] = {int16_t(h * (i - 1)), 0, i == kRenderBands - 1 ? height : int16_t(h * i), width};
}
