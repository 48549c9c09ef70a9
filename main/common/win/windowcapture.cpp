// The C++ library before the Windows headers; min and max are macros there.
#include <cmath>
#include <tuple>

#include "windowcapture.h"

#include "include/misc.h"
#include "include/windowmgr.h"

#include "appshell.h"
#include "client.h"
#include "clock_interface.h"
#include "dibpictures.h"
#include "engine3d/rendering.h"
#include "moviesettings.h"
#include "movieoutput.h"
#include "offscreen.h"
#include "palettes.h"
#include "plan/movieoverlay.h"
#include "reports.h"
#include "resultcodes.h"

namespace {

struct WindowWorld {
    GWorldPtr world;
    WindowPtr window;
    CGrafPtr savedPort;
    GDHandle savedDevice;
    uint32_t lastRefresh;
};
WindowWorld capture = {};

struct SavedSize {
    int16_t width, height;
};
SavedSize savedSize = {};

constexpr int16_t kOffscreenCategory = 14;
constexpr int16_t kLockFailed = 77;
constexpr int16_t kRenderFailedMessage = 56, kNoPictureMessage = 54;
constexpr GWorldFlags kClipAndDither = 0x50000000;
constexpr int16_t kBlendMode = 64;
constexpr int kRefreshPeriods = 5;
constexpr double kRatioTolerance = 1e-5;

bool MovieOpen() { return CurrentMovieState()->open != 0; }

PixMapHandle WorldPixels() { return capture.world ? GetGWorldPixMapOf(capture.world) : nullptr; }

Rect WorldRect()
{
    PixMapHandle pixels = WorldPixels();
    return pixels && *pixels ? (*pixels)->bounds : Rect{0, 0, 0, 0};
}

Rect FrameOf(WindowPtr window)
{
    Rect frame;
    GetWindowFrameRectOf(window, &frame);
    return frame;
}

// The refresh period in ticks of the report layer's clock.
uint32_t RefreshPeriod()
{
    const auto* clock = static_cast<const CKInterface*>(vnclient::interfaces[vnclient::kCK01]);
    const int32_t perSecond = clock ? clock->CKTicksPerSecond() : ck::kTicksPerSecond;
    return uint32_t(kRefreshPeriods * perSecond);
}

// Copies the world to the window's frame with standard colours.
void CopyToWindow(int16_t mode)
{
    if (LockWindowOffscreen() != 0)
        return;
    const Rect source = WorldRect();
    const Rect frame = FrameOf(capture.window);
    GrafPtr previous = nullptr;
    GetPort(&previous);
    MSetPort(capture.window);
    CopyWorldToWindow(WorldPixels(), &source, capture.window, &frame, mode);
    if (previous)
        MSetPort(previous);
    UnlockWindowOffscreen();
}

void Erase(const Rect* rect, const RGBColor& colour)
{
    RGBBackColor(&colour);
    EraseRect(rect);
}

// Sky and ground of the current view, from the horizon of the projection.
void DrawHorizon(const View3DSettings& settings, const Rect& rect)
{
    int16_t skyCount = 0, groundCount = 0;
    double sky[kMaxHorizonPoints][2], ground[kMaxHorizonPoints][2];
    ComputeHorizon(&skyCount, &groundCount, sky, ground);
    if (skyCount > 0 && groundCount > 0) {
        for (auto [points, count, colour] : {std::tuple{sky, skyCount, &settings.sky},
                                              std::tuple{ground, groundCount, &settings.ground}}) {
            Point screen[kMaxHorizonPoints];
            const int16_t n = count < kMaxHorizonPoints ? count : int16_t(kMaxHorizonPoints);
            for (int16_t i = 0; i < n; ++i)
                WorldToScreenPt(&screen[i], points[i][0], points[i][1]);
            FillPolyWithColor(screen, n, colour);
        }
    } else if (skyCount > 0 || groundCount > 0) {
        Erase(&rect, skyCount > 0 ? settings.sky : settings.ground);
    } else {
        Erase(&rect, ViewLooksUp() ? settings.sky : settings.ground);
    }
}

// The plan's overlay of a movie frame, drawn with the world current.
void DrawOverlay(WindowPtr window, GWorldPtr world)
{
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    SetGWorld(world, nullptr);
    DrawMovieOverlay(window, world);
    SetGWorld(port, device);
}

// The window keeps the picture when it is needed; else it is killed.
void ShowPictureKept(WindowPtr window, PicHandle picture)
{
    if (!(MovieNeedPicture() && SetWindowPicture(window, picture)))
        KillPicture(picture);
}

}  // namespace

GWorldPtr WindowOffscreen() { return capture.world; }

int16_t LockWindowOffscreen()
{
    PixMapHandle pixels = WorldPixels();
    if (capture.world && !(pixels && LockPixels(pixels)))
        return kErrReported;
    return 0;
}

void UnlockWindowOffscreen()
{
    if (PixMapHandle pixels = WorldPixels())
        UnlockPixels(pixels);
}

void SetWindowOffscreenPort()
{
    if (capture.world)
        SetGWorld(capture.world, nullptr);
}

void RestoreWindowPort() { SetGWorld(capture.savedPort, capture.savedDevice); }

int16_t LockAndSetWindowOffscreen()
{
    const int16_t err = LockWindowOffscreen();
    if (err == 0)
        SetWindowOffscreenPort();
    return err;
}

void DisposeWindowOffscreen()
{
    if (capture.world)
        DisposeGWorld(capture.world);
    capture.world = nullptr;
}

void FillPolyWithColor(const Point* points, int16_t count, const RGBColor* colour)
{
    if (!points || count < 1)
        return;
    PolyHandle poly = OpenPoly();
    MMoveTo(points[0].h, points[0].v);
    for (int16_t i = 1; i < count; ++i)
        MLineTo(points[i].h, points[i].v);
    ClosePoly();
    RGBForeColor(colour);
    if (!poly)
        return;
    Pattern black;
    if (!GetQDPattern(&black, 0))
        for (auto& row : black.pat)
            row = 0xFF;
    FillPoly(poly, &black);
    KillPoly(poly);
}

int16_t BeginWindowCapture(WindowPtr window)
{
    if (!window)
        return kErrReported;
    DisposeWindowOffscreen();
    MSetPort(window);
    capture.window = window;
    GetGWorld(&capture.savedPort, &capture.savedDevice);
    Rect frame = FrameOf(window);
    GDHandle device = capture.savedDevice ? capture.savedDevice : GetMainDevice();
    if (device && *device && (*device)->gdPMap && *(*device)->gdPMap && (*(*device)->gdPMap)->pixelSize == 0) {
        Point corners[2] = {{frame.top, frame.left}, {frame.bottom, frame.right}};
        for (Point& p : corners)
            LocalToGlobal(&p);
        frame = {corners[0].v, corners[0].h, corners[1].v, corners[1].h};
    }
    if (frame.right <= frame.left || frame.bottom <= frame.top ||
        NewGWorld(&capture.world, 0, &frame, nullptr, nullptr, 0) != 0 || !capture.world ||
        DrawWindowBackground() != 0) {
        DisposeWindowOffscreen();
        RestoreWindowPort();
        MSetPort(window);
        return kErrReported;
    }
    capture.lastRefresh = OUGetTick();
    return 0;
}

int16_t EndWindowCapture(WindowPtr window, PicHandle* picture)
{
    if (picture)
        *picture = nullptr;
    if (!capture.world)
        return 0;
    if (MovieOpen() && MovieRecordingMode() != 0) {
        const Rect bounds = WorldRect();
        PixMapHandle before = WorldPixels();
        const int16_t components = before && *before ? (*before)->cmpCount : 0;
        UpdateGWorld(&capture.world, MovieDepth(), &bounds, nullptr, nullptr, kClipAndDither);
        if (PixMapHandle after = WorldPixels(); after && *after && components)
            (*after)->cmpCount = components;
    }
    if (LockWindowOffscreen() != 0) {
        OUcgError(kOffscreenCategory, kLockFailed);
        DisposeWindowOffscreen();
        RestoreWindowPort();
        return kErrReported;
    }
    if (MovieOpen())
        DrawOverlay(capture.window, capture.world);
    RestoreWindowPort();
    if (window)
        MSetPort(window);
    const Rect source = WorldRect();
    const Rect frame = FrameOf(capture.window);
    const int16_t mode = !MovieOpen() && IsMovieRecording() && MovieRecordingMode() != 0 ? kBlendMode : int16_t(srcCopy);
    CopyWorldToWindow(WorldPixels(), &source, capture.window, &frame, mode);
    PicHandle made = PixMapToDIBPict(WorldPixels(), MovieFrameHeaderMode());
    if (made && !IsValidPicture(made))
        made = nullptr;
    bool taken = false;
    if (made && MovieOpen())
        taken = MovieAddFrame(made, WorldPixels()) == 0;
    UnlockWindowOffscreen();
    DisposeWindowOffscreen();
    // A caller that takes no picture leaves none behind either.
    if (picture && !taken)
        *picture = made;
    else
        KillPictureIfAny(made);
    return 0;
}

bool RefreshWindowFromOffscreen(bool force)
{
    if (!capture.world || !capture.window)
        return false;
    const uint32_t now = OUGetTick();
    if (!force && now - capture.lastRefresh < RefreshPeriod())
        return false;
    CopyToWindow(srcCopy);
    capture.lastRefresh = now;
    return true;
}

int16_t DrawWindowBackground()
{
    if (!capture.world || LockWindowOffscreen() != 0)
        return kErrReported;
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    SetGWorld(capture.world, nullptr);
    const View3DSettings* settings = Get3DViewSettings();
    const bool thick = settings && (settings->lineOptions & kThickLinesOption);
    PenSize(thick ? 2 : 1, thick ? 2 : 1);
    const Rect rect = WorldRect();
    ClipRect(&rect);
    const RGBColor white = {0xFFFF, 0xFFFF, 0xFFFF};
    Erase(&rect, settings ? settings->windowBackground : white);
    if (settings && settings->backgroundKind > 0) {
        const double width = rect.right - rect.left, height = rect.bottom - rect.top;
        bool done = false;
        if (settings->sizeFromSettings && settings->pictureWidth > 0 && settings->pictureHeight > 0) {
            const double ratio = width / settings->pictureWidth;
            if (std::fabs(ratio - height / settings->pictureHeight) <= kRatioTolerance) {
                const Rect& p = settings->pictureRect;
                Rect scaled = {int16_t(std::lround(p.top * ratio)), int16_t(std::lround(p.left * ratio)),
                               int16_t(std::lround(p.bottom * ratio)), int16_t(std::lround(p.right * ratio))};
                Erase(&rect, settings->ground);
                done = DrawBackgroundPicture(&scaled) >= 0;
            }
        }
        if (!done)
            DrawHorizon(*settings, rect);
    }
    SetGWorld(port, device);
    UnlockWindowOffscreen();
    return 0;
}

int16_t RenderToWindow(WindowPtr window, PixMapHandle pixels, int16_t width, int16_t height)
{
    if (!window || !pixels || width <= 0 || height <= 0)
        return kErrReported;
    const View3DSettings* settings = Get3DViewSettings();
    const Rect area = {0, 0, height, width};
    SaveWindowGWorld(window);
    PixMapHandle work = NewOffscreen(&area, 32, settings ? settings->resolution : 72, nullptr);
    if (!work) {
        OUcgError(kOffscreenCategory, -1);
        RestoreWindowGWorld(window);
        return kErrReported;
    }
    if (MovieOpen())
        DrawOverlay(window, OffscreenWorld());
    PicHandle picture = PixMapToDIBPicture(pixels, &area, MovieFrameHeaderMode());
    DisposeOffscreen(work);
    RestoreWindowGWorld(window);
    ValidRect(&area);
    SetWindowPalette(window);
    ActivateWindowPalette(window, false);
    if (!picture)
        return kErrReported;
    DrawPicture(picture, &area);
    if (IsMovieRecording() && MovieOpen())
        MovieAddFrame(picture, pixels);
    ShowPictureKept(window, picture);
    return 0;
}

int16_t RenderInBands(WindowPtr window, int16_t width, int16_t height, int32_t options)
{
    if (!window || width <= 0 || height <= 0)
        return kErrReported;
    Rect bands[kRenderBands];
    RenderBandRects(width, height, bands);
    const View3DSettings* settings = Get3DViewSettings();
    const int16_t resolution = settings ? settings->resolution : 72;
    const int16_t headerMode = MovieFrameHeaderMode();
    const bool quickTimeFrames = IsMovieRecording() && MovieOpen() && IsQuickTimeMovieKind();
    PicHandle whole = nullptr;
    int16_t err = 0;
    for (int i = 0; i < kRenderBands && err == 0; ++i) {
        const Rect area = {0, 0, int16_t(bands[i].bottom - bands[i].top), width};
        PixMapHandle pixels = NewOffscreen(&area, 0, resolution, nullptr);
        if (!pixels) {
            OUcgError(kOffscreenCategory, -1);
            err = kErrReported;
            break;
        }
        if (FillRenderBand(OffscreenWorld(), int16_t(i), kRenderBands - 1, options) < 0) {
            OUError(kRenderFailedMessage);
            err = kErrReported;
        } else {
            if (i == 0 && MovieOpen())
                DrawOverlay(window, OffscreenWorld());
            // The first pass shows the whole picture at once; the four
            // bands after it build the final one.
            if (i == 1)
                whole = NewDIBPicture32(width, height, headerMode);
            PicHandle picture = i == 0 ? nullptr : whole;
            if (i == 0 || picture)
                PixMapRectToDIBPicture(pixels, &area, &picture, &bands[i], headerMode);
            if (picture && quickTimeFrames)
                MovieAddFrame(picture, pixels);
            if (i == 0) {
                SetWindowPalette(window);
                ActivateWindowPalette(window, false);
                GrafPtr previous = nullptr;
                GetPort(&previous);
                MSetPort(window);
                DrawAndKillPicture(picture, &bands[0]);
                if (previous)
                    MSetPort(previous);
            } else if (!whole) {
                OUError(kNoPictureMessage);
                err = kErrReported;
            }
        }
        DisposeOffscreen(pixels);
    }
    // The window is validated whatever the bands answered: a render that
    // failed is not tried again by the next update event.
    GrafPtr previous = nullptr;
    GetPort(&previous);
    MSetPort(window);
    if (err == 0)
        DrawPicture(whole, &bands[0]);
    ValidRect(&bands[0]);
    if (previous)
        MSetPort(previous);
    if (err == 0) {
        if (IsMovieRecording() && MovieOpen() && !IsQuickTimeMovieKind())
            MovieAddFrame(whole, nullptr);
        ShowPictureKept(window, whole);
        whole = nullptr;
    }
    KillPictureIfAny(whole);
    return err;
}

void SetMovieFrameSize(WindowPtr window, const Rect* rect, bool settings)
{
    const int16_t width = int16_t(rect->right - rect->left), height = int16_t(rect->bottom - rect->top);
    if (settings) {
        View3DSettings* view = Get3DViewSettings();
        if (!view)
            return;
        savedSize = {view->pictureWidth, view->pictureHeight};
        view->pictureWidth = width;
        view->pictureHeight = height;
        return;
    }
    Get3DWindowSize(&savedSize.width, &savedSize.height);
    if (window) {
        Rect size = {0, 0, height, width}, withBars;
        AddScrollBarSpace(&size, &withBars);
        ResizeAppWindow(window, withBars.right, withBars.bottom);
    }
}

void RestoreMovieFrameSize(WindowPtr window, bool settings)
{
    if (settings) {
        if (View3DSettings* view = Get3DViewSettings()) {
            view->pictureWidth = savedSize.width;
            view->pictureHeight = savedSize.height;
        }
    }
    if (window) {
        Rect size = {0, 0, savedSize.height, savedSize.width}, withBars;
        AddScrollBarSpace(&size, &withBars);
        ResizeAppWindow(window, withBars.right, withBars.bottom);
    }
    Set3DWindowSize(savedSize.width, savedSize.height, 0);
}
