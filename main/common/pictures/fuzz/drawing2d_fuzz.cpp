// 2D drawing streams from library-part files: the player must stay inside
// the bytes given whatever the lengths, counts and offsets say.
#include <cstddef>
#include <cstdint>

#include "drawing2d.h"

namespace {

int32_t Quiet(const DrawCallArgs*, double, double, int32_t) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Drawing2DCallbacks calls = {};
    TMIdentity(&calls.matrix);
    calls.hotspot = Quiet;
    calls.line = [](const DrawCallArgs*, double, double, double, double, int32_t) { return 0; };
    calls.picture = [](const DrawCallArgs*, const DrawPictureData* p) { return p->dataSize > 0 ? int32_t(p->data[0] & 0) : 0; };
    calls.arc = [](const DrawCallArgs*, double, double, double, int32_t) { return 0; };
    calls.fullArc = [](const DrawCallArgs*, double, int32_t) { return 0; };
    calls.spline = [](const DrawCallArgs*, const DrawSplineData* s) {
        return int32_t(s->points[s->count - 1].x != s->points[s->count - 1].x);
    };
    calls.polygon = [](const DrawCallArgs*, const DrawFillData* f) { return int32_t(f->flags[f->count - 1] == 0); };
    calls.textLine = [](const DrawCallArgs*, const char* text, int32_t length, double) {
        return length > 0 ? int32_t(text[length - 1] & 0) : 0;
    };
    Play2DDrawingBytes(data, size, (size & 1) != 0, &calls);
    return 0;
}
