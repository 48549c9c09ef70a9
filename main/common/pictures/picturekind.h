// Picture-file kinds and the pixel sizes that bitmap and JPEG headers give,
// from the bytes of a file.  The bytes come from outside: every read is
// checked against what was given.  Win32-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Picture-file kind codes shared with the callers of the picture file layer.
enum : int16_t {
    kPictFileKind = 47,
    kBMPFileKind = 49,
    kTIFFFileKind = 51,
    kJPEGFileKind = 52,
    kGIFFileKind = 53,
    kEMFFileKind = 54,
    kWMFFileKind = 60,
};

namespace picturekind {

// Bytes a kind probe looks at.
constexpr size_t kProbeBytes = 6;
// Bytes read for a bitmap header (file header and info header).
constexpr size_t kBMPHeaderBytes = 54;

// The kind of a file from its first bytes (fewer than kProbeBytes match
// nothing); 0 when nothing matched.
int16_t KindOfFirstBytes(const uint8_t* bytes, size_t length);

struct PixelSize {
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
};

// Pixel size from the first bytes of a bitmap file: core headers (below 13
// bytes) give 16-bit fields, info headers 32-bit ones (a top-down height
// counts by its magnitude).  False when the bytes are too few for the
// header they announce.
bool BMPPixelSize(const uint8_t* bytes, size_t length, PixelSize* size);

// Reads `count` bytes at `position` of the file into `buffer`: 0 or the
// file layer's error.
using ReadAtProc = std::function<int16_t(int64_t position, int32_t count, uint8_t* buffer)>;

// Scans a JFIF file for its start-of-frame segment: -1111 for another JFIF
// version or a position past 32 bits, a read error as it came; grey scale
// (one component) gives depth 40.
int16_t ScanJPEGPixelSize(const ReadAtProc& readAt, PixelSize* size);

}  // namespace picturekind
