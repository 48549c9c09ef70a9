#include "packbits.h"

#include <cstring>

namespace {

constexpr int32_t kLongestRun = 128;
constexpr int32_t kLongestLiteral = 127;

// Writes 16- and 32-bit values in the machine's byte order.
class Writer {
public:
    explicit Writer(uint8_t* out) : out_(out) {}
    void Word(uint16_t value) { Put(&value, 2); }
    void Long(uint32_t value) { Put(&value, 4); }
    void Box(int16_t width, int16_t height)
    {
        Word(0);
        Word(0);
        Word(uint16_t(height));
        Word(uint16_t(width));
    }
    int32_t Written() const { return written_; }

private:
    void Put(const void* value, int32_t size)
    {
        std::memcpy(out_ + written_, value, size_t(size));
        written_ += size;
    }
    uint8_t* out_;
    int32_t written_ = 0;
};

}  // namespace

int32_t PackBitsRow(int32_t count, const uint8_t* source, uint8_t* destination)
{
    int32_t in = 0;
    int32_t out = 0;
    int32_t literalStart = -1;  // where the open literal run began
    auto closeLiteral = [&](int32_t end) {
        while (literalStart >= 0 && literalStart < end) {
            int32_t n = end - literalStart < kLongestLiteral ? end - literalStart : kLongestLiteral;
            destination[out++] = uint8_t(n - 1);
            std::memcpy(destination + out, source + literalStart, size_t(n));
            out += n;
            literalStart += n;
        }
        literalStart = -1;
    };
    while (in < count) {
        int32_t run = 1;
        while (in + run < count && run < kLongestRun && source[in + run] == source[in])
            ++run;
        if (run >= 2) {
            closeLiteral(in);
            destination[out++] = uint8_t(int8_t(1 - run));
            destination[out++] = source[in];
        } else if (literalStart < 0) {
            literalStart = in;
        }
        in += run;
    }
    closeLiteral(count);
    return out;
}

int32_t PackDirectRow(const uint8_t* pixels, int32_t width, uint8_t* plane, uint8_t* packed)
{
    int32_t written = 0;
    for (int channel = 0; channel < 4; ++channel) {
        for (int32_t x = 0; x < width; ++x)
            plane[x] = pixels[4 * x + channel];
        written += PackBitsRow(width, plane, packed + written);
    }
    return written;
}

void WriteDirectPictHeader(uint8_t* out, int16_t width, int16_t height)
{
    constexpr uint32_t kResolution72 = 0x00480000;
    Writer w(out);
    w.Word(0);  // the size, known at the end
    w.Box(width, height);
    w.Word(0x0011);
    w.Word(0x02FF);
    w.Word(0x0C00);
    w.Word(uint16_t(-2));
    w.Word(0);
    w.Long(kResolution72);
    w.Long(kResolution72);
    w.Box(width, height);
    w.Long(0);
    w.Word(0x001E);
    w.Word(0x0001);
    w.Word(10);
    w.Box(width, height);
    w.Word(0x009A);
    w.Long(0x000000FF);
    w.Word(uint16_t(0x8000 | (4 * width)));
    w.Box(width, height);
    w.Word(0);   // version
    w.Word(4);   // pack type: planes packed apart
    w.Long(0);   // pack size
    w.Long(kResolution72);
    w.Long(kResolution72);
    w.Word(16);  // direct RGB
    w.Word(32);
    w.Word(4);
    w.Word(8);
    w.Long(0);   // plane bytes
    w.Long(0x003336E4);
    w.Long(0);
    w.Box(width, height);
    w.Box(width, height);
    w.Word(0x0040);
}

int32_t DirectPictCountBytes(int16_t width)
{
    constexpr int32_t kShortRowLimit = 250;
    return 4 * int32_t(width) > kShortRowLimit ? 2 : 1;
}
