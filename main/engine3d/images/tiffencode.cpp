#include "tiffencode.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "tiffbytes.h"

namespace {

enum : uint16_t {
    kTypeShort = 3,
    kTypeLong = 4,
    kTypeRational = 5,
};

constexpr int16_t kUnsupported = -1;
constexpr int16_t kNothingCompressed = -108;
constexpr uint32_t kStripBytes = 8192;
constexpr uint32_t kTileWidth = 96;
constexpr int32_t kTiledFromWidth = 800;
constexpr int kHashSlots = 5101;

TIFFProgressProc gProgress = nullptr;

uint32_t TIFFEvenOffset(uint64_t offset) { return uint32_t((offset + 1) & ~uint64_t(1)); }

struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint32_t value;
};

Entry TIFFMakeEntry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) { return {tag, type, count, value}; }

// The bitmap to write and how it is laid out in the file.
struct Plan {
    int32_t width = 0;
    int32_t height = 0;
    bool topDown = false;
    int32_t bits = 0;
    const uint8_t* colours = nullptr;
    uint32_t colourCount = 0;
    const uint8_t* rows = nullptr;
    uint64_t bitmapRowBytes = 0;
    uint32_t rowBytes = 0;  // of a TIFF row
    uint32_t photometric = 0;
    uint32_t samples = 1;
    bool tiled = false;
    bool compressed = true;
    uint32_t predictor = 1;
    uint32_t rowsPerStrip = 0;  // or the tile length
    uint32_t across = 1;
    uint32_t down = 0;
};

// The bitmap row that holds TIFF row `r` (rows of the file run top-down).
const uint8_t* BitmapRow(const Plan& plan, uint32_t r)
{
    uint32_t index = plan.topDown ? r : uint32_t(plan.height) - 1 - r;
    return plan.rows + index * plan.bitmapRowBytes;
}

// One TIFF row from its bitmap row: 16-bit pixels widened to RGB, blue and
// red exchanged for 24 and 32 bits.
void TIFFConvertRows(const Plan& plan, uint32_t first, uint32_t count, uint8_t* out)
{
    for (uint32_t r = 0; r < count; ++r, out += plan.rowBytes) {
        const uint8_t* in = BitmapRow(plan, first + r);
        switch (plan.bits) {
        case 16:
            for (int32_t x = 0; x < plan.width; ++x) {
                uint32_t p = uint32_t(in[2 * x]) | uint32_t(in[2 * x + 1]) << 8;
                out[3 * x] = uint8_t((p >> 7) & 0xF8);
                out[3 * x + 1] = uint8_t((p >> 2) & 0xF8);
                out[3 * x + 2] = uint8_t((p << 3) & 0xF8);
            }
            break;
        case 24:
        case 32: {
            uint32_t size = uint32_t(plan.bits / 8);
            for (int32_t x = 0; x < plan.width; ++x) {
                const uint8_t* p = in + x * size;
                uint8_t* q = out + x * size;
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
                if (size == 4)
                    q[3] = p[3];
            }
            break;
        }
        default: std::memcpy(out, in, plan.rowBytes); break;
        }
    }
}

// A tile of 96 pixels by the tile length, zero beyond the bitmap's edges.
void TIFFGetTile(const Plan& plan, uint32_t tileRow, uint32_t tileColumn, uint8_t* out)
{
    uint32_t pixelBytes = uint32_t(plan.bits / 8);
    uint32_t tileRowBytes = kTileWidth * pixelBytes;
    std::memset(out, 0, size_t(tileRowBytes) * plan.rowsPerStrip);
    uint32_t x0 = tileColumn * kTileWidth;
    uint32_t columns = std::min<uint32_t>(kTileWidth, uint32_t(plan.width) - x0);
    for (uint32_t r = 0; r < plan.rowsPerStrip; ++r) {
        uint32_t y = tileRow * plan.rowsPerStrip + r;
        if (y >= uint32_t(plan.height))
            break;
        const uint8_t* in = BitmapRow(plan, y) + size_t(x0) * pixelBytes;
        uint8_t* q = out + size_t(r) * tileRowBytes;
        if (pixelBytes == 1) {
            std::memcpy(q, in, columns);
            continue;
        }
        for (uint32_t x = 0; x < columns; ++x, in += pixelBytes, q += pixelBytes) {
            q[0] = in[2];
            q[1] = in[1];
            q[2] = in[0];
            if (pixelBytes == 4)
                q[3] = in[3];
        }
    }
}

// Horizontal differencing within each row, from the last pixel back.
void TIFFApplyPredictor(uint8_t* data, uint32_t rows, uint32_t rowBytes, uint32_t pixelBytes)
{
    for (uint32_t r = 0; r < rows; ++r) {
        uint8_t* row = data + size_t(r) * rowBytes;
        for (uint32_t j = rowBytes; j-- > pixelBytes;)
            row[j] = uint8_t(row[j] - row[j - pixelBytes]);
    }
}

struct CodeWriter {
    uint8_t* out;
    size_t size = 0;
    uint32_t bits = 0;
    int pending = 0;
};

void TIFFPutCode(CodeWriter* w, uint32_t code, int width)
{
    w->bits = w->bits << width | code;
    w->pending += width;
    while (w->pending >= 8) {
        w->pending -= 8;
        w->out[w->size++] = uint8_t(w->bits >> w->pending);
    }
    w->bits &= (1u << w->pending) - 1;
}

struct Hash {
    int32_t key[kHashSlots];
    uint16_t code[kHashSlots];
};

void TIFFResetHash(Hash* hash) { std::fill(std::begin(hash->key), std::end(hash->key), -1); }

// The slot of (string, c), or the empty slot where it belongs.
int TIFFHashLookup(const Hash& hash, uint32_t string, uint8_t c)
{
    int32_t key = int32_t(string << 8 | c);
    int slot = int(string ^ (uint32_t(c) << 4));
    int step = slot ? kHashSlots - slot : 1;
    while (hash.key[slot] != -1 && hash.key[slot] != key) {
        slot -= step;
        if (slot < 0)
            slot += kHashSlots;
    }
    return slot;
}

int16_t WriteAt(TIFFSink* sink, uint32_t offset, uint32_t count, const uint8_t* bytes)
{
    int16_t err = TIFFSeek(sink, offset);
    return err ? err : TIFFWriteBytes(sink, count, bytes);
}

int16_t CheckBitmap(const uint8_t* dib, uint64_t size, Plan* plan)
{
    if (!dib || size < 40)
        return kUnsupported;
    uint32_t headerSize = Get32(dib);
    int32_t width = int32_t(Get32(dib + 4));
    int32_t height = int32_t(Get32(dib + 8));
    uint32_t bits = uint32_t(dib[14]) | uint32_t(dib[15]) << 8;
    uint32_t compression = Get32(dib + 16);
    uint32_t used = Get32(dib + 32);
    if (headerSize < 40 || width <= 0 || height == 0 || height == INT32_MIN || compression != 0)
        return kUnsupported;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return kUnsupported;
    uint64_t colours = used ? used : bits <= 8 ? 1u << bits : 0;
    plan->width = width;
    plan->height = height < 0 ? -height : height;
    plan->topDown = height < 0;
    plan->bits = int32_t(bits);
    plan->bitmapRowBytes = (uint64_t(bits) * uint32_t(width) + 31) / 32 * 4;
    uint64_t colourBytes = 4 * colours;
    if (uint64_t(headerSize) + colourBytes + plan->bitmapRowBytes * uint32_t(plan->height) > size)
        return kUnsupported;
    plan->colours = dib + headerSize;
    plan->colourCount = bits <= 8 ? uint32_t(std::min<uint64_t>(colours, 1u << bits)) : 0;
    plan->rows = dib + headerSize + colourBytes;
    switch (bits) {
    case 1:
        plan->rowBytes = uint32_t((uint64_t(width) + 7) / 8);
        plan->photometric =
            plan->colourCount && plan->colours[0] == 255 && plan->colours[1] == 255 && plan->colours[2] == 255 ? 0
                                                                                                                : 1;
        break;
    case 4:
        plan->rowBytes = uint32_t((uint64_t(width) + 1) / 2);
        plan->photometric = 3;
        break;
    case 8:
        plan->rowBytes = uint32_t(width);
        plan->photometric = 3;
        break;
    default:
        plan->samples = bits == 32 ? 4 : 3;
        plan->rowBytes = uint32_t(uint64_t(width) * plan->samples);
        plan->photometric = 2;
        break;
    }
    // TIFF offsets and counts are 32-bit.
    if (uint64_t(plan->rowBytes) * uint32_t(plan->height) > UINT32_MAX / 2)
        return kUnsupported;
    if (width < kTiledFromWidth) {
        plan->rowsPerStrip = uint64_t(plan->height) * plan->rowBytes <= kStripBytes
                                 ? uint32_t(plan->height)
                                 : kStripBytes / plan->rowBytes;
    } else if (bits == 8 || bits == 24 || bits == 32) {
        plan->tiled = true;
        plan->rowsPerStrip = kStripBytes / (bits / 8 * kTileWidth) - 1;
        plan->across = (uint32_t(width) + kTileWidth - 1) / kTileWidth;
    } else {
        plan->compressed = false;
        plan->rowsPerStrip = 1;
    }
    plan->down = (uint32_t(plan->height) + plan->rowsPerStrip - 1) / plan->rowsPerStrip;
    plan->predictor = plan->compressed && bits >= 16 ? 2 : 1;
    return 0;
}

// Red, green and blue runs of 2^bits values each, the colour entries' components x 256.
std::vector<uint8_t> TIFFMakeColorMap(const Plan& plan)
{
    uint32_t n = 1u << plan.bits;
    std::vector<uint8_t> map(6 * size_t(n), 0);
    for (uint32_t i = 0; i < plan.colourCount; ++i) {
        const uint8_t* c = plan.colours + 4 * i;
        Put16(&map[2 * i], uint32_t(c[2]) << 8);
        Put16(&map[2 * (n + i)], uint32_t(c[1]) << 8);
        Put16(&map[2 * (2 * n + i)], uint32_t(c[0]) << 8);
    }
    return map;
}

// Where the strips or tiles go: their offsets and byte counts are kept here
// and written when all are known.
struct DataWriter {
    TIFFSink* sink;
    uint32_t next;  // relative to the start
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> counts;
};

int16_t WriteStrip(DataWriter* w, const uint8_t* bytes, size_t count)
{
    if (uint64_t(w->next) + count > UINT32_MAX)
        return kUnsupported;
    int16_t err = WriteAt(w->sink, w->sink->start + w->next, uint32_t(count), bytes);
    if (err)
        return err;
    w->offsets.push_back(w->next);
    w->counts.push_back(uint32_t(count));
    w->next = TIFFEvenOffset(uint64_t(w->next) + count);
    return 0;
}

int16_t CompressAndWrite(DataWriter* w, const Plan& plan, uint8_t* raw, uint32_t rows, uint32_t rowBytes,
                         std::vector<uint8_t>* codes)
{
    size_t size = size_t(rows) * rowBytes;
    if (plan.predictor == 2)
        TIFFApplyPredictor(raw, rows, rowBytes, plan.bits == 32 ? 4 : 3);
    codes->resize(size * 3 / 2 + 16);
    size_t made = TIFFCompressLZW(raw, size, codes->data());
    if (!made)
        return kNothingCompressed;
    return WriteStrip(w, codes->data(), made);
}

int16_t TIFFWriteLZWStrips(DataWriter* w, const Plan& plan)
{
    std::vector<uint8_t> raw(size_t(plan.rowsPerStrip) * plan.rowBytes), codes;
    for (uint32_t k = 0; k < plan.down; ++k) {
        TIFFProgress(k, plan.down);
        uint32_t first = k * plan.rowsPerStrip;
        uint32_t rows = std::min(plan.rowsPerStrip, uint32_t(plan.height) - first);
        TIFFConvertRows(plan, first, rows, raw.data());
        int16_t err = CompressAndWrite(w, plan, raw.data(), rows, plan.rowBytes, &codes);
        if (err)
            return err;
    }
    return 0;
}

int16_t TIFFWritePlainStrips(DataWriter* w, const Plan& plan)
{
    std::vector<uint8_t> raw(size_t(plan.rowsPerStrip) * plan.rowBytes);
    for (uint32_t k = 0; k < plan.down; ++k) {
        TIFFProgress(k, plan.down);
        uint32_t first = k * plan.rowsPerStrip;
        uint32_t rows = std::min(plan.rowsPerStrip, uint32_t(plan.height) - first);
        TIFFConvertRows(plan, first, rows, raw.data());
        int16_t err = WriteStrip(w, raw.data(), size_t(rows) * plan.rowBytes);
        if (err)
            return err;
    }
    return 0;
}

int16_t TIFFWriteLZWTiles(DataWriter* w, const Plan& plan)
{
    uint32_t tileRowBytes = kTileWidth * uint32_t(plan.bits / 8);
    std::vector<uint8_t> raw(size_t(tileRowBytes) * plan.rowsPerStrip), codes;
    uint64_t total = uint64_t(plan.across) * plan.down;
    for (uint32_t down = 0; down < plan.down; ++down) {
        for (uint32_t across = 0; across < plan.across; ++across) {
            TIFFProgress(uint64_t(down) * plan.across + across, total);
            TIFFGetTile(plan, down, across, raw.data());
            int16_t err = CompressAndWrite(w, plan, raw.data(), plan.rowsPerStrip, tileRowBytes, &codes);
            if (err)
                return err;
        }
    }
    return 0;
}

// Little-endian 32-bit values.
std::vector<uint8_t> LongArray(const std::vector<uint32_t>& values)
{
    std::vector<uint8_t> bytes(4 * values.size());
    for (size_t i = 0; i < values.size(); ++i)
        Put32(&bytes[4 * i], values[i]);
    return bytes;
}

int16_t TIFFWriteDirectory(TIFFSink* sink, const Plan& plan)
{
    uint32_t pieces = plan.across * plan.down;
    uint32_t bitsCount = plan.bits >= 16 ? plan.samples : 1;
    bool colorMap = plan.bits == 4 || plan.bits == 8;
    std::vector<Entry> entries;
    entries.push_back(TIFFMakeEntry(254, kTypeLong, 1, 0));
    entries.push_back(TIFFMakeEntry(256, kTypeLong, 1, uint32_t(plan.width)));
    entries.push_back(TIFFMakeEntry(257, kTypeLong, 1, uint32_t(plan.height)));
    entries.push_back(TIFFMakeEntry(258, kTypeShort, bitsCount, bitsCount == 1 ? uint32_t(plan.bits) : 0));
    entries.push_back(TIFFMakeEntry(259, kTypeShort, 1, plan.compressed ? 5 : 1));
    entries.push_back(TIFFMakeEntry(262, kTypeShort, 1, plan.photometric));
    if (!plan.tiled)
        entries.push_back(TIFFMakeEntry(273, kTypeLong, pieces, 0));
    entries.push_back(TIFFMakeEntry(277, kTypeShort, 1, plan.samples));
    if (!plan.tiled) {
        entries.push_back(TIFFMakeEntry(278, kTypeLong, 1, plan.rowsPerStrip));
        entries.push_back(TIFFMakeEntry(279, kTypeLong, pieces, 0));
    }
    entries.push_back(TIFFMakeEntry(282, kTypeRational, 1, 0));
    entries.push_back(TIFFMakeEntry(283, kTypeRational, 1, 0));
    entries.push_back(TIFFMakeEntry(284, kTypeShort, 1, 1));
    entries.push_back(TIFFMakeEntry(296, kTypeShort, 1, 2));
    entries.push_back(TIFFMakeEntry(317, kTypeShort, 1, plan.predictor));
    if (colorMap)
        entries.push_back(TIFFMakeEntry(320, kTypeShort, 3u << plan.bits, 0));
    if (plan.tiled) {
        entries.push_back(TIFFMakeEntry(322, kTypeLong, 1, kTileWidth));
        entries.push_back(TIFFMakeEntry(323, kTypeLong, 1, plan.rowsPerStrip));
        entries.push_back(TIFFMakeEntry(324, kTypeLong, pieces, 0));
        entries.push_back(TIFFMakeEntry(325, kTypeLong, pieces, 0));
    }
    if (plan.bits == 32)
        entries.push_back(TIFFMakeEntry(338, kTypeShort, 1, 1));

    // The entries' outside data, each item at an even offset.
    uint32_t n = uint32_t(entries.size());
    uint32_t at = TIFFEvenOffset(14 + 12 * n);
    std::vector<uint8_t> outside;
    auto place = [&](uint16_t tag, const std::vector<uint8_t>& bytes) {
        for (Entry& e : entries)
            if (e.tag == tag)
                e.value = at + uint32_t(outside.size());
        outside.insert(outside.end(), bytes.begin(), bytes.end());
        outside.resize(TIFFEvenOffset(outside.size()), 0);
    };
    // TIFFDefaultResolution: 72 dots per inch.
    std::vector<uint8_t> resolution(8);
    Put32(&resolution[0], 720000);
    Put32(&resolution[4], 10000);
    place(282, resolution);
    place(283, resolution);
    if (bitsCount > 1) {
        std::vector<uint8_t> values(2 * bitsCount);
        for (uint32_t i = 0; i < bitsCount; ++i)
            Put16(&values[2 * i], 8);
        place(258, values);
    }
    if (colorMap)
        place(320, TIFFMakeColorMap(plan));
    uint16_t countsTag = plan.tiled ? 325 : 279, offsetsTag = plan.tiled ? 324 : 273;
    uint32_t countsAt = 0, offsetsAt = 0;
    if (pieces > 1) {
        countsAt = at + uint32_t(outside.size());
        place(countsTag, std::vector<uint8_t>(4 * size_t(pieces)));
        offsetsAt = at + uint32_t(outside.size());
        place(offsetsTag, std::vector<uint8_t>(4 * size_t(pieces)));
    }

    std::vector<uint8_t> head(at, 0);
    head[0] = head[1] = 'I';
    Put16(&head[2], 42);
    Put32(&head[4], 8);
    Put16(&head[8], n);
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t* p = &head[10 + 12 * i];
        Put16(p, entries[i].tag);
        Put16(p + 2, entries[i].type);
        Put32(p + 4, entries[i].count);
        Put32(p + 8, entries[i].value);
    }
    head.insert(head.end(), outside.begin(), outside.end());
    int16_t err = WriteAt(sink, sink->start, uint32_t(head.size()), head.data());
    if (err)
        return err;

    DataWriter w{sink, uint32_t(head.size()), {}, {}};
    w.offsets.reserve(pieces);
    w.counts.reserve(pieces);
    err = plan.tiled ? TIFFWriteLZWTiles(&w, plan) : plan.compressed ? TIFFWriteLZWStrips(&w, plan)
                                                                     : TIFFWritePlainStrips(&w, plan);
    if (err)
        return err;
    uint32_t end = sink->position;
    if (pieces > 1) {
        err = WriteAt(sink, sink->start + countsAt, 4 * pieces, LongArray(w.counts).data());
        if (!err)
            err = WriteAt(sink, sink->start + offsetsAt, 4 * pieces, LongArray(w.offsets).data());
    } else {
        // TIFFEntryValue: the single strip's values go into their entries.
        for (uint32_t i = 0; i < n && !err; ++i) {
            uint8_t value[4];
            uint16_t tag = entries[i].tag;
            if (tag != countsTag && tag != offsetsTag)
                continue;
            Put32(value, tag == countsTag ? w.counts[0] : w.offsets[0]);
            err = WriteAt(sink, sink->start + 10 + 12 * i + 8, 4, value);
        }
    }
    return err ? err : TIFFSeek(sink, end);
}

}  // namespace

void TIFFSetProgressProc(TIFFProgressProc procedure) { gProgress = procedure; }

void TIFFProgress(uint64_t done, uint64_t total)
{
    if (gProgress && total)
        gProgress(int32_t(100 * done / total), int32_t(100 * done % total));
}

int16_t TIFFWriteBytes(TIFFSink* sink, uint32_t count, const uint8_t* bytes)
{
    if (uint64_t(sink->position) + count > UINT32_MAX)
        return kUnsupported;
    // A gap before the position (an item's even offset) is filled, so that
    // files are never positioned beyond their end and handles hold no
    // stray bytes.
    if (sink->position > sink->end) {
        const uint8_t zeros[2] = {};
        uint32_t gap = sink->position - sink->end;
        if (gap > sizeof zeros)
            return kUnsupported;
        int16_t err = sink->write(sink->context, sink->end, gap, zeros);
        if (err)
            return err;
        sink->end = sink->position;
    }
    int16_t err = count ? sink->write(sink->context, sink->position, count, bytes) : 0;
    if (err)
        return err;
    sink->position += count;
    sink->end = std::max(sink->end, sink->position);
    return 0;
}

int16_t TIFFSeek(TIFFSink* sink, uint32_t offset)
{
    sink->position = offset;
    return 0;
}

int16_t TIFFWriteDIB(TIFFSink* sink, const uint8_t* dib, uint64_t size)
{
    try {
        Plan plan;
        int16_t err = CheckBitmap(dib, size, &plan);
        return err ? err : TIFFWriteDirectory(sink, plan);
    } catch (const std::bad_alloc&) {
        return kNothingCompressed;
    }
}

size_t TIFFCompressLZW(const uint8_t* data, size_t size, uint8_t* codes)
{
    if (!size)
        return 0;
    std::vector<Hash> table(1);
    Hash& hash = table[0];
    TIFFResetHash(&hash);
    CodeWriter w{codes};
    int width = 9;
    uint32_t limit = 511, next = 258;
    TIFFPutCode(&w, 256, width);
    uint32_t string = data[0];
    for (size_t i = 1; i < size; ++i) {
        uint8_t c = data[i];
        int slot = TIFFHashLookup(hash, string, c);
        if (hash.key[slot] != -1) {
            string = hash.code[slot];
            continue;
        }
        hash.key[slot] = int32_t(string << 8 | c);
        hash.code[slot] = uint16_t(next++);
        TIFFPutCode(&w, string, width);
        string = c;
        if (next == limit && width == 12) {
            TIFFPutCode(&w, 256, width);
            TIFFResetHash(&hash);
            width = 9;
            limit = 511;
            next = 258;
        } else if (next > limit) {
            ++width;
            limit = (1u << width) - 1;
        }
    }
    TIFFPutCode(&w, string, width);
    if (next == limit)
        ++width;
    TIFFPutCode(&w, 257, width);
    TIFFPutCode(&w, 0, width);
    TIFFPutCode(&w, 0, width);
    return w.size;
}
