#include "dibconvert.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "rle8.h"

namespace picfmt {

namespace {

struct Rgb {
    int r, g, b, pad;
};

// The source pixel `i` of a row as a colour.
Rgb ReadPixel(const uint8_t* row, int code, int i, const uint8_t* colours, int count)
{
    auto indexed = [&](int index) {
        if (index >= count || !colours)
            return Rgb{0, 0, 0, 0};
        const uint8_t* q = colours + 4 * index;
        return Rgb{q[2], q[1], q[0], 0};
    };
    switch (code) {
    case 1:
        return indexed((row[i >> 3] >> (7 - (i & 7))) & 1);
    case 4:
        return indexed((i & 1) ? row[i >> 1] & 0x0F : row[i >> 1] >> 4);
    case 8:
        return indexed(row[i]);
    case 16: {
        int v = row[2 * i] | (row[2 * i + 1] << 8);
        int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        return Rgb{(r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2), 0};
    }
    case 24:
        return Rgb{row[3 * i + 2], row[3 * i + 1], row[3 * i], 0};
    case 32:
        return Rgb{row[4 * i + 2], row[4 * i + 1], row[4 * i], row[4 * i + 3]};
    default:
        return Rgb{0, 0, 0, 0};
    }
}

int ReadIndex(const uint8_t* row, int code, int i)
{
    switch (code) {
    case 1:
        return (row[i >> 3] >> (7 - (i & 7))) & 1;
    case 4:
        return (i & 1) ? row[i >> 1] & 0x0F : row[i >> 1] >> 4;
    case 8:
        return row[i];
    default:
        return 0;
    }
}

void WriteIndex(uint8_t* row, int code, int i, int index)
{
    if (code == 1) {
        uint8_t bit = uint8_t(0x80u >> (i & 7));
        row[i >> 3] = uint8_t((index & 1) ? row[i >> 3] | bit : row[i >> 3] & ~bit);
    } else if (code == 4) {
        row[i >> 1] = (i & 1) ? uint8_t((row[i >> 1] & 0xF0) | (index & 0x0F))
                              : uint8_t((row[i >> 1] & 0x0F) | ((index & 0x0F) << 4));
    } else if (code == 8) {
        row[i] = uint8_t(index);
    }
}

void WriteColour(uint8_t* row, int code, int i, const Rgb& c)
{
    switch (code) {
    case 16: {
        int v = ((c.r / 8 * 32 + c.g / 8) << 5) | (c.b >> 3);
        row[2 * i] = uint8_t(v);
        row[2 * i + 1] = uint8_t(v >> 8);
        break;
    }
    case 24:
        row[3 * i] = uint8_t(c.b), row[3 * i + 1] = uint8_t(c.g), row[3 * i + 2] = uint8_t(c.r);
        break;
    case 32:
        row[4 * i] = uint8_t(c.b), row[4 * i + 1] = uint8_t(c.g), row[4 * i + 2] = uint8_t(c.r);
        row[4 * i + 3] = uint8_t(c.pad);
        break;
    case 0:
        row[4 * i] = uint8_t(c.pad), row[4 * i + 1] = uint8_t(c.r), row[4 * i + 2] = uint8_t(c.g);
        row[4 * i + 3] = uint8_t(c.b);
        break;
    default:
        break;
    }
}

int64_t RowBytesOf(int bits, int64_t width) { return (bits * width + 31) / 32 * 4; }

int Luminance(int r, int g, int b) { return (19595 * r + 38470 * g + 7471 * b + 32768) >> 16; }

// One result row from colours, with optional error diffusion.
class RowWriter {
public:
    // Device rows look colours up in a table of `tbits` per channel and
    // make one-bit greys by the plain average.
    RowWriter(int bits, bool grey, bool dither, int32_t width, const Palette& palette,
              const std::vector<uint8_t>& table, int tbits = 5, bool deviceGrey = false)
        : bits_(bits), grey_(grey), dither_(dither && width > 5), width_(width), palette_(palette), table_(table),
          tbits_(tbits), deviceGrey_(deviceGrey)
    {
        if (dither_)
            errors_.assign(size_t(3) * size_t(width) * 3, 0);
    }

    void Write(const std::vector<Rgb>& colours, uint8_t* row, DitherDirection& direction)
    {
        if (bits_ < 8)
            std::memset(row, 0, size_t(RowBytesOf(bits_, width_)));
        bool back = direction.rightToLeft;
        direction.rightToLeft = !direction.rightToLeft;
        for (int32_t k = 0; k < width_; ++k) {
            int32_t x = back ? width_ - 1 - k : k;
            Rgb c = colours[size_t(x)];
            if (dither_) {
                int* e = Err(0, x);
                c.r = std::clamp(c.r + e[0] / 48, 0, 255);
                c.g = std::clamp(c.g + e[1] / 48, 0, 255);
                c.b = std::clamp(c.b + e[2] / 48, 0, 255);
            }
            if (bits_ == 1 || grey_) {
                int y = deviceGrey_ && bits_ == 1 ? (c.r + c.g + c.b) / 3 : Luminance(c.r, c.g, c.b);
                c.r = c.g = c.b = y;
            } else if (bits_ == 4) {
                int mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
                if (mx - mn <= 31)
                    c.r = c.g = c.b = (c.r + c.g + c.b) / 3;
            }
            Rgb written = c;
            if (bits_ <= 8) {
                uint32_t cell = bits_ == 8 ? RgbCell(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), tbits_)
                                           : HsvCell(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), tbits_);
                int index = std::min<int>(table_[cell], int(palette_.size() / 4) - 1);
                const uint8_t* q = palette_.data() + 4 * index;
                written = Rgb{q[2], q[1], q[0], 0};
                WriteIndex(row, bits_, x, index);
            } else {
                written.pad = 0;
                WriteColour(row, bits_, x, written);
                if (bits_ == 16)
                    written = Rgb{c.r & 0xF8, c.g & 0xF8, c.b & 0xF8, 0};
            }
            if (dither_)
                Spread(x, back ? -1 : 1, c, written);
        }
        if (dither_) {
            size_t line = size_t(width_) * 3;
            std::memmove(errors_.data(), errors_.data() + line, 2 * line * sizeof(int));
            std::fill(errors_.begin() + std::ptrdiff_t(2 * line), errors_.end(), 0);
        }
    }

private:
    int* Err(int line, int32_t x) { return errors_.data() + (size_t(line) * size_t(width_) + size_t(x)) * 3; }

    void Spread(int32_t x, int dir, const Rgb& c, const Rgb& written)
    {
        int e[3] = {c.r - written.r, c.g - written.g, c.b - written.b};
        if (bits_ > 16)
            return;
        if (bits_ == 1) {
            int avg = (e[0] + e[1] + e[2]) / 3;
            e[0] = e[1] = e[2] = avg;
        }
        auto add = [&](int line, int offset, int weight) {
            int32_t p = std::clamp<int32_t>(x + offset * dir, 0, width_ - 1);
            if (line == 0 && p == x)
                return;  // nothing left ahead on the current line
            int* t = Err(line, p);
            for (int ch = 0; ch < 3; ++ch)
                t[ch] += e[ch] * weight;
        };
        add(0, 1, 7), add(0, 2, 5);
        static const int next[5] = {3, 5, 7, 5, 3}, after[5] = {1, 3, 5, 3, 1};
        for (int k = 0; k < 5; ++k) {
            add(1, k - 2, next[k]);
            add(2, k - 2, after[k]);
        }
    }

    int bits_;
    bool grey_, dither_;
    int32_t width_;
    const Palette& palette_;
    const std::vector<uint8_t>& table_;
    int tbits_;
    bool deviceGrey_;
    std::vector<int> errors_;
};

const uint8_t* ImageRow(const PackedDib& src, int32_t r)
{
    int32_t h = src.header.height;
    int32_t stored = h > 0 ? h - 1 - r : r;
    return src.bits + size_t(src.info.rowBytes) * size_t(stored);
}

bool StandardMasks(const PackedDib& src)
{
    if (src.header.compression != kBitFields)
        return true;
    uint32_t m[3];
    std::memcpy(m, src.colours, sizeof m);
    if (src.info.bits == 16)
        return m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x001F;
    return m[0] == 0xFF0000 && m[1] == 0x00FF00 && m[2] == 0x0000FF;
}

}  // namespace

std::vector<int32_t> NearestSteps(int32_t sw, int32_t dw)
{
    std::vector<int32_t> steps(size_t(std::max(dw, 0)));
    if (dw <= 0 || sw <= 0)
        return steps;
    int64_t e = 2 * int64_t(sw - 1) - (dw - 1), pos = 0;
    for (int32_t j = 0; j < dw; ++j) {
        steps[size_t(j)] = int32_t(std::min<int64_t>(pos, sw - 1));
        if (dw == 1)
            break;
        while (e >= 0) {
            ++pos;
            e -= 2 * int64_t(dw - 1);
        }
        e += 2 * int64_t(sw - 1);
    }
    return steps;
}

void ConvertRow(int first, int end, int dcode, uint8_t* drow, int sfirst, int send, int scode,
                const uint8_t* srow, const uint8_t* scolours, int scount, const uint8_t* table, int tbits)
{
    if (!drow || !srow || !scolours || first < 0 || first >= end || sfirst < 0 || sfirst >= send)
        return;
    std::vector<int32_t> steps = NearestSteps(send - sfirst, end - first);
    for (int j = first; j < end; ++j) {
        int i = sfirst + steps[size_t(j - first)];
        if (dcode == 1 || dcode == 4 || dcode == 8) {
            int index = 0;
            if (table && tbits >= 3 && tbits <= 5) {
                Rgb c = ReadPixel(srow, scode, i, scolours, scount);
                index = table[dcode == 8 ? RgbCell(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), tbits)
                                         : HsvCell(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), tbits)];
            } else if (dcode == scode) {
                index = ReadIndex(srow, scode, i);
            }
            WriteIndex(drow, dcode, j, index);
        } else {
            WriteColour(drow, dcode, j, ReadPixel(srow, scode, i, scolours, scount));
        }
    }
}

Palette PopularityPalette(const PackedDib& src, const RectI& area)
{
    Palette standard = StandardPalette(8);
    struct Bin {
        uint64_t count = 0, r = 0, g = 0, b = 0;
    };
    std::vector<Bin> bins(32768);
    int count = int(src.info.colours);
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const uint8_t* row = ImageRow(src, y);
        for (int32_t x = area.left; x < area.right; ++x) {
            Rgb c = ReadPixel(row, src.info.bits, x, src.colours, count);
            Bin& bin = bins[RgbCell(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 5)];
            ++bin.count;
            bin.r += uint64_t(c.r), bin.g += uint64_t(c.g), bin.b += uint64_t(c.b);
        }
    }
    std::vector<uint32_t> used;
    for (uint32_t i = 0; i < bins.size(); ++i)
        if (bins[i].count)
            used.push_back(i);
    std::stable_sort(used.begin(), used.end(), [&](uint32_t a, uint32_t b) { return bins[a].count > bins[b].count; });
    size_t n = std::min<size_t>(used.size(), 256);
    Palette p(1024, 0);
    for (size_t k = 0; k < n; ++k) {
        const Bin& bin = bins[used[k]];
        double c = double(bin.count);
        p[4 * k] = uint8_t(double(bin.b) / c + 0.5);
        p[4 * k + 1] = uint8_t(double(bin.g) / c + 0.5);
        p[4 * k + 2] = uint8_t(double(bin.r) / c + 0.5);
    }
    for (size_t k = n; k < 256; ++k)
        std::memcpy(&p[4 * k], &standard[4 * (k - n)], 4);
    return p;
}

size_t ConvertDIB(uint8_t* dst, size_t dstSize, int depth, int32_t width, int32_t height, const PackedDib& source,
                  const RectI* srcRect, bool dither, bool standardPalette, DitherDirection& direction)
{
    if (!source.start || width <= 0 || height <= 0)
        return 0;
    // Run-length sources are decoded first; unusual bit-field masks are refused.
    std::vector<uint8_t> expanded;
    PackedDib src = source;
    if (src.header.compression == kRle8) {
        if (!ExpandRle8(source, 0, std::nullopt, expanded, nullptr) ||
            !ReadPackedDib(expanded.data(), expanded.size(), src))
            return 0;
    } else if (src.header.compression == kRle4 || !StandardMasks(src)) {
        return 0;
    }
    int32_t sw = src.header.width, sh = src.header.height < 0 ? -src.header.height : src.header.height;
    RectI area = {0, 0, sw, sh};
    if (srcRect) {
        area = *srcRect;
        if (area.left >= area.right || area.top >= area.bottom || area.left < 0 || area.top < 0 ||
            area.right > sw || area.bottom > sh)
            return 0;
    }
    bool grey = depth > 32;
    int bits = grey ? depth - 32 : depth;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return 0;
    int colours = bits <= 8 ? 1 << bits : 0;
    int64_t rowBytes = RowBytesOf(bits, width);
    int64_t size64 = 40 + 4 * int64_t(colours) + rowBytes * height;
    if (size64 > INT32_MAX)
        return 0;
    size_t size = size_t(size64);
    if (!dst)
        return size;
    if (dstSize < size)
        return 0;

    Palette palette;
    int srcBits = src.info.bits;
    if (bits == 1) {
        palette = StandardPalette(1);
    } else if (bits == 4) {
        palette = grey ? GreyRamp(16) : StandardPalette(4);
    } else if (bits == 8) {
        if (grey) {
            palette = GreyRamp(256);
        } else if (srcBits <= 8 || standardPalette) {
            palette = StandardPalette(8);
            if (srcBits == 8 && !standardPalette)
                std::memcpy(palette.data(), src.colours, 4 * std::min<size_t>(src.info.colours, 256));
        } else {
            palette = PopularityPalette(src, area);
        }
    }
    DibHeader h{};
    h.size = 40;
    h.width = width;
    h.height = height;
    h.planes = 1;
    h.bitCount = uint16_t(bits);
    h.compression = kRgb;
    h.sizeImage = uint32_t(rowBytes * height);
    h.clrUsed = h.clrImportant = uint32_t(colours);
    std::memcpy(dst, &h, sizeof h);
    if (!palette.empty())
        std::memcpy(dst + 40, palette.data(), palette.size());

    if (bits >= srcBits)
        dither = false;
    std::vector<uint8_t> table;
    if (bits <= 8 && !BuildInverseTable(palette.data(), colours, 5, table))
        return size;
    uint8_t* pixels = dst + 40 + 4 * colours;
    int32_t areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    std::vector<int32_t> steps = NearestSteps(areaWidth, width);
    std::vector<Rgb> row(static_cast<size_t>(width));
    RowWriter writer(bits, grey, dither, width, palette, table);
    int count = int(src.info.colours);
    for (int32_t i = 1; i <= areaHeight; ++i) {
        int64_t from = int64_t(height) * (i - 1) / areaHeight, to = int64_t(height) * i / areaHeight;
        if (i == areaHeight)
            to = height;
        if (from >= to)
            continue;
        const uint8_t* srow = ImageRow(src, area.top + i - 1);
        for (int32_t x = 0; x < width; ++x)
            row[size_t(x)] = ReadPixel(srow, srcBits, area.left + steps[size_t(x)], src.colours, count);
        for (int64_t t = from; t < to; ++t)
            writer.Write(row, pixels + size_t(rowBytes) * size_t(height - 1 - t), direction);
    }
    return size;
}

bool DitherToDevice(const PackedDib& src, const RectI& area, int32_t width, int32_t height, int deviceBits,
                    const Palette& palette, const std::vector<uint8_t>& table, int tbits, DitherDirection& direction,
                    const std::function<void(int32_t line, const uint8_t* row)>& emit)
{
    if (!src.start || src.header.compression != kRgb || width <= 0 || height <= 0 || palette.empty() ||
        (deviceBits != 1 && deviceBits != 4 && deviceBits != 8) || tbits < 3 || tbits > 5 ||
        table.size() != size_t(1) << (3 * tbits))
        return false;
    int32_t sw = src.header.width, sh = src.header.height < 0 ? -src.header.height : src.header.height;
    if (area.left < 0 || area.top < 0 || area.left >= area.right || area.top >= area.bottom || area.right > sw ||
        area.bottom > sh)
        return false;
    int32_t areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    std::vector<int32_t> steps = NearestSteps(areaWidth, width);
    std::vector<Rgb> row(size_t(width), Rgb{0, 0, 0, 0});
    std::vector<uint8_t> out(size_t(RowBytesOf(deviceBits, width)));
    RowWriter writer(deviceBits, false, true, width, palette, table, tbits, true);
    int count = int(src.info.colours);
    for (int32_t i = 1; i <= areaHeight; ++i) {
        int64_t from = int64_t(height) * (i - 1) / areaHeight, to = int64_t(height) * i / areaHeight;
        if (i == areaHeight)
            to = height;
        if (from >= to)
            continue;
        const uint8_t* srow = ImageRow(src, area.top + i - 1);
        for (int32_t x = 0; x < width; ++x)
            row[size_t(x)] = ReadPixel(srow, src.info.bits, area.left + steps[size_t(x)], src.colours, count);
        for (int64_t t = from; t < to; ++t) {
            writer.Write(row, out.data(), direction);
            emit(int32_t(t), out.data());
        }
    }
    return true;
}

}  // namespace picfmt
