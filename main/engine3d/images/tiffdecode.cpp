#include "tiffdecode.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "tiffbytes.h"
#include "tiffencode.h"

namespace {


enum : uint16_t {
    kTypeByte = 1,
    kTypeShort = 3,
    kTypeLong = 4,
};

constexpr uint32_t kRowsToImageLength = 0xFFFFFFFF;
// Picture header, bitmap header and the most colours a table holds.
constexpr uint64_t kPictureHeaderBytes = 24;
constexpr uint64_t kBitmapHeaderBytes = 40;
// LZW gives well under 2000 bytes per input byte, widening from 2 to 4 bits
// and row padding four times that at most: a bitmap larger than this many
// bytes per data byte cannot be described by the data.
constexpr uint64_t kMostPixelBytesPerDataByte = 16384;
constexpr uint64_t kAlwaysAllowedPixelBytes = 16u << 20;

int16_t ReadMemory(void* context, uint32_t offset, uint32_t count, uint8_t* destination)
{
    std::memcpy(destination, static_cast<const uint8_t*>(context) + offset, count);
    return 0;
}

int16_t ReadAt(TIFFSource* source, uint64_t offset, uint32_t count, uint8_t* destination)
{
    int16_t err = TIFFSeek(source, uint64_t(source->start) + offset);
    return err ? err : TIFFReadBytes(source, count, destination);
}

// Bits per pixel from the BitsPerSample values; 0 refuses the image.
uint32_t BitsFromSamples(TIFFSource* source, const TIFFEntry& entry, uint16_t order)
{
    if (entry.count == 1)
        return entry.value;
    if (entry.count < 3 || entry.count > 4 || entry.type != kTypeShort)
        return 0;
    uint8_t values[8];
    if (ReadAt(source, entry.value, entry.count * 2, values))
        return 0;
    uint32_t v[4] = {};
    for (uint32_t i = 0; i < entry.count; ++i)
        v[i] = Get16(values + 2 * i, order);
    if (entry.count == 3 && v[0] == 8 && v[1] == 8 && v[2] == 8)
        return 24;
    if (entry.count == 3 && v[0] == 5 && v[1] == 6 && v[2] == 5)
        return 16;
    if (entry.count == 4 && v[0] == 8 && v[1] == 8 && v[2] == 8 && v[3] == 8)
        return 32;
    return 0;
}

void ApplyEntry(TIFFSource* source, const TIFFEntry& e, TIFFDirectory* dir)
{
    TIFFFields& f = dir->fields;
    switch (e.tag) {
    case 254:
        if (e.value & 6)
            dir->refused = true;
        break;
    case 256:
        f.width = e.value;
        f.tileWidth = e.value;
        break;
    case 257: f.height = e.value; break;
    case 258:
        f.bits = BitsFromSamples(source, e, dir->byteOrder);
        if (!f.bits)
            dir->refused = true;
        break;
    case 259: f.compression = e.value; break;
    case 262: f.photometric = e.value; break;
    case 263: f.threshholding = e.value; break;
    case 266: f.fillOrder = e.value; break;
    case 273:
    case 324: f.offsetCount = e.count; break;
    case 274: f.orientation = e.value; break;
    case 277: f.samples = e.value; break;
    case 278:
    case 323: f.rowsPerStrip = e.value; break;
    case 279:
    case 325: f.byteCountCount = e.count; break;
    case 282: f.xResolution = uint32_t(TIFFReadRational(source, e.value, dir->byteOrder)); break;
    case 283: f.yResolution = uint32_t(TIFFReadRational(source, e.value, dir->byteOrder)); break;
    case 284: f.planar = e.value; break;
    case 296: f.resolutionUnit = e.value; break;
    case 317: f.predictor = e.value; break;
    case 320: f.colorMapCount = e.count; break;
    case 322: f.tileWidth = e.value; break;
    default: break;
    }
}

const TIFFEntry* FindEntry(const TIFFDirectory& dir, uint16_t tag, uint16_t alternative)
{
    for (const TIFFEntry& e : dir.entries)
        if (e.tag == tag || e.tag == alternative)
            return &e;
    return nullptr;
}

// The strip or tile offsets or byte counts: exactly `count` values of
// 1, 2 or 4 bytes, inside the entry when they fit there.
int16_t TIFFReadOffsetArray(TIFFSource* source, const TIFFDirectory& dir, const TIFFEntry* entry, uint64_t count,
                            std::vector<uint32_t>* values)
{
    if (!entry || entry->count != count)
        return kTIFFUnsupported;
    uint32_t size = entry->type == kTypeByte ? 1 : entry->type == kTypeShort ? 2 : entry->type == kTypeLong ? 4 : 0;
    if (!size)
        return kTIFFUnsupported;
    uint64_t bytes = count * size;
    if (bytes > source->size)
        return kTIFFEndOfData;
    std::vector<uint8_t> data(size_t(bytes), 0);
    if (bytes <= 4) {
        std::memcpy(data.data(), entry->raw, size_t(bytes));
    } else {
        int16_t err = ReadAt(source, entry->value, uint32_t(bytes), data.data());
        if (err)
            return err;
    }
    values->resize(size_t(count));
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* p = data.data() + i * size;
        (*values)[i] = size == 1 ? p[0] : size == 2 ? Get16(p, dir.byteOrder) : Get32(p, dir.byteOrder);
    }
    return 0;
}

int16_t TIFFReadColorMap(TIFFSource* source, const TIFFDirectory& dir, uint32_t bits, uint8_t* table)
{
    const TIFFEntry* entry = FindEntry(dir, 320, 320);
    if (bits > 8)
        return kTIFFUnsupported;
    uint32_t n = 1u << bits;
    if (!entry || entry->count != 3 * n || entry->type != kTypeShort)
        return kTIFFUnsupported;
    std::vector<uint8_t> map(6 * n);
    int16_t err = ReadAt(source, entry->value, 6 * n, map.data());
    if (err)
        return err;
    for (uint32_t i = 0; i < n; ++i) {
        table[4 * i + 0] = uint8_t(Get16(&map[2 * (2 * n + i)], dir.byteOrder) >> 8);
        table[4 * i + 1] = uint8_t(Get16(&map[2 * (n + i)], dir.byteOrder) >> 8);
        table[4 * i + 2] = uint8_t(Get16(&map[2 * i], dir.byteOrder) >> 8);
        table[4 * i + 3] = 0;
    }
    return 0;
}

// Where the bytes of one strip or tile go: image rows top-down, stored
// bottom-up; bytes outside the image are dropped.
struct StepPosition {
    uint8_t* pixels;
    int64_t bitmapRowBytes;
    int64_t imageRowBytes;
    int64_t height;
    int64_t tileRowBytes;
    int64_t columnEnd;
    int64_t column;
    int64_t row;
};

void TIFFStepPosition(StepPosition* p, uint8_t byte)
{
    if (p->column == p->columnEnd) {
        p->column -= p->tileRowBytes;
        ++p->row;
    }
    if (p->column < p->imageRowBytes && p->row < p->height)
        p->pixels[(p->height - 1 - p->row) * p->bitmapRowBytes + p->column] = byte;
    ++p->column;
}

// Where the decoders put their bytes: at most `capacity` of them.
struct BufferSink {
    uint8_t* output;
    uint64_t capacity;
    uint64_t count = 0;
    void Put(uint8_t byte) { output[count++] = byte; }
};

// Straight into the bitmap, with no buffer between: a strip or tile ends
// once its last byte that lands inside the image is stored, however wide
// the file says its tiles are.
struct BitmapSink {
    StepPosition position;
    uint64_t capacity;
    uint64_t count = 0;
    void Put(uint8_t byte)
    {
        TIFFStepPosition(&position, byte);
        ++count;
    }
};

// Bytes of a strip or tile up to its last one that lands inside the image
// (0 when none does): the rows inside the image, the last of them only up
// to the image's right edge.
uint64_t NeededBytes(uint64_t firstRow, uint64_t rows, uint64_t height, uint64_t tileRowBytes, uint64_t firstColumn,
                     uint64_t imageRowBytes)
{
    if (firstRow >= height || firstColumn >= imageRowBytes)
        return 0;
    uint64_t inside = std::min(rows, height - firstRow);
    uint64_t lastRow = std::min(tileRowBytes, imageRowBytes - firstColumn);
    return (inside - 1) * tileRowBytes + lastRow;
}

template <typename Sink>
int64_t DecodeLZW(const uint8_t* data, size_t size, Sink& sink);

template <typename Sink>
int64_t DecodePackBits(const uint8_t* data, size_t size, Sink& sink, uint64_t rowBytes);

struct StripGeometry {
    uint64_t across;
    uint64_t down;
    uint64_t tileRowBytes;
    uint64_t imageRowBytes;
};

StripGeometry Geometry(const TIFFFields& f)
{
    StripGeometry g;
    g.across = (uint64_t(f.width) + f.tileWidth - 1) / f.tileWidth;
    g.down = (uint64_t(f.height) + f.rowsPerStrip - 1) / f.rowsPerStrip;
    g.tileRowBytes = (uint64_t(f.bits) * f.tileWidth + 7) / 8;
    g.imageRowBytes = (uint64_t(f.bits) * f.width + 7) / 8;
    return g;
}

int16_t TIFFReadStrips(TIFFSource* source, const TIFFDirectory& dir, const TIFFBitmapLayout& layout, uint8_t* pixels)
{
    const TIFFFields& f = dir.fields;
    StripGeometry g = Geometry(f);
    uint64_t count = g.across * g.down;
    std::vector<uint32_t> offsets, byteCounts;
    int16_t err = TIFFReadOffsetArray(source, dir, FindEntry(dir, 273, 324), count, &offsets);
    if (!err)
        err = TIFFReadOffsetArray(source, dir, FindEntry(dir, 279, 325), count, &byteCounts);
    if (err)
        return err;
    std::vector<uint8_t> data;
    for (uint64_t k = 0; k < count; ++k) {
        TIFFProgress(k, count);
        uint64_t at = uint64_t(source->start) + offsets[k];
        if (at + byteCounts[k] > source->size)
            return kTIFFEndOfData;
        data.assign(size_t(byteCounts[k]) + 4, 0);
        err = ReadAt(source, offsets[k], byteCounts[k], data.data());
        if (err)
            return err;
        uint64_t tileColumn = k % g.across;
        uint64_t firstRow = (k / g.across) * f.rowsPerStrip;
        BitmapSink sink{{pixels, layout.rowBytes, int64_t(g.imageRowBytes), layout.height, int64_t(g.tileRowBytes),
                         int64_t(g.tileRowBytes * (tileColumn + 1)), int64_t(g.tileRowBytes * tileColumn),
                         int64_t(firstRow)},
                        NeededBytes(firstRow, f.rowsPerStrip, f.height, g.tileRowBytes, g.tileRowBytes * tileColumn,
                                    g.imageRowBytes)};
        int64_t produced = 0;
        switch (f.compression) {
        case 1:
            for (uint32_t i = 0; i < byteCounts[k] && sink.count < sink.capacity; ++i)
                sink.Put(data[i]);
            break;
        case 5: produced = DecodeLZW(data.data(), byteCounts[k], sink); break;
        default: produced = DecodePackBits(data.data(), byteCounts[k], sink, g.tileRowBytes); break;
        }
        if (produced < 0)
            return int16_t(produced);
    }
    return 0;
}

// Undoes horizontal differencing within each row and each tile's part of it.
int16_t TIFFUndoPredictor(const TIFFFields& f, const TIFFBitmapLayout& layout, uint8_t* pixels)
{
    uint64_t imageRowBytes = (uint64_t(f.bits) * f.width + 7) / 8;
    uint64_t segmentBytes = (uint64_t(f.bits) * f.tileWidth + 7) / 8;
    if (f.bits != 4 && f.bits != 8 && f.bits < 16)
        return kTIFFUnsupported;
    uint64_t step = f.samples;
    for (int64_t r = 0; r < layout.height; ++r) {
        uint8_t* row = pixels + r * int64_t(layout.rowBytes);
        for (uint64_t s = 0; s < imageRowBytes; s += segmentBytes) {
            uint64_t end = std::min(imageRowBytes, s + segmentBytes);
            if (f.bits == 4) {
                uint8_t sum = 0;
                for (uint64_t j = s; j < end; ++j) {
                    uint8_t high = uint8_t((sum + (row[j] >> 4)) & 15);
                    sum = uint8_t((high + (row[j] & 15)) & 15);
                    row[j] = uint8_t(high << 4 | sum);
                }
            } else {
                for (uint64_t j = s + step; j < end; ++j)
                    row[j] = uint8_t(row[j] + row[j - step]);
            }
        }
    }
    return 0;
}

void TIFFConvertPixels(const TIFFFields& f, uint16_t order, const TIFFBitmapLayout& layout, uint8_t* pixels)
{
    for (int64_t r = 0; r < layout.height; ++r) {
        uint8_t* row = pixels + r * int64_t(layout.rowBytes);
        switch (f.bits) {
        case 2:
            // From the row's end, so that the wider values overwrite only
            // what has been read.
            for (int64_t x = int64_t(f.width) - 1; x >= 0; --x) {
                uint8_t v = uint8_t(row[x / 4] >> (6 - 2 * (x % 4)) & 3);
                uint8_t& out = row[x / 2];
                out = x % 2 ? uint8_t((out & 0xF0) | v) : uint8_t((out & 0x0F) | v << 4);
            }
            break;
        case 16:
            for (uint32_t x = 0; x < f.width; ++x) {
                uint8_t* p = row + 2 * x;
                uint32_t v = Get16(p, order);
                uint32_t out = (v >> 11) << 10 | ((v >> 6) & 31) << 5 | (v & 31);
                p[0] = uint8_t(out);
                p[1] = uint8_t(out >> 8);
            }
            break;
        case 24:
        case 32:
            for (uint32_t x = 0; x < f.width; ++x) {
                uint8_t* p = row + x * (f.bits / 8);
                std::swap(p[0], p[2]);
            }
            break;
        default: break;
        }
    }
}

int16_t LZWGetCode(const uint8_t* data, size_t size, uint64_t* bit, int width)
{
    if (*bit + width > uint64_t(size) * 8)
        return 257;
    uint32_t code = 0;
    for (int i = 0; i < width; ++i, ++*bit)
        code = code << 1 | ((data[*bit / 8] >> (7 - *bit % 8)) & 1);
    return int16_t(code);
}

}  // namespace

TIFFSource TIFFMemorySource(const uint8_t* data, size_t size, uint32_t start)
{
    TIFFSource source;
    source.read = ReadMemory;
    source.context = const_cast<uint8_t*>(data);
    source.size = data ? size : 0;
    source.start = start;
    source.position = start;
    return source;
}

uint32_t TIFFSwapBytes(uint32_t value, int length, uint16_t byteOrder)
{
    if (byteOrder != kBigEndian)
        return value;
    if (length == 2)
        return (value & 0xFF) << 8 | (value >> 8 & 0xFF);
    return (value & 0xFF) << 24 | (value & 0xFF00) << 8 | (value >> 8 & 0xFF00) | value >> 24;
}

int16_t TIFFReadBytes(TIFFSource* source, uint32_t count, uint8_t* destination)
{
    if (uint64_t(source->position) + count > source->size)
        return kTIFFEndOfData;
    int16_t err = count ? source->read(source->context, source->position, count, destination) : 0;
    if (!err)
        source->position += count;
    return err;
}

int16_t TIFFSeek(TIFFSource* source, uint64_t offset)
{
    if (offset > source->size || offset > UINT32_MAX)
        return kTIFFEndOfData;
    source->position = uint32_t(offset);
    return 0;
}

uint32_t TIFFGetPosition(const TIFFSource* source) { return source->position; }

double TIFFReadRational(TIFFSource* source, uint32_t offset, uint16_t byteOrder)
{
    uint8_t v[8];
    if (ReadAt(source, offset, 8, v))
        return 0;
    uint32_t denominator = Get32(v + 4, byteOrder);
    return denominator ? double(Get32(v, byteOrder)) / denominator : 0;
}

int16_t ReadTIFFDirectory(TIFFSource* source, TIFFDirectory* directory)
{
    *directory = TIFFDirectory();
    source->start = source->position;
    uint8_t head[8];
    int16_t err = TIFFReadBytes(source, 8, head);
    if (err)
        return err;
    uint16_t order = uint16_t(head[0] | head[1] << 8);
    if ((order != kLittleEndian && order != kBigEndian) || Get16(head + 2, order) != 42)
        return kTIFFUnsupported;
    directory->byteOrder = order;
    uint8_t countBytes[2];
    err = ReadAt(source, Get32(head + 4, order), 2, countBytes);
    if (err)
        return err;
    uint32_t n = Get16(countBytes, order);
    std::vector<uint8_t> raw(12 * size_t(n) + 4);
    err = TIFFReadBytes(source, uint32_t(raw.size()), raw.data());
    if (err)
        return err;
    directory->entries.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* p = &raw[12 * i];
        TIFFEntry& e = directory->entries[i];
        e.tag = uint16_t(Get16(p, order));
        e.type = uint16_t(Get16(p + 2, order));
        e.count = Get32(p + 4, order);
        std::memcpy(e.raw, p + 8, 4);
        e.value = e.type == kTypeByte ? p[8] : e.type == kTypeShort && e.count <= 2 ? Get16(p + 8, order)
                                                                                     : Get32(p + 8, order);
    }
    for (const TIFFEntry& e : directory->entries)
        ApplyEntry(source, e, directory);
    if (directory->fields.rowsPerStrip == kRowsToImageLength)
        directory->fields.rowsPerStrip = directory->fields.height;
    return 0;
}

bool TIFFIsSupported(const TIFFFields& f)
{
    bool compression = f.compression == 1 || f.compression == 5 || (f.compression == 32773 && f.bits == 1);
    bool sizes = f.width && f.height && f.tileWidth && f.rowsPerStrip;
    bool bits = f.bits == 1 || f.bits == 2 || f.bits == 4 || f.bits == 8 || f.bits == 16 || f.bits == 24 ||
                f.bits == 32;
    // RGB is decoded only from 16, 24 and 32 bits per pixel, which are RGB only.
    bool rgbDepth = (f.bits >= 16) == (f.photometric == 2);
    bool strips = f.offsetCount && f.offsetCount == f.byteCountCount;
    bool plain = f.fillOrder == 1 && f.orientation == 1 && f.threshholding == 1;
    bool predictor = f.predictor == 1 || f.predictor == 2;
    bool colour = false;
    if (f.photometric == 0 || f.photometric == 1)
        colour = f.samples == 1;
    else if (f.photometric == 3)
        colour = f.samples == 1 && f.bits <= 8 && f.colorMapCount == 3u << f.bits;
    else if (f.photometric == 2)
        colour = f.samples >= 2 && f.samples <= 4 && f.planar != 2;
    return compression && sizes && bits && rgbDepth && strips && plain && predictor && colour;
}

int16_t TIFFImageLayout(const TIFFFields& f, uint64_t dataBytes, TIFFBitmapLayout* layout)
{
    *layout = TIFFBitmapLayout();
    uint64_t bits = f.bits == 2 ? 4 : f.bits;
    uint64_t colours = bits <= 8 ? uint64_t(1) << bits : 0;
    uint64_t rowBytes = (bits * f.width + 31) / 32 * 4;
    uint64_t pixelBytes = rowBytes * f.height;
    uint64_t headerBytes = kBitmapHeaderBytes + 4 * colours;
    if (kPictureHeaderBytes + headerBytes + pixelBytes > uint64_t(INT32_MAX))
        return kTIFFUnsupported;
    if (pixelBytes > kAlwaysAllowedPixelBytes && pixelBytes / kMostPixelBytesPerDataByte > dataBytes)
        return kTIFFUnsupported;
    layout->width = int32_t(f.width);
    layout->height = int32_t(f.height);
    layout->bits = int32_t(bits);
    layout->colours = int32_t(colours);
    layout->rowBytes = int32_t(rowBytes);
    layout->headerBytes = uint32_t(headerBytes);
    layout->pixelBytes = uint32_t(pixelBytes);
    return 0;
}

int16_t TIFFReadInfo(TIFFSource* source, TIFFDirectory* directory, TIFFBitmapLayout* layout)
{
    int16_t err = ReadTIFFDirectory(source, directory);
    if (err)
        return err;
    if (directory->refused || !TIFFIsSupported(directory->fields))
        return kTIFFUnsupported;
    return TIFFImageLayout(directory->fields, source->size - source->start, layout);
}

// Each ramp runs from black to white: steps of 17 for 4 bits (16 would end
// at 240, so a white pixel would show grey) and of 85 for 2-bit grey, which
// is widened to a 4-bit bitmap whose first four entries carry the ramp.
// Both read as libtiff reads them.
int16_t TIFFGreyRamp(uint8_t* table, uint32_t photometric, uint32_t bits)
{
    uint32_t n = 1u << bits;
    uint32_t step;
    switch (bits) {
    case 1: step = 255; break;
    case 2: step = 85; break;
    case 4: step = 17; break;
    case 8: step = 1; break;
    default: return kTIFFUnsupported;
    }
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t v = uint8_t(photometric == 0 ? 255 - step * i : step * i);
        table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = v;
        table[4 * i + 3] = 0;
    }
    return 0;
}

int16_t TIFFDecodeImage(TIFFSource* source, uint8_t* header, uint64_t headerCapacity, uint8_t* pixels,
                        uint64_t pixelCapacity)
{
    try {
        TIFFDirectory dir;
        TIFFBitmapLayout layout;
        int16_t err = TIFFReadInfo(source, &dir, &layout);
        if (err)
            return err;
        if (headerCapacity < layout.headerBytes || pixelCapacity < layout.pixelBytes)
            return kTIFFUnsupported;
        const TIFFFields& f = dir.fields;
        std::memset(header, 0, layout.headerBytes);
        std::memset(pixels, 0, layout.pixelBytes);
        uint8_t* table = header + kBitmapHeaderBytes;
        // Only bitmaps of up to 8 bits have a colour table to fill; a colour
        // map beside direct pixels is ignored.
        if (f.colorMapCount && layout.colours > 0)
            err = TIFFReadColorMap(source, dir, f.bits, table);
        else if (f.photometric <= 1)
            err = TIFFGreyRamp(table, f.photometric, f.bits);
        if (!err)
            err = TIFFReadStrips(source, dir, layout, pixels);
        if (!err && f.predictor == 2)
            err = TIFFUndoPredictor(f, layout, pixels);
        if (err)
            return err;
        TIFFConvertPixels(f, dir.byteOrder, layout, pixels);
        Put32(header, 40);
        Put32(header + 4, uint32_t(layout.width));
        Put32(header + 8, uint32_t(layout.height));
        header[12] = 1;
        header[14] = uint8_t(layout.bits);
        Put32(header + 20, layout.pixelBytes);
        Put32(header + 32, uint32_t(layout.colours));
        return 0;
    } catch (const std::bad_alloc&) {
        return kTIFFNoMemory;
    }
}

namespace {

template <typename Sink>
int64_t DecodeLZW(const uint8_t* data, size_t size, Sink& sink)
{
    constexpr int kCodes = 4096;
    uint16_t prefix[kCodes];
    uint8_t suffix[kCodes];
    uint8_t stack[kCodes];
    for (int i = 0; i < 256; ++i) {
        prefix[i] = 0;
        suffix[i] = uint8_t(i);
    }
    uint64_t bit = 0;
    int width = 9, limit = 511, next = 258, previous = -1;
    uint8_t first = 0;
    while (sink.count < sink.capacity) {
        int code = LZWGetCode(data, size, &bit, width);
        if (code == 257)
            break;
        if (code == 256) {
            width = 9;
            limit = 511;
            next = 258;
            code = LZWGetCode(data, size, &bit, width);
            if (code == 257)
                break;
            if (code > 255)
                return kTIFFUnsupported;
            sink.Put(uint8_t(code));
            previous = code;
            first = uint8_t(code);
            continue;
        }
        // The string of the code, or for the code about to be made the
        // previous string and its first byte; stacked last byte first.
        int length = 0;
        int c = code;
        if (code >= next) {
            if (code > next || previous < 0)
                return kTIFFUnsupported;
            stack[length++] = first;
            c = previous;
        }
        for (;;) {
            if (length == kCodes)
                return kTIFFUnsupported;
            stack[length++] = suffix[c];
            if (c < 256)
                break;
            c = prefix[c];
        }
        first = stack[length - 1];
        while (length > 0 && sink.count < sink.capacity)
            sink.Put(stack[--length]);
        if (previous >= 0 && next < kCodes) {
            prefix[next] = uint16_t(previous);
            suffix[next] = first;
            ++next;
            // Width stays at 12 bits: the writer clears the table itself.
            if (next == limit && width < 12) {
                ++width;
                limit = (1 << width) - 1;
            }
        }
        previous = code;
    }
    return int64_t(sink.count);
}

template <typename Sink>
int64_t DecodePackBits(const uint8_t* data, size_t size, Sink& sink, uint64_t rowBytes)
{
    size_t in = 0;
    while (in < size && sink.count < sink.capacity) {
        uint8_t n = data[in++];
        if (n == 128)
            continue;
        // Runs end at the end of a row.
        uint64_t room = rowBytes ? rowBytes - sink.count % rowBytes : sink.capacity - sink.count;
        room = std::min(room, sink.capacity - sink.count);
        if (n < 128) {
            size_t run = size_t(n) + 1;
            if (in + run > size)
                return kTIFFUnsupported;
            for (uint64_t i = 0; i < std::min<uint64_t>(run, room); ++i)
                sink.Put(data[in + i]);
            in += run;
        } else {
            if (in >= size)
                break;
            uint64_t run = std::min<uint64_t>(257 - n, room);
            for (uint64_t i = 0; i < run; ++i)
                sink.Put(data[in]);
            ++in;
        }
    }
    return int64_t(sink.count);
}

}  // namespace

int64_t TIFFDecodeLZW(const uint8_t* data, size_t size, uint8_t* output, size_t capacity)
{
    BufferSink sink{output, capacity};
    return DecodeLZW(data, size, sink);
}

int64_t TIFFDecodePackBits(const uint8_t* data, size_t size, uint8_t* output, size_t capacity, size_t rowBytes)
{
    BufferSink sink{output, capacity};
    return DecodePackBits(data, size, sink, rowBytes);
}
