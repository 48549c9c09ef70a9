// Services of the application shell that the common library calls: its
// menu commands and its program windows.
#pragma once

#include <cstdint>

#include "include/pictures.h"
#include "include/quickdraw.h"

bool IsCommandEnabled(uint32_t command);
void EnableCommand(bool enable, uint32_t command);

// The window's frame rectangle in its own coordinates.
void GetWindowFrameRectOf(WindowPtr window, Rect* frame);
// The rectangle widened at the right and bottom by the scroll bars.
void AddScrollBarSpace(const Rect* rect, Rect* out);
void ResizeAppWindow(WindowPtr window, int16_t width, int16_t height);
// Keeps the picture as the window's; false when the window does not take
// it (the caller still owns it then).
bool SetWindowPicture(WindowPtr window, PicHandle picture);
