// Baseline TIFF decoding into a Windows device-independent bitmap (40-byte
// header, colour table, bottom-up rows): uncompressed, LZW or PackBits data
// in strips or tiles; bilevel, grey, palette and RGB images.  Only the first
// image of a file is read.  Win32-free: the data comes through a source that
// reads bytes at offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum : int16_t {
    kTIFFUnsupported = -1,  // unsupported or inconsistent data
    kTIFFEndOfData = -39,   // a read beyond the end of the data
    kTIFFNoMemory = -108,
};

// Reads `count` bytes at the absolute `offset`, which lie inside the source.
typedef int16_t (*TIFFReadProc)(void* context, uint32_t offset, uint32_t count, uint8_t* destination);

// Where the TIFF data comes from.  Offsets inside the data count from
// `start`; nothing at or beyond `size` is ever asked of `read`.
struct TIFFSource {
    TIFFReadProc read = nullptr;
    void* context = nullptr;
    uint64_t size = 0;
    uint32_t start = 0;
    uint32_t position = 0;
};

// A source over a memory block whose TIFF data starts at `start`.
TIFFSource TIFFMemorySource(const uint8_t* data, size_t size, uint32_t start);

// The fields of the first directory, with their defaults.
struct TIFFFields {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t tileWidth = 0;
    uint32_t rowsPerStrip = 0;  // or the tile length
    uint32_t offsetCount = 0;
    uint32_t byteCountCount = 0;
    uint32_t samples = 1;
    uint32_t bits = 0;
    uint32_t compression = 1;
    uint32_t photometric = 1;
    uint32_t colorMapCount = 0;
    uint32_t planar = 1;
    uint32_t resolutionUnit = 2;
    uint32_t xResolution = 0;
    uint32_t yResolution = 0;
    uint32_t fillOrder = 1;
    uint32_t orientation = 1;
    uint32_t threshholding = 1;
    uint32_t predictor = 1;
};

// A directory entry in machine byte order; `raw` keeps the value field's
// bytes as stored, for values that lie inside the entry.
struct TIFFEntry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    uint32_t value = 0;
    uint8_t raw[4] = {};
};

struct TIFFDirectory {
    uint16_t byteOrder = 0;  // "II" or "MM"
    TIFFFields fields;
    bool refused = false;    // a page of several, a mask or odd bits per sample
    std::vector<TIFFEntry> entries;
};

// The bitmap made from the fields.
struct TIFFBitmapLayout {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;      // of the bitmap: 1, 4, 8, 16, 24 or 32
    int32_t colours = 0;   // entries of the colour table
    int32_t rowBytes = 0;  // of a bitmap row
    uint32_t headerBytes = 0;  // 40 + 4 x colours
    uint32_t pixelBytes = 0;   // rowBytes x height
};

uint32_t TIFFSwapBytes(uint32_t value, int length, uint16_t byteOrder);
int16_t TIFFReadBytes(TIFFSource* source, uint32_t count, uint8_t* destination);
int16_t TIFFSeek(TIFFSource* source, uint64_t offset);
uint32_t TIFFGetPosition(const TIFFSource* source);
double TIFFReadRational(TIFFSource* source, uint32_t offset, uint16_t byteOrder);

// Reads the header and the first directory at the source's position, which
// becomes the start of the TIFF data.
int16_t ReadTIFFDirectory(TIFFSource* source, TIFFDirectory* directory);
bool TIFFIsSupported(const TIFFFields& fields);
// The bitmap layout; -1 when the bitmap with its 24-byte picture header
// would not fit a 32-bit size, or is far larger than the data could describe.
int16_t TIFFImageLayout(const TIFFFields& fields, uint64_t dataBytes, TIFFBitmapLayout* layout);
// Directory, support check and layout in one.
int16_t TIFFReadInfo(TIFFSource* source, TIFFDirectory* directory, TIFFBitmapLayout* layout);

int16_t TIFFGreyRamp(uint8_t* table, uint32_t photometric, uint32_t bits);

// Decodes the image at the source's position: the header and colour table
// into `header` (layout.headerBytes), the rows into `pixels`
// (layout.pixelBytes).  Destinations smaller than that are refused.
int16_t TIFFDecodeImage(TIFFSource* source, uint8_t* header, uint64_t headerCapacity, uint8_t* pixels,
                        uint64_t pixelCapacity);

// LZW and PackBits decoding of one strip or tile into `output`; at most
// `capacity` bytes are produced; the result is the number produced or a
// negative error.
int64_t TIFFDecodeLZW(const uint8_t* data, size_t size, uint8_t* output, size_t capacity);
int64_t TIFFDecodePackBits(const uint8_t* data, size_t size, uint8_t* output, size_t capacity, size_t rowBytes);
