#include "gifdecode.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr int32_t kMaxCodeSize = 11;  // a larger clear code lies beyond the string table

struct ColourTable {
    uint8_t rgb[3 * 256];
    int32_t entries = 0;
};

int16_t GIFReadColorTable(GIFSource* source, int32_t entries, ColourTable* table)
{
    table->entries = 0;
    if (GIFReadBytes(source, 3 * entries, table->rgb))
        return kGIFFailed;
    table->entries = entries;
    return 0;
}

int16_t GIFSkipExtension(GIFSource* source)
{
    uint8_t scratch[256];
    uint8_t size = 0;
    if (GIFReadBytes(source, 1, &size))
        return kGIFFailed;
    while (size) {
        if (GIFReadBytes(source, size, scratch) || GIFReadBytes(source, 1, &size))
            return kGIFFailed;
    }
    return 0;
}

// Index buffers are cleared, so that an image whose data ends early shows
// colour 0 where nothing was decoded.
uint8_t* NewIndexBuffer(int32_t width, int32_t height)
{
    int64_t bytes = int64_t(width) * (int64_t(height) + 1);
    return static_cast<uint8_t*>(std::calloc(size_t(bytes > 0 ? bytes : 1), 1));
}

GIFColor16 Background(const GIFScreen& screen, const ColourTable& global)
{
    if (global.entries && screen.background >= 0 && screen.background < global.entries) {
        const uint8_t* c = &global.rgb[3 * screen.background];
        return {uint16_t(c[0] * 256), uint16_t(c[1] * 256), uint16_t(c[2] * 256)};
    }
    return {30000, 0, 0};
}

// One image after its separator: descriptor, colour table, data.
int16_t ReadImage(GIFSource* source, GIFCanvas* canvas, const ColourTable& global, ColourTable* local,
                  int64_t maxIndexBytes)
{
    uint8_t d[9];
    if (GIFReadBytes(source, 9, d))
        return kGIFFailed;
    int32_t left = GIFGetWord(d), top = GIFGetWord(d + 2);
    int32_t width = GIFGetWord(d + 4), height = GIFGetWord(d + 6);
    uint8_t flags = d[8];
    const ColourTable* colours = &global;
    if (flags & 0x80) {
        if (GIFReadColorTable(source, 2 << (flags & 7), local))
            return kGIFFailed;
        colours = local;
    }
    if (!colours->entries)
        return kGIFFailed;
    if (int64_t(width) * (int64_t(height) + 1) > maxIndexBytes)
        return kGIFFailed;
    uint8_t* indexes = NewIndexBuffer(width, height);
    if (!indexes)
        return kGIFFailed;
    int16_t err = GIFDecodeLZW(source, indexes, width, height);
    if (!err && (flags & 0x40))
        err = GIFDeinterlace(&indexes, width, height);
    if (!err)
        err = GIFIndexesToPixMap(indexes, colours->rgb, colours->entries, width, height, left, top, canvas);
    std::free(indexes);
    return err;
}

}  // namespace

uint16_t GIFGetWord(const uint8_t bytes[2]) { return uint16_t(bytes[0] + 256 * bytes[1]); }

int16_t GIFReadBytes(GIFSource* source, int32_t count, uint8_t* destination)
{
    if (source->error)
        return source->error;
    if (count <= 0)
        return 0;
    int16_t err = source->read ? source->read(source->context, count, destination) : kGIFFailed;
    if (err)
        source->error = kGIFFailed;
    return err;
}

int16_t GIFReadScreen(GIFSource* source, GIFScreen* screen)
{
    uint8_t b[13];
    int16_t err = GIFReadBytes(source, 6, b);
    if (err)
        return err;
    if (std::memcmp(b, "GIF", 3) != 0)
        return -1;
    err = GIFReadBytes(source, 7, b + 6);
    if (err)
        return err;
    screen->width = GIFGetWord(b + 6);
    screen->height = GIFGetWord(b + 8);
    screen->flags = b[10];
    screen->background = int8_t(b[11]);
    return 0;
}

int16_t GIFDecodePicture(GIFSource* source, GIFCanvas* canvas, int64_t maxIndexBytes)
{
    GIFScreen screen;
    if (!canvas || !canvas->create || GIFReadScreen(source, &screen))
        return kGIFFailed;
    ColourTable global, local;
    if ((screen.flags & 0x80) && GIFReadColorTable(source, 2 << (screen.flags & 7), &global))
        return kGIFFailed;
    if (screen.width > kGIFMaxScreenWidth || screen.height > kGIFMaxScreenHeight)
        return kGIFFailed;
    if (!canvas->create(canvas, screen.width, screen.height, Background(screen, global)))
        return kGIFFailed;
    bool imageRead = false;
    for (;;) {
        uint8_t b = 0;
        if (GIFReadBytes(source, 1, &b))
            return imageRead ? 0 : kGIFFailed;
        switch (b) {
        case kExtensionIntroducer:
            // A failed read shows at the next byte.
            if (!GIFReadBytes(source, 1, &b))
                GIFSkipExtension(source);
            break;
        case kImageSeparator:
            if (ReadImage(source, canvas, global, &local, maxIndexBytes))
                return kGIFFailed;
            imageRead = true;
            break;
        case kTrailer: return 0;
        default: break;
        }
    }
}

int16_t GIFDecodeLZW(GIFSource* source, uint8_t* indexes, int32_t width, int32_t height)
{
    uint8_t codeSize = 0;
    if (GIFReadBytes(source, 1, &codeSize) || codeSize > kMaxCodeSize)
        return kGIFFailed;
    GIFDecoder* d = new (std::nothrow) GIFDecoder;
    if (!d)
        return kGIFFailed;
    d->codeSize = codeSize;
    d->clearCode = 1 << codeSize;
    d->endCode = d->clearCode + 1;
    d->output = indexes;
    d->outputSize = int64_t(width) * (int64_t(height) + 1);
    for (int32_t i = 0; i < d->clearCode; i++)
        d->table[i] = {-1, uint8_t(i), uint8_t(i)};
    GIFLZWCode(d, d->clearCode);
    const int64_t total = int64_t(width) * height;
    uint32_t accumulator = 0;
    int32_t bits = 0;
    bool ended = false;
    while (!ended) {
        uint8_t block[255];
        uint8_t size = 0;
        if (GIFReadBytes(source, 1, &size) || size == 0 || GIFReadBytes(source, size, block))
            break;
        for (int32_t i = 0; i < size && !ended && d->position < total; i++) {
            accumulator |= uint32_t(block[i]) << bits;
            bits += 8;
            while (bits >= d->width) {
                int32_t code = int32_t(accumulator & d->mask);
                accumulator >>= d->width;
                bits -= d->width;
                if (code == d->endCode) {
                    // The zero-length block that closes the data.
                    GIFReadBytes(source, 1, &size);
                    ended = true;
                    break;
                }
                GIFLZWCode(d, code);
            }
        }
    }
    delete d;
    return 0;
}

void GIFLZWCode(GIFDecoder* d, int32_t code)
{
    if (code == d->clearCode) {
        d->next = d->clearCode + 2;
        d->width = d->codeSize + 1;
        d->mask = (1u << d->width) - 1;
        d->previous = -1;
        return;
    }
    bool added = false;
    if (code < d->next) {
        GIFEmitString(d, code);
        if (d->previous != -1 && d->next < kGIFTableSize) {
            d->table[d->next] = {int16_t(d->previous), d->table[d->previous].first, d->table[code].first};
            d->next++;
            added = true;
        }
    } else if (code == d->next && d->previous != -1) {
        uint8_t first = d->table[d->previous].first;
        d->table[d->next] = {int16_t(d->previous), first, first};
        GIFEmitString(d, d->next);
        d->next++;
        added = true;
    } else {
        return;
    }
    if (added && (d->next & d->mask) == 0 && d->next < kGIFTableSize) {
        d->width++;
        d->mask = 2 * d->mask + 1;
    }
    d->previous = code;
}

void GIFEmitString(GIFDecoder* d, int32_t entry)
{
    // Links always point to lower entries, so the walk ends at a root.
    int32_t length = 1;
    for (int32_t e = entry; d->table[e].link >= 0; e = d->table[e].link)
        length++;
    int64_t at = d->position + length - 1;
    for (int32_t e = entry; e >= 0; e = d->table[e].link, at--) {
        if (at < d->outputSize)
            d->output[at] = d->table[e].last;
    }
    d->position += length;
}

int16_t GIFDeinterlace(uint8_t** indexes, int32_t width, int32_t height)
{
    if (!indexes || !*indexes)
        return kGIFFailed;
    uint8_t* rows = NewIndexBuffer(width, height);
    if (!rows)
        return kGIFFailed;
    struct Pass {
        int32_t first, step;
    };
    static const Pass kPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    const uint8_t* from = *indexes;
    for (const Pass& p : kPasses) {
        for (int32_t row = p.first; row < height; row += p.step) {
            std::memcpy(rows + int64_t(row) * width, from, size_t(width));
            from += width;
        }
    }
    std::free(*indexes);
    *indexes = rows;
    return 0;
}

int16_t GIFIndexesToPixMap(const uint8_t* indexes, const uint8_t* colours, int32_t entries, int32_t width,
                           int32_t height, int32_t left, int32_t top, GIFCanvas* canvas)
{
    if (!indexes || !colours || !canvas || !canvas->pixels || left < 0 || top < 0)
        return kGIFFailed;
    for (int32_t i = 0; i < height && top + i < canvas->height; i++) {
        const uint8_t* row = indexes + int64_t(i) * width;
        uint8_t* pixel = canvas->pixels + int64_t(top + i) * canvas->rowBytes + int64_t(left) * 4;
        for (int32_t j = 0; j < width && left + j < canvas->width; j++, pixel += 4) {
            int32_t index = row[j] < entries ? row[j] : 0;
            pixel[0] = 0;
            std::memcpy(pixel + 1, colours + 3 * index, 3);
        }
    }
    return 0;
}
