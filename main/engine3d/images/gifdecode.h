// Decoding of GIF pictures (both versions) into a 32-bit pixel buffer whose
// pixels are (0, red, green, blue), rows top to bottom.  Bytes come from a
// caller's reader; the caller makes the pixel buffer once the logical
// screen is known.  Transparency and disposal are not applied: later images
// are drawn over earlier ones.
#pragma once

#include <cstdint>

constexpr int16_t kGIFFailed = -1111;
// Pixel rows hold 4 x width + 4 bytes, and a row length must stay below
// 16384 bytes.
constexpr int32_t kGIFMaxScreenWidth = 4094;
constexpr int32_t kGIFMaxScreenHeight = 32767;
constexpr int32_t kGIFTableSize = 4096;

// The byte source of one read: `read` fills `count` bytes or answers
// non-zero.  The first failure is sticky: later reads fail without reading.
struct GIFSource {
    void* context = nullptr;
    int16_t (*read)(void* context, int32_t count, uint8_t* destination) = nullptr;
    int16_t error = 0;
};

// 16-bit colour components (0 to 65535).
struct GIFColor16 {
    uint16_t red, green, blue;
};

// Where the pixels go.  `create` makes a buffer of width x height pixels
// filled with `background` and sets `pixels` and `rowBytes`; false when it
// cannot.
struct GIFCanvas {
    void* context = nullptr;
    bool (*create)(GIFCanvas* canvas, int32_t width, int32_t height, const GIFColor16& background) = nullptr;
    uint8_t* pixels = nullptr;
    int32_t rowBytes = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The largest colour-index buffer one image may need, in bytes: larger
// images are refused before allocation.
constexpr int64_t kGIFMaxIndexBytes = INT32_MAX;

// Reads the whole picture: 0, or kGIFFailed (bad signature, missing data,
// no colour table, sizes out of range, failed allocation).
int16_t GIFDecodePicture(GIFSource* source, GIFCanvas* canvas, int64_t maxIndexBytes = kGIFMaxIndexBytes);

// The header alone.
struct GIFScreen {
    uint16_t width, height;
    uint8_t flags;
    int8_t background;
};
// Reads the 6-byte signature and the 7-byte screen descriptor: 0, -1 when
// the signature is not "GIF", else the reader's error.
int16_t GIFReadScreen(GIFSource* source, GIFScreen* screen);

// Lower steps, open for tests.
int16_t GIFReadBytes(GIFSource* source, int32_t count, uint8_t* destination);
uint16_t GIFGetWord(const uint8_t bytes[2]);

struct GIFStringEntry {
    int16_t link;  // prefix entry, -1 for a root
    uint8_t first, last;
};

// LZW decoder state of one image.
struct GIFDecoder {
    GIFStringEntry table[kGIFTableSize];
    int32_t codeSize = 0;  // minimum code size
    int32_t clearCode = 0, endCode = 0;
    int32_t width = 0;  // current code width
    uint32_t mask = 0;
    int32_t next = 0;
    int32_t previous = -1;
    uint8_t* output = nullptr;
    int64_t outputSize = 0;
    int64_t position = 0;
};

// Decodes the image data (minimum code size, sub-blocks) into `indexes`,
// which holds width x (height + 1) bytes.
int16_t GIFDecodeLZW(GIFSource* source, uint8_t* indexes, int32_t width, int32_t height);
void GIFLZWCode(GIFDecoder* decoder, int32_t code);
void GIFEmitString(GIFDecoder* decoder, int32_t entry);
// Puts the stored rows of an interlaced image into image order.
int16_t GIFDeinterlace(uint8_t** indexes, int32_t width, int32_t height);
// Draws an image at (left, top) of the canvas, clipped to it; indexes not
// below `entries` take colour 0.
int16_t GIFIndexesToPixMap(const uint8_t* indexes, const uint8_t* colours, int32_t entries, int32_t width,
                           int32_t height, int32_t left, int32_t top, GIFCanvas* canvas);
