#include "pixelblock.h"

#include <cstring>
#include <utility>

#include "client.h"
#include "include/quickdraw.h"
#include "pixmaprotate.h"
#include "rendering.h"
#include "win/dibpictures.h"
#include "win/offscreen.h"
#include "win/outputcallbacks.h"

namespace {

constexpr int16_t kNoMemory = -1111;
constexpr double kThreeQuarterTurn = 4.71238898038469;

void HighBytes(const RGBColor& colour, uint8_t out[3])
{
    out[0] = uint8_t(colour.red >> 8);
    out[1] = uint8_t(colour.green >> 8);
    out[2] = uint8_t(colour.blue >> 8);
}

// Worlds kept in a Windows bitmap hold (blue, green, red, 0); the block is
// made of Toolbox pixels (0, red, green, blue).
void WindowsRowsToToolbox(const PixMap& pixels, int32_t rows)
{
    GdiFlush();
    const int32_t rowBytes = pixels.rowBytes & 0x3FFF;
    for (int32_t y = 0; y < rows; ++y) {
        auto* p = reinterpret_cast<uint8_t*>(pixels.baseAddr) + int64_t(y) * rowBytes;
        for (int32_t x = 0; x + 4 <= rowBytes; x += 4) {
            std::swap(p[x], p[x + 3]);
            std::swap(p[x + 1], p[x + 2]);
        }
    }
}

bool Indexed(int16_t size) { return size == 1 || size == 2 || size == 4 || size == 8 || size == 16; }

}  // namespace

void FillImageRecSplit(ImageRec image, const RGBColor* colour1, double a, double b, double c,
                       const RGBColor* colour2, int16_t blend)
{
    if (!image || !*image || !(*image)->baseAddr || !colour1 || !colour2)
        return;
    const PixMap& map = **image;
    const SplitFillTarget target = {reinterpret_cast<uint8_t*>(map.baseAddr), map.rowBytes & 0x3FFF,
                                    map.bounds.bottom - map.bounds.top, map.pixelSize, map.bounds.left};
    const SplitLine line = {a, b, c};
    if (Indexed(map.pixelSize)) {
        SplitFillIndexed(target, line, uint32_t(Color2Index(colour1)), uint32_t(Color2Index(colour2)));
        return;
    }
    uint8_t one[3];
    uint8_t two[3];
    HighBytes(*colour1, one);
    HighBytes(*colour2, two);
    SplitFillDirect(target, line, one, two, blend >= 2);
}

int16_t RotateImageRec270(int16_t* width, int16_t* height, ImageRec source, ImageRec* rotated)
{
    if (!rotated)
        return kNoMemory;
    *rotated = nullptr;
    if (!width || !height || !source || !*source)
        return kNoMemory;
    Fixed x = 0;
    Fixed y = 0;
    BRCalcDestWH(width, height, kThreeQuarterTurn, nullptr, &x, &y);
    const int32_t rowBytes = 4 * int32_t(*width) + 4;
    if (rowBytes > 0x3FFF)
        return kNoMemory;
    ImageRec turned = NewImageRec(*width, *height, int16_t(rowBytes), 72);
    if (!turned)
        return kNoMemory;
    LockImageRec(source);
    LockImageRec(turned);
    BRotPixMap(source, turned, kThreeQuarterTurn, 0, nullptr, x, y);
    UnlockImageRec(turned);
    UnlockImageRec(source);
    *rotated = turned;
    return 0;
}

int16_t FitBoxToAspect(int16_t mode, int16_t* margin, double targetWidth, double targetHeight, Rect* rect)
{
    int16_t unused = 0;
    if (!margin)
        margin = &unused;
    if (!rect) {
        *margin = 0;
        return 0;
    }
    PixBox box = {rect->top, rect->left, rect->bottom, rect->right};
    int16_t kind = FitBox(mode, margin, targetWidth, targetHeight, &box);
    *rect = {box.top, box.left, box.bottom, box.right};
    return kind;
}

Handle PictureToPixelBlock(PicHandle picture, int16_t depth, double targetWidth, double targetHeight,
                           int16_t offscreenFlags, int16_t* width, int16_t* height, uint16_t* flags, bool fit)
{
    if (!picture)
        return nullptr;
    int16_t resolution = 0;
    Rect frame = {};
    GetImageResSize(picture, &resolution, &frame);
    Rect rect = frame;
    int16_t kind = 0;
    int16_t margin = 0;
    if (fit && flags)
        kind = FitBoxToAspect(int16_t((*flags >> 1) & 3), &margin, targetWidth, targetHeight, &rect);
    const int32_t w = rect.right - rect.left;
    const int32_t h = rect.bottom - rect.top;
    const int64_t size = int64_t(w) * h * 4;
    if (w <= 0 || h <= 0 || size > INT32_MAX) {
        KillPicture(picture);
        return nullptr;
    }
    SaveGWorldPort();
    PixMapHandle offscreen = NewOffscreen(&rect, depth, offscreenFlags, nullptr);
    // The block is made of 32-bit pixels; other depths are refused.
    if (offscreen && (*offscreen)->pixelSize != 32) {
        DisposeOffscreen(offscreen);
        offscreen = nullptr;
    }
    if (!offscreen) {
        RestoreGWorldPort();
        KillPicture(picture);
        return nullptr;
    }
    Handle block = MemNewHandle(int32_t(size));
    if (!block) {
        DisposeOffscreen(offscreen);
        RestoreGWorldPort();
        KillPicture(picture);
        return nullptr;
    }
    SetOffscreenPort();
    RGBColor background = {0xFFFF, 0xFFFF, 0xFFFF};
    if (const View3DSettings* settings = Get3DViewSettings())
        background = settings->windowBackground;
    // The world's own coordinates start at its bounds, not at the fitted
    // rectangle: the frame keeps its place inside the rectangle.
    const Rect world = (*offscreen)->bounds;
    MOffsetRect(&frame, int16_t(world.left - rect.left), int16_t(world.top - rect.top));
    EraseRectRGB(&world, &background);
    DrawAndKillPicture(picture, &frame);
    RestoreGWorldPort();

    MemHandleOp(block, 1);
    const PixMap& pixels = **offscreen;
    if (pixels.bmBitmap)
        WindowsRowsToToolbox(pixels, h);
    uint16_t noFlags = 0;
    CopyPixelsWithMask(reinterpret_cast<uint8_t*>(*block), reinterpret_cast<const uint8_t*>(pixels.baseAddr), 4 * w,
                       pixels.rowBytes & 0x3FFF, w, h, kind, margin, flags ? flags : &noFlags);
    DisposeOffscreen(offscreen);
    MemHandleOp(block, 3);
    if (width)
        *width = int16_t(w);
    if (height)
        *height = int16_t(h);
    return block;
}
