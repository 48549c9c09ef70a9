#pragma once

// The stored layouts of pictures and packed device-independent bitmaps,
// read from bytes that come from files, the clipboard and library parts.
// Every reader checks counts, offsets and sizes against the bytes it is
// given (in 64-bit arithmetic) and reports damage instead of reading past.

#include <cstddef>
#include <cstdint>

namespace picfmt {

// The 24-byte picture header (machine byte order).
struct PictureHeader {
    uint32_t unused;
    int16_t frameTop, frameLeft, frameBottom, frameRight;
    uint32_t metafileToken;  // non-zero: a metafile is referenced (kept beside the handle)
    int16_t transferMode;
    int16_t kind;
    int32_t bitsOffset;
};
static_assert(sizeof(PictureHeader) == 24);
static_assert(offsetof(PictureHeader, frameTop) == 4);
static_assert(offsetof(PictureHeader, metafileToken) == 12);
static_assert(offsetof(PictureHeader, transferMode) == 16);
static_assert(offsetof(PictureHeader, kind) == 18);
static_assert(offsetof(PictureHeader, bitsOffset) == 20);

enum PictureKind : int16_t { kBitmapPicture = 0, kMetafilePicture = 1, kMetafileWithComments = 2 };
enum TransferMode : int16_t { kModeCopy = 0, kModeTransparent = 36, kModeDither = 64 };

// The packed-DIB header (40 bytes), as stored.
struct DibHeader {
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;
    uint32_t clrImportant;
};
static_assert(sizeof(DibHeader) == 40);
static_assert(offsetof(DibHeader, compression) == 16);
static_assert(offsetof(DibHeader, clrUsed) == 32);

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// What a DIB header says about its layout.
struct DibInfo {
    uint32_t colours = 0;
    int16_t boundsRight = 0, boundsBottom = 0;  // width and height as signed 16-bit values
    int32_t rowBytes = 0;
    int32_t headerSize = 0;  // header, colour table and bit-field masks
    int32_t imageSize = 0;
    int32_t gridSize = 0;    // rowBytes x |height|
    int bits = 0;            // planes x bit count
};

// The header's layout; false when the header is not usable: a size other
// than 40, an unknown compression, a depth other than 1, 4, 8, 16, 24 or
// 32, a compression that does not fit the depth, a zero width or height,
// sizes beyond 32 bits, or run-length data without its size.
bool GetDibInfo(const DibHeader& header, DibInfo& info);

// A packed DIB checked against the bytes that hold it.
struct PackedDib {
    DibHeader header{};
    const uint8_t* start = nullptr;    // the header as stored
    const uint8_t* colours = nullptr;  // RGBQUADs (bit-field masks for BI_BITFIELDS), at byte 40
    const uint8_t* bits = nullptr;
    DibInfo info;
};
bool ReadPackedDib(const uint8_t* data, size_t size, PackedDib& dib);

// A picture handle's bytes.
struct PictureView {
    PictureHeader header{};
    const uint8_t* comments = nullptr;  // from byte 24 up to the bits
    size_t commentBytes = 0;
    const uint8_t* bits = nullptr;      // metafile bits, or the packed DIB of a bitmap picture
    size_t bitsSize = 0;
};
enum class PictureStatus { Ok, TooSmall, BadKind, BadOffset };
PictureStatus ReadPicture(const uint8_t* data, size_t size, PictureView& view);

// Walks the comment records of a kind-2 picture in stored order.  Each
// record is kind (16-bit), length (32-bit), data.  Stops with false at a
// record whose length is negative or runs past the comment area.
class CommentReader {
public:
    CommentReader(const uint8_t* area, size_t size) : area_(area), size_(size) {}
    struct Comment {
        int16_t kind;
        int32_t length;
        const uint8_t* data;
    };
    // 1 a comment, 0 the end, -1 damaged.
    int Next(Comment& c);

private:
    const uint8_t* area_;
    size_t size_;
    size_t offset_ = 0;
};

// Rounding with clamping, as the drawing code rounds coordinates.
int16_t DoubleToShort(double value);
int32_t DoubleToLong(double value);

}  // namespace picfmt
