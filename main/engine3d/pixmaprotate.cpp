#include "pixmaprotate.h"

#include "rotate.h"

namespace {

PixelPlane PlaneOf(const PixMap& map)
{
    return {reinterpret_cast<uint8_t*>(map.baseAddr), map.rowBytes & 0x3FFF, map.bounds.top,    map.bounds.left,
            map.bounds.bottom,                        map.bounds.right,       map.pixelSize};
}

PixBox BoxOf(const Rect& rect) { return {rect.top, rect.left, rect.bottom, rect.right}; }

}  // namespace

void BRotPixMap(PixMapHandle source, PixMapHandle destination, double angle, int16_t mirror, const Rect* sourceRect,
                Fixed x, Fixed y)
{
    if (!source || !*source || !destination || !*destination)
        return;
    const PixMap& from = **source;
    RotatePixels(PlaneOf(from), PlaneOf(**destination), angle, mirror != 0,
                 BoxOf(sourceRect ? *sourceRect : from.bounds), x, y);
}

void BRCalcDestWH(int16_t* width, int16_t* height, double angle, const Rect* sourceRect, Fixed* x, Fixed* y)
{
    if (!width || !height)
        return;
    PixBox box = {};
    if (sourceRect)
        box = BoxOf(*sourceRect);
    CalcRotatedSize(width, height, angle, sourceRect ? &box : nullptr, x, y);
}
