// These two shell services read the Toolbox's port and rectangle layouts,
// which the shell's Win32-free library (where its pending services live)
// cannot see; they stay here until the shell's window records exist.
// Until then a window's frame is its port rectangle.
#include "appshell.h"

void GetWindowFrameRectOf(WindowPtr window, Rect* frame)
{
    *frame = window ? window->portRect : Rect{0, 0, 0, 0};
}

void AddScrollBarSpace(const Rect* rect, Rect* out)
{
    constexpr int16_t kScrollBar = 15;
    *out = *rect;
    out->right = int16_t(out->right + kScrollBar);
    out->bottom = int16_t(out->bottom + kScrollBar);
}
