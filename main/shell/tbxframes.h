// Content rectangles of the shell's windows: the 15-pixel scroll bars at
// the right and bottom of the model, 3D, picture and list windows.
#pragma once

#include <cstdint>

#include "include/quickdraw.h"

constexpr int16_t kScrollBarSize = 15;

// The rectangle widened (Add) or narrowed (Remove) at the right and bottom
// by the scroll bars.
void AddScrollBarSpace(const Rect* rect, Rect* out);
void RemoveScrollBarSpace(const Rect* rect, Rect* out);
// True for the window kinds that carry scroll bars.
bool KindHasScrollBars(int16_t kind);
// The content rectangle of a window of the kind in its own coordinates:
// the port rectangle, without the scroll bars for kinds that have them;
// empty for kind 0 or no window.
void GetWindowFrameRect(WindowPtr window, int16_t kind, Rect* frame);
// The same for the window's registered kind.
void GetWindowFrameRectOf(WindowPtr window, Rect* frame);
