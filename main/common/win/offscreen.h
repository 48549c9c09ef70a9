// The program's work offscreen world, the saved port and world pairs
// around offscreen drawing, copies from worlds to windows with standard
// colours, and the band rectangles of the banded render.
#pragma once

#include <cstdint>

#include "include/pictures.h"
#include "include/quickdraw.h"

void SaveGWorldPort();
void RestoreGWorldPort();
void SaveWindowGWorld(WindowPtr window);
void RestoreWindowGWorld(WindowPtr window);

// Makes the work world (depth 0: the default depth) at `resolution` dots
// per inch and locks its pixels; null when a step fails.
PixMapHandle NewOffscreen(const Rect* rect, int16_t depth, int16_t resolution, CTabHandle colours);
void SetOffscreenPort();
// The work world (none when no work offscreen exists).
GWorldPtr OffscreenWorld();
void DisposeOffscreenWorld();
void DisposeOffscreen(PixMapHandle pixels);
PixMapHandle GetGWorldPixMapOf(GWorldPtr world);

void KillPictureIfAny(PicHandle picture);
// Draws the picture into `rect` of a 72-dpi work world erased with the
// colour and gives that image as a bitmap picture scaled to width x height
// pixels (the picture keeps its transfer mode); the picture stays the
// caller's. Null when a step fails.
PicHandle PictureToDIBPictureVia72DPI(PicHandle picture, const Rect* rect, const RGBColor* background, int16_t width,
                                      int16_t height);
void DrawAndKillPicture(PicHandle picture, const Rect* rect);

// CopyBits with black foreground and white background, the current
// colours kept.
void CopyBitsStdColors(const BitMap* source, const BitMap* destination, const Rect* sourceRect,
                       const Rect* destinationRect, int16_t mode, RgnHandle mask);
void CopyWorldToWindow(PixMapHandle pixels, const Rect* sourceRect, WindowPtr window, const Rect* destinationRect,
                       int16_t mode);
void CopyOffscreenToWindow(WindowPtr window, PixMapHandle pixels, int16_t width, int16_t height);

// A 16-byte direct colour table for the pixel map; -1111 without memory.
int16_t MakeDirectColorTable(PixMapHandle pixels);
// The colour table that new worlds get; cleared by ClearOffscreenColorTable.
CTabHandle OffscreenColorTable();
void SetOffscreenColorTable(CTabHandle colours);
int16_t ClearOffscreenColorTable();

// The movie depth while recording with a positive depth, else the main
// device's depth.
int16_t GetMainDeviceDepth();

// The whole picture and its four horizontal bands; the last band takes
// what the division leaves.
constexpr int kRenderBands = 5;
void RenderBandRects(int16_t width, int16_t height, Rect bands[kRenderBands]);
