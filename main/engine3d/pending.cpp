// Services of the 3D engine that other subsystems already call; each
// answers the way the service reports failure until the engine is built.
#include "images.h"
#include "longops.h"
#include "rendering.h"

#include "client.h"

namespace {
constexpr int16_t kNotAvailable = -1111;
}

void TTBegLong(int16_t) {}

void TTEndLong(int16_t) {}

int16_t SetDrawingCallbacks(int32_t, const DrawCallbacks*) { return kNotAvailable; }

bool GetQDPattern(Pattern*, int16_t) { return false; }

ModelPaletteRecord* GetModelPaletteRecord() { return nullptr; }

void AddEngineColorsToPalette(PaletteHandle*) {}

View3DSettings* Get3DViewSettings() { return nullptr; }

void Get3DWindowSize(int16_t* width, int16_t* height)
{
    if (width)
        *width = 0;
    if (height)
        *height = 0;
}

void Set3DWindowSize(int16_t, int16_t, int16_t) {}

void WorldToScreenPt(Point* point, double, double)
{
    if (point)
        *point = {0, 0};
}

void ComputeHorizon(int16_t* skyCount, int16_t* groundCount, double[][2], double[][2])
{
    *skyCount = 0;
    *groundCount = 0;
}

bool ViewLooksUp() { return false; }

int16_t DrawBackgroundPicture(const Rect*) { return kNotAvailable; }

int16_t FillRenderBand(GWorldPtr, int16_t, int16_t, int32_t) { return kNotAvailable; }

// Needs no model: a picture is valid when it holds at least its header.
bool IsValidPicture(PicHandle picture)
{
    constexpr int32_t kPictureHeaderSize = 24;
    if (picture && *picture && MemGetHandleSize(reinterpret_cast<Handle>(picture)) >= kPictureHeaderSize)
        return true;
    if (picture)
        KillPicture(picture);
    return false;
}
