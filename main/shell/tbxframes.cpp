#include "tbxframes.h"

#include "windowregistry.h"

void AddScrollBarSpace(const Rect* rect, Rect* out)
{
    *out = *rect;
    out->right = int16_t(out->right + kScrollBarSize);
    out->bottom = int16_t(out->bottom + kScrollBarSize);
}

void RemoveScrollBarSpace(const Rect* rect, Rect* out)
{
    *out = *rect;
    out->right = int16_t(out->right - kScrollBarSize);
    out->bottom = int16_t(out->bottom - kScrollBarSize);
}

bool KindHasScrollBars(int16_t kind)
{
    return (kind >= 20 && kind <= 33) || kind == 40 || kind == 41 || kind == 43 || (kind >= 45 && kind <= 55) ||
           kind == 57 || kind == 58;
}

void GetWindowFrameRect(WindowPtr window, int16_t kind, Rect* frame)
{
    if (!window || kind == 0) {
        *frame = Rect{0, 0, 0, 0};
        return;
    }
    if (KindHasScrollBars(kind))
        RemoveScrollBarSpace(&window->portRect, frame);
    else
        *frame = window->portRect;
}

void GetWindowFrameRectOf(WindowPtr window, Rect* frame)
{
    GetWindowFrameRect(window, window ? GetWindowKind(window, nullptr) : 0, frame);
}
