#include "gifencode.h"

#include <algorithm>

namespace {

constexpr int32_t kMaxCodeWidth = 12;
constexpr int32_t kTableLimit = 1 << kMaxCodeWidth;  // 4096 codes
constexpr int32_t kPacketSize = 254;
// Doublings that take the hash size to 65536 or more, subtracted from 8.
constexpr int32_t kHashShift = 4;
constexpr uint32_t kMasks[17] = {0x0000, 0x0001, 0x0003, 0x0007, 0x000F, 0x001F, 0x003F, 0x007F, 0x00FF,
                                 0x01FF, 0x03FF, 0x07FF, 0x0FFF, 0x1FFF, 0x3FFF, 0x7FFF, 0xFFFF};

struct Pass {
    int32_t first, step;
};
constexpr Pass kPasses[4] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

int32_t LargestCode(int32_t width) { return (1 << width) - 1; }

void FlushPacket(GIFEncoder* e)
{
    if (e->packetLength > 0) {
        GIFPutByte(e, uint8_t(e->packetLength));
        GIFPutBytes(e, e->packet, e->packetLength);
    }
    GIFInitPacket(e);
}

}  // namespace

void GIFBeginOutput(GIFEncoder* e, const GIFSink& sink)
{
    e->sink = sink;
    e->error = false;
}

bool GIFOutputError(const GIFEncoder* e) { return e->error; }

void GIFSetPixels(GIFEncoder* e, const uint8_t* firstPixel, int32_t rowLength)
{
    e->pixels = firstPixel;
    e->rowLength = rowLength;
}

void GIFPutBytes(GIFEncoder* e, const uint8_t* bytes, int32_t count)
{
    if (e->error || count <= 0)
        return;
    if (!e->sink.append || !e->sink.append(e->sink.context, bytes, count))
        e->error = true;
}

void GIFPutByte(GIFEncoder* e, uint8_t byte) { GIFPutBytes(e, &byte, 1); }

void GIFPutWord(GIFEncoder* e, int32_t word)
{
    uint8_t b[2] = {uint8_t(word & 0xFF), uint8_t((word >> 8) & 0xFF)};
    GIFPutBytes(e, b, 2);
}

int16_t GIFWriteImage(GIFEncoder* e, int32_t width, int32_t height, int32_t bits, int32_t background,
                      int32_t colourCount, const uint8_t* colours, bool interlace)
{
    if (bits < 1 || bits > 8 || colourCount != (1 << bits) || !colours || !e->pixels || width < 1 ||
        height < 1 || width > 65535 || height > 65535 || e->rowLength < width)
        return kGIFWriteFailed;
    GIFPutBytes(e, reinterpret_cast<const uint8_t*>("GIF87a"), 6);
    GIFPutWord(e, width);
    GIFPutWord(e, height);
    GIFPutByte(e, uint8_t(0x80 | ((bits - 1) << 5) | (bits - 1)));
    GIFPutByte(e, uint8_t(background));
    GIFPutByte(e, 0);
    GIFPutBytes(e, colours, 3 * colourCount);
    GIFPutByte(e, 0x2C);
    GIFPutWord(e, 0);
    GIFPutWord(e, 0);
    GIFPutWord(e, width);
    GIFPutWord(e, height);
    GIFPutByte(e, interlace ? 0x40 : 0);
    GIFPutByte(e, uint8_t(std::max(bits, 2)));
    GIFInitPixelWalk(e, width, height);
    GIFCompress(e, bits, interlace);
    GIFPutByte(e, 0);
    GIFPutByte(e, 0x3B);
    return e->error ? kGIFWriteFailed : 0;
}

void GIFInitPixelWalk(GIFEncoder* e, int32_t width, int32_t height)
{
    e->width = width;
    e->height = height;
    e->pixelsLeft = int64_t(width) * height;
    e->column = 0;
    e->row = 0;
    e->pass = 0;
}

int32_t GIFGetPixel(const GIFEncoder* e, int32_t x, int32_t y)
{
    return e->pixels[int64_t(y) * e->rowLength + x];
}

int32_t GIFNextPixel(GIFEncoder* e, bool interlace)
{
    if (e->pixelsLeft <= 0)
        return -1;
    e->pixelsLeft--;
    int32_t pixel = GIFGetPixel(e, e->column, e->row);
    if (++e->column < e->width)
        return pixel;
    e->column = 0;
    if (!interlace) {
        e->row++;
        return pixel;
    }
    e->row += kPasses[e->pass].step;
    // Passes whose first row lies below the picture hold no row.
    while (e->row >= e->height && e->pass < 3)
        e->row = kPasses[++e->pass].first;
    return pixel;
}

void GIFClearHash(GIFEncoder* e) { std::fill(e->hash, e->hash + kGIFHashSize, -1); }

void GIFInitPacket(GIFEncoder* e) { e->packetLength = 0; }

void GIFPacketByte(GIFEncoder* e, uint8_t byte)
{
    e->packet[e->packetLength++] = byte;
    if (e->packetLength >= kPacketSize)
        FlushPacket(e);
}

void GIFClearBlock(GIFEncoder* e)
{
    GIFClearHash(e);
    e->nextCode = e->clearCode + 2;
    e->clearPending = true;
    GIFOutputCode(e, e->clearCode);
}

int16_t GIFCompress(GIFEncoder* e, int32_t bits, bool interlace)
{
    int32_t m = std::max(bits, 2);
    e->initialWidth = m + 1;
    e->codeWidth = e->initialWidth;
    e->largestCode = LargestCode(e->codeWidth);
    e->clearCode = 1 << m;
    e->endCode = e->clearCode + 1;
    e->nextCode = e->clearCode + 2;
    e->clearPending = false;
    e->accumulator = 0;
    e->bits = 0;
    GIFClearHash(e);
    GIFInitPacket(e);
    GIFOutputCode(e, e->clearCode);
    int32_t string = GIFNextPixel(e, interlace);
    if (string < 0)
        return kGIFWriteFailed;
    for (int32_t c; (c = GIFNextPixel(e, interlace)) >= 0;) {
        int32_t key = (c << kMaxCodeWidth) + string;
        int32_t slot = (c << kHashShift) ^ string;
        bool found = e->hash[slot] == key;
        if (!found && e->hash[slot] >= 0) {
            int32_t step = slot == 0 ? 1 : kGIFHashSize - slot;
            do {
                slot -= step;
                if (slot < 0)
                    slot += kGIFHashSize;
                found = e->hash[slot] == key;
            } while (!found && e->hash[slot] > 0);
        }
        if (found) {
            string = e->codes[slot];
        } else {
            GIFOutputCode(e, string);
            string = c;
            if (e->nextCode < kTableLimit) {
                e->codes[slot] = uint16_t(e->nextCode++);
                e->hash[slot] = key;
            } else {
                GIFClearBlock(e);
            }
        }
        if (e->error)
            return kGIFWriteFailed;
    }
    GIFOutputCode(e, string);
    GIFOutputCode(e, e->endCode);
    return e->error ? kGIFWriteFailed : 0;
}

void GIFOutputCode(GIFEncoder* e, int32_t code)
{
    e->accumulator &= kMasks[e->bits];
    e->accumulator |= uint32_t(code) << e->bits;
    e->bits += e->codeWidth;
    while (e->bits >= 8) {
        GIFPacketByte(e, uint8_t(e->accumulator & 0xFF));
        e->accumulator >>= 8;
        e->bits -= 8;
    }
    if (e->nextCode > e->largestCode || e->clearPending) {
        if (e->clearPending) {
            e->codeWidth = e->initialWidth;
            e->largestCode = LargestCode(e->codeWidth);
            e->clearPending = false;
        } else {
            e->codeWidth++;
            e->largestCode = e->codeWidth == kMaxCodeWidth ? kTableLimit : LargestCode(e->codeWidth);
        }
    }
    if (code == e->endCode) {
        while (e->bits > 0) {
            GIFPacketByte(e, uint8_t(e->accumulator & 0xFF));
            e->accumulator >>= 8;
            e->bits -= 8;
        }
        e->accumulator = 0;
        e->bits = 0;
        FlushPacket(e);
    }
}
