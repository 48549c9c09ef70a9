#include "outlinepath.h"

#include <cmath>
#include <cstring>

namespace {

PathBuffer buffer = {nullptr, 0};
// Current point and contour start in exact font units, so that curves
// converted one after the other do not gather rounding errors.
double currentX = 0, currentY = 0, startX = 0, startY = 0;

int16_t Round16(double v)
{
    if (v > 32767)
        return 32767;
    if (v < -32768)
        return -32768;
    return int16_t(std::lround(v));
}

// The handle grows by 32 instructions of the size being added when full.
int16_t Append(int16_t opcode, const PathPoint* points, int count)
{
    if (!buffer.data && BeginPath())
        return 1;
    const int32_t size = int32_t(sizeof opcode + sizeof(PathPoint) * size_t(count));
    const int32_t capacity = MemGetHandleSize(buffer.data);
    if (capacity < 0)
        return 1;
    if (buffer.used + size > capacity &&
        (!MemSetHandleSize(buffer.data, capacity + 32 * size) || MemLastError() != 0))
        return 1;
    char* at = *buffer.data + buffer.used;
    std::memcpy(at, &opcode, sizeof opcode);
    if (count > 0)
        std::memcpy(at + sizeof opcode, points, sizeof(PathPoint) * size_t(count));
    buffer.used += size;
    return 0;
}

}  // namespace

PathBuffer& ThePathBuffer() { return buffer; }

int16_t BeginPath()
{
    constexpr int32_t kInitialSize = 256;
    if (!buffer.data)
        buffer.data = MemNewHandle(kInitialSize);
    buffer.used = 0;
    currentX = currentY = startX = startY = 0;
    return buffer.data ? 0 : 1;
}

void DisposePath()
{
    MemDisposeHandle(&buffer.data);
    buffer.used = 0;
}

int16_t PathMoveTo(PathPoint p) { return Append(kPathMove, &p, 1); }
int16_t PathLineTo(PathPoint p) { return Append(kPathLine, &p, 1); }

int16_t PathQuadTo(PathPoint control, PathPoint end)
{
    const PathPoint points[] = {control, end};
    return Append(kPathQuad, points, 2);
}

int16_t PathCubicTo(PathPoint control1, PathPoint control2, PathPoint end)
{
    const PathPoint points[] = {control1, control2, end};
    return Append(kPathCubic, points, 3);
}

int16_t PathClose() { return Append(kPathClose, nullptr, 0); }
int16_t PathEnd() { return Append(kPathEnd, nullptr, 0); }

int16_t OutlineMoveTo(double x, double y)
{
    currentX = startX = x;
    currentY = startY = y;
    return PathMoveTo({Round16(x), Round16(y)});
}

int16_t OutlineLineTo(double x, double y)
{
    currentX = x;
    currentY = y;
    return PathLineTo({Round16(x), Round16(y)});
}

int16_t OutlineCurveTo(double controlX, double controlY, double endX, double endY)
{
    // The quadratic from P0 over P1 to P2 is the cubic with the control
    // points P0 + 2/3 (P1 - P0) and P2 + 2/3 (P1 - P2).
    const PathPoint c1 = {Round16(currentX + 2.0 / 3.0 * (controlX - currentX)),
                          Round16(currentY + 2.0 / 3.0 * (controlY - currentY))};
    const PathPoint c2 = {Round16(endX + 2.0 / 3.0 * (controlX - endX)),
                          Round16(endY + 2.0 / 3.0 * (controlY - endY))};
    currentX = endX;
    currentY = endY;
    return PathCubicTo(c1, c2, {Round16(endX), Round16(endY)});
}

int16_t OutlineClose()
{
    currentX = startX;
    currentY = startY;
    return PathClose();
}

int16_t OutlineEnd() { return PathEnd(); }
