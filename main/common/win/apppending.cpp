// The application shell's menus, command table and window records are not
// built yet.  Until they are, no command reports itself enabled, a
// window's frame is its port rectangle, and windows neither resize nor
// keep pictures.
#include "appshell.h"

bool IsCommandEnabled(uint32_t) { return false; }

void EnableCommand(bool, uint32_t) {}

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

void ResizeAppWindow(WindowPtr, int16_t, int16_t) {}

bool SetWindowPicture(WindowPtr, PicHandle) { return false; }
