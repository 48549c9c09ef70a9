// Windows bitmap files and placeable metafile headers as bytes: the checks
// and conversions behind the picture-file readers and writers.  Bitmap
// files come from outside: counts, offsets and sizes are computed in 64
// bits and checked against the bytes given before anything is read.
// Win32-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bmpfile {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;
// A picture handle holds the DIB behind a 24-byte header and is sized by a
// 32-bit count.
constexpr uint64_t kMaxDibBytes = 0x7FFFFFFF - 24;

// What an info header says about its DIB (the sizes a packed DIB needs).
struct DibSizes {
    uint32_t colours = 0;          // entries of the colour table
    uint64_t rowBytes = 0;         // of the expanded rows
    uint64_t headerAndColours = 0; // header, masks (bit fields) and colour table
    uint64_t storedPixels = 0;     // the pixel data as stored (compressed size for run-lengths)
    uint64_t imageBytes = 0;       // the expanded rows
};

// Sizes of the DIB whose 40-byte info header is at `header` (height taken
// as its magnitude).  False for a header that no reader here can use.
bool GetDibSizes(const uint8_t* header, DibSizes* sizes);

enum class ReadStatus { Ok, NotBitmap, Damaged };

// Reads a bitmap file (file header onwards, `length` bytes) into a packed
// bottom-up DIB with an uncompressed info header: run-length rows expanded,
// bit fields made 5-5-5 or 8-8-8, top-down rows turned over, the core
// header and its 3-byte colours widened.  A DIB above `maxDibBytes` is
// refused as damaged (run-length data can announce far more than it holds).
// `consumed` (optional) gets the bytes of the file that were read.
ReadStatus ReadBitmapFile(const uint8_t* data, uint64_t length, std::vector<uint8_t>* dib,
                          uint64_t maxDibBytes = kMaxDibBytes, uint64_t* consumed = nullptr);

// Expands run-length rows (`compression` kRle8 or kRle4) into `target`,
// which is cleared first: `rows` rows of `rowBytes` bytes, bottom row first,
// `width` pixels each.  Stops at the end-of-bitmap escape, at the end of the
// data or when the rows are used up; never writes outside them.
bool DecodeBMPRle(const uint8_t* data, uint64_t length, uint32_t compression, int32_t width,
                  int32_t rows, uint64_t rowBytes, uint8_t* target);

// Rewrites 16-bit pixels as 5-5-5 and 32-bit pixels as 8-8-8 from the given
// masks; other depths and the standard masks are left as they are.
void ConvertBitfieldsToRGB(uint8_t* pixels, uint16_t bitCount, int32_t width, int32_t rows,
                           uint64_t rowBytes, const uint32_t masks[3]);

// The 14-byte file header in front of a packed DIB.
void WriteFileHeader(uint8_t* out, uint64_t dibBytes, uint64_t headerAndColours);

// Placeable metafile header (22 bytes, little-endian).
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
struct PlaceableHeader {
    int16_t left, top, right, bottom;
    uint16_t unitsPerInch;
};
// False unless the key and the checksum are right and the units per inch
// are not zero (the frame is divided by them).
bool ReadPlaceableHeader(const uint8_t* bytes22, PlaceableHeader* header);
void WritePlaceableHeader(const PlaceableHeader& header, uint8_t* bytes22);
// Bytes of the metafile whose 18-byte header is given: twice its size in words.
uint64_t MetafileBytes(const uint8_t* header18);

// A 24-bit bottom-up DIB (info header, no colour table) of a 32-bit pixel
// map whose rows (bytes x, R, G, B) start at `base`, `stride` bytes apart.
uint64_t Dib24Bytes(int32_t width, int32_t height);
void PixMap32ToDib24(const uint8_t* base, uint64_t stride, int32_t width, int32_t height, uint8_t* out);

// Rows of a rectangle of a 32-bit pixel map (x, R, G, B) into 32-bit DIB
// rows (B, G, R, x): the rectangle's bottom row goes to `bottomRow`, the
// rows above it `rowStride` bytes further each.
void PixMap32RectToDibRows(const uint8_t* base, uint64_t stride, int32_t left, int32_t top,
                           int32_t width, int32_t height, uint8_t* bottomRow, uint64_t rowStride);

}  // namespace bmpfile
