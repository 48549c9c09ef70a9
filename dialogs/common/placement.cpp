#include "placement.h"

#include <algorithm>

namespace dk {

namespace {

// Rectangles read back from the registry may hold any numbers: the
// arithmetic runs in 64 bits and the result is saturated.
int32_t Saturate(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

Box CentredBox(const Box& area, int32_t width, int32_t height)
{
    int64_t left = area.left + (int64_t(area.right) - area.left - width) / 2;
    int64_t top = area.top + (int64_t(area.bottom) - area.top - height) / 3;
    return {Saturate(left), Saturate(top), Saturate(left + width), Saturate(top + height)};
}

bool PullIntoArea(Box& box, const Box& area, bool sideTitle)
{
    int64_t w = int64_t(box.right) - box.left, h = int64_t(box.bottom) - box.top;
    int64_t mx = std::min<int64_t>(w / 2, 120), my = std::min<int64_t>(h / 2, 90);
    int64_t left = box.left, top = box.top;
    if (sideTitle) {
        if (left > area.right - mx)
            left = area.right - w;
        if (left < area.left)
            left = area.left;
        if (top > area.bottom - my)
            top = area.bottom - h;
        if (box.bottom < area.top + my)
            top = area.top;
    } else {
        if (left > area.right - mx)
            left = area.right - w;
        if (box.right < area.left + mx)
            left = area.left;
        if (top > area.bottom - my)
            top = area.bottom - h;
        if (top < area.top)
            top = area.top;
    }
    bool moved = left != box.left || top != box.top;
    box = {Saturate(left), Saturate(top), Saturate(left + w), Saturate(top + h)};
    return moved;
}

int16_t LayerFromProcID(int16_t procID)
{
    int definition = procID / 16, variation = procID % 16;
    if (procID >= 0 && definition == 0 && (variation == 1 || variation == 5 || variation == 6))
        return kModalLayer;
    if (definition == 65)
        return kModalLayer;
    if (definition == 66 || definition == 67 || definition == 124)
        return kFloatingLayer;
    return kDocumentLayer;
}

int16_t AllocateDialogId(int16_t layoutId, const std::function<bool(int16_t)>& used)
{
    if (layoutId < 0)
        return 0;
    if (layoutId > 0 && !used(layoutId))
        return layoutId;
    for (int id = -1; id >= -32767; --id)
        if (!used(int16_t(id)))
            return int16_t(id);
    return 0;
}

}  // namespace dk
