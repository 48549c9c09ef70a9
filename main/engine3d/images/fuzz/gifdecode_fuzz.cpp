#include "gifdecode.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Memory {
    const uint8_t* data;
    size_t size, at;
};

int16_t ReadMemory(void* context, int32_t count, uint8_t* to)
{
    auto* m = static_cast<Memory*>(context);
    if (size_t(count) > m->size - m->at)
        return -39;
    std::memcpy(to, m->data + m->at, size_t(count));
    m->at += size_t(count);
    return 0;
}

// Screens are kept small here so that runs stay fast; the reader's own
// limits are checked by the tests.
constexpr int64_t kMaxPixels = 1 << 20;

struct Canvas : GIFCanvas {
    std::vector<uint8_t> buffer;
};

bool Create(GIFCanvas* c, int32_t width, int32_t height, const GIFColor16&)
{
    if (int64_t(width) * height > kMaxPixels)
        return false;
    auto* self = static_cast<Canvas*>(c);
    self->width = width, self->height = height, self->rowBytes = 4 * width + 4;
    // Exactly the rows of the picture: any write past them is caught.
    self->buffer.assign(size_t(self->rowBytes) * size_t(height), 0);
    self->pixels = self->buffer.data();
    return true;
}

}  // namespace

// Whatever the input, the reader stays inside its buffers, and every pixel
// it draws keeps its pad byte 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Memory m{data, size, 0};
    GIFSource source{&m, ReadMemory};
    Canvas canvas;
    canvas.create = Create;
    if (GIFDecodePicture(&source, &canvas, 1 << 22) == 0) {
        for (size_t i = 0; i < canvas.buffer.size(); i += 4)
            if (canvas.buffer[i])
                std::abort();
    }
    return 0;
}
