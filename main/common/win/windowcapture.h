// The 3D window's offscreen world: capturing a finished window into a
// picture, the background of the view, the progressive refresh, the banded
// render and the window size while movie frames are made.
#pragma once

#include <cstdint>

#include "include/pictures.h"
#include "include/quickdraw.h"

// The window world (none while no capture runs).
GWorldPtr WindowOffscreen();
// 0, or -1111 when the pixels cannot be locked.
int16_t LockWindowOffscreen();
void UnlockWindowOffscreen();
void SetWindowOffscreenPort();
// Back to the port and device that were current when the world was made.
void RestoreWindowPort();
int16_t LockAndSetWindowOffscreen();
void DisposeWindowOffscreen();

// Fills the polygon of the points with the colour in the current port.
void FillPolyWithColor(const Point* points, int16_t count, const RGBColor* colour);

// Makes the window world for the window's frame and draws the background;
// -1111 when the world cannot be made.
int16_t BeginWindowCapture(WindowPtr window);
// Copies the world to the window and makes the picture of it; the picture
// goes to the caller unless a movie took it as a frame.  0 without a world.
int16_t EndWindowCapture(WindowPtr window, PicHandle* picture);
// Copies the world to the window when forced or when the refresh period
// has passed since the last copy; true when it copied.
bool RefreshWindowFromOffscreen(bool force);
// The view's background in the window world; -1111 without one.
int16_t DrawWindowBackground();

// Shows the rendered pixel map in the window; -1111 when a step fails.
int16_t RenderToWindow(WindowPtr window, PixMapHandle pixels, int16_t width, int16_t height);
// Renders the image in four bands and shows it in the window; the error
// of the first failing step, else 0.
int16_t RenderInBands(WindowPtr window, int16_t width, int16_t height, int32_t options);

void SetMovieFrameSize(WindowPtr window, const Rect* rect, bool settings);
void RestoreMovieFrameSize(WindowPtr window, bool settings);
