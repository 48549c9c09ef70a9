// Writing GIF87a data: one image of up to 8 bits per pixel with a global
// colour table, LZW-compressed, optionally in interlaced row order.  Bytes
// go to a caller's sink; the first failed append sets the error flag.
#pragma once

#include <cstdint>

constexpr int16_t kGIFWriteFailed = -1111;
constexpr int32_t kGIFHashSize = 5003;

struct GIFSink {
    void* context = nullptr;
    // Appends `count` bytes; false when it cannot.
    bool (*append)(void* context, const uint8_t* bytes, int32_t count) = nullptr;
};

// All state of one write.  The tables are large: keep it out of the stack.
struct GIFEncoder {
    GIFSink sink;
    bool error = false;
    // Pixels: one byte each, rows top to bottom.
    const uint8_t* pixels = nullptr;
    int32_t rowLength = 0;
    // Pixel walk.
    int32_t width = 0, height = 0;
    int64_t pixelsLeft = 0;
    int32_t column = 0, row = 0, pass = 0;
    // Compression.
    int32_t initialWidth = 0, codeWidth = 0, largestCode = 0;
    int32_t clearCode = 0, endCode = 0, nextCode = 0;
    bool clearPending = false;
    int32_t hash[kGIFHashSize];
    uint16_t codes[kGIFHashSize];
    uint32_t accumulator = 0;
    int32_t bits = 0;
    uint8_t packet[256];
    int32_t packetLength = 0;
};

void GIFBeginOutput(GIFEncoder* e, const GIFSink& sink);
void GIFSetPixels(GIFEncoder* e, const uint8_t* firstPixel, int32_t rowLength);
// Writes the whole file: kGIFWriteFailed unless 1 <= bits <= 8 and
// `colourCount` is 2^bits, or when the output failed; else 0.  `colours`
// holds red, green, blue per entry.
int16_t GIFWriteImage(GIFEncoder* e, int32_t width, int32_t height, int32_t bits, int32_t background,
                      int32_t colourCount, const uint8_t* colours, bool interlace);
bool GIFOutputError(const GIFEncoder* e);

// Lower steps, open for tests.
void GIFPutByte(GIFEncoder* e, uint8_t byte);
void GIFPutBytes(GIFEncoder* e, const uint8_t* bytes, int32_t count);
void GIFPutWord(GIFEncoder* e, int32_t word);
void GIFInitPixelWalk(GIFEncoder* e, int32_t width, int32_t height);
// The next pixel of the walk (0-255), or -1 at the end.
int32_t GIFNextPixel(GIFEncoder* e, bool interlace);
int32_t GIFGetPixel(const GIFEncoder* e, int32_t x, int32_t y);
int16_t GIFCompress(GIFEncoder* e, int32_t bits, bool interlace);
void GIFOutputCode(GIFEncoder* e, int32_t code);
void GIFClearBlock(GIFEncoder* e);
void GIFClearHash(GIFEncoder* e);
void GIFInitPacket(GIFEncoder* e);
void GIFPacketByte(GIFEncoder* e, uint8_t byte);
