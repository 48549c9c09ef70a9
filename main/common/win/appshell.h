// Services of the application shell that the common library calls; the
// menu and window services are the shell's own (shell/appservices.h).
#pragma once

#include "include/quickdraw.h"
#include "shell/appservices.h"

// The window's frame rectangle in its own coordinates.
void GetWindowFrameRectOf(WindowPtr window, Rect* frame);
// The rectangle widened at the right and bottom by the scroll bars.
void AddScrollBarSpace(const Rect* rect, Rect* out);
