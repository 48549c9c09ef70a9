// Services of the 3D engine's model, drawing and rendering layers that the
// common library calls: the drawing callbacks of its 2D output, the shared
// patterns, the model palette, the 3D view settings, the horizon, the
// background picture and the banded renderer.
#pragma once

#include <cstdint>

#include "include/pictures.h"
#include "include/quickdraw.h"

// The 2D output of the engine draws through these, in this order, after a
// leading value of 0.
struct DrawCallbacks {
    void (*clip)(const Rect* rect);
    void (*foreColor)(const RGBColor* colour);
    void (*penSize)(int16_t n);
    void (*penPattern)(const Pattern* pattern);
    void (*xorMode)();
    void (*line)(int16_t h1, int16_t v1, int16_t h2, int16_t v2);
    void (*eraseWithColor)(const Rect* rect, const RGBColor* colour);
    void (*fillRect)(const Rect* rect, const Pattern* pattern);
    void (*fillPoly)(PolyHandle poly, const Pattern* pattern);
    PolyHandle (*openPoly)();
    void (*closePoly)();
    void (*killPoly)();
    void (*moveTo)(int16_t h, int16_t v);
    void (*lineTo)(int16_t h, int16_t v);
    void (*unused)();
    void (*fillAndKill)(const Pattern* pattern);
    void (*paintWithPattern)(const Pattern* pattern);
    void (*fillBlack)();
    void (*fillByShade)(int16_t shade);
};
constexpr int kDrawCallbackCount = 19;
static_assert(sizeof(DrawCallbacks) == kDrawCallbackCount * sizeof(void*));

// Stores the callbacks for the engine's 2D output; non-zero when the
// engine cannot take them.
int16_t SetDrawingCallbacks(int32_t leading, const DrawCallbacks* callbacks);

// One of the shared drawing patterns (0 black ... 4 white); false when the
// engine has none.
bool GetQDPattern(Pattern* pattern, int16_t index);

// The model palette record; its first field is the palette or none.
struct ModelPaletteRecord {
    PaletteHandle palette;
};
ModelPaletteRecord* GetModelPaletteRecord();
// Refills the engine's colour list and puts its colours first in the slot.
void AddEngineColorsToPalette(PaletteHandle* slot);

// The 3D view settings that the window capture reads.
enum : int16_t { kThickLinesOption = 4 };
struct View3DSettings {
    int16_t pictureWidth, pictureHeight;
    int16_t resolution;
    int16_t backgroundKind;  // positive: sky and ground or a picture
    int16_t lineOptions;
    bool sizeFromSettings;
    Rect pictureRect;
    RGBColor windowBackground, sky, ground;
};
// The current settings; none until the engine is set up.
View3DSettings* Get3DViewSettings();

// The 3D window size of the projection settings.
void Get3DWindowSize(int16_t* width, int16_t* height);
void Set3DWindowSize(int16_t width, int16_t height, int16_t flags);

// Model point to 16-bit screen coordinates.
void WorldToScreenPt(Point* point, double x, double y);
// The sky and ground polygons (model points) of the current perspective
// view; counts of 0 when there is no horizon.
constexpr int kMaxHorizonPoints = 8;
void ComputeHorizon(int16_t* skyCount, int16_t* groundCount, double skyPoints[][2], double groundPoints[][2]);
bool ViewLooksUp();
// Draws the background picture of the settings into the rectangle;
// negative on failure.
int16_t DrawBackgroundPicture(const Rect* rect);
// Fills the world with band `index` of `count` of the rendered image;
// negative on failure.
int16_t FillRenderBand(GWorldPtr world, int16_t index, int16_t count, int32_t options);
// True when the handle holds at least a picture header; otherwise the
// picture is killed.
bool IsValidPicture(PicHandle picture);
