#include "bitmapdraw.h"

#include <algorithm>
#include <cstring>

namespace picfmt {

bool ClipDibRects(RectI& src, RectI& dst, const RectI& clip)
{
    RectI d = {std::max(dst.left, clip.left), std::max(dst.top, clip.top), std::min(dst.right, clip.right),
               std::min(dst.bottom, clip.bottom)};
    if (d.left >= d.right || d.top >= d.bottom)
        return false;
    if (d.left == dst.left && d.top == dst.top && d.right == dst.right && d.bottom == dst.bottom)
        return true;
    int16_t sw = int16_t(src.right - src.left), sh = int16_t(src.bottom - src.top);
    int16_t dw = int16_t(dst.right - dst.left), dh = int16_t(dst.bottom - dst.top);
    if (dw == 0 || dh == 0)
        return false;
    double fx = double(sw) / dw, fy = double(sh) / dh;
    RectI s = {src.left + DoubleToLong((d.left - dst.left) * fx), src.top + DoubleToLong((d.top - dst.top) * fy),
               src.left + DoubleToLong((d.right - dst.left) * fx), src.top + DoubleToLong((d.bottom - dst.top) * fy)};
    src = RectI{std::max(src.left, s.left), std::max(src.top, s.top), std::min(src.right, s.right),
                std::min(src.bottom, s.bottom)};
    dst = d;
    return src.left < src.right && src.top < src.bottom;
}

namespace {
bool Is(const uint8_t* q, uint32_t rgb)
{
    return q[2] == ((rgb >> 16) & 0xFF) && q[1] == ((rgb >> 8) & 0xFF) && q[0] == (rgb & 0xFF);
}
void Put(uint8_t* q, uint32_t rgb)
{
    q[0] = uint8_t(rgb), q[1] = uint8_t(rgb >> 8), q[2] = uint8_t(rgb >> 16), q[3] = 0;
}
}  // namespace

bool SetMonoColours(uint8_t* q, bool set, uint32_t foreground, uint32_t background)
{
    const uint32_t black = 0, white = 0xFFFFFF;
    bool inOrder = set ? Is(q, black) && Is(q + 4, white) : Is(q, foreground) && Is(q + 4, background);
    if (set) {
        Put(q, inOrder ? foreground : background);
        Put(q + 4, inOrder ? background : foreground);
    } else {
        Put(q, inOrder ? black : white);
        Put(q + 4, inOrder ? white : black);
    }
    return inOrder;
}

std::vector<Band> PlanBands(int32_t sh, int32_t rowBytes, int32_t y, int32_t h)
{
    std::vector<Band> bands;
    if (sh <= 0 || rowBytes <= 0)
        return bands;
    int32_t perBand = std::max<int32_t>(1, 32768 / rowBytes);
    int32_t previousTop = y + h;
    for (int32_t below = 0; below < sh; below += perBand) {
        int32_t rows = std::min(perBand, sh - below);
        int32_t above = sh - below - rows;
        int32_t top = y + DoubleToShort(double(above) * h / sh);
        bands.push_back(Band{below, rows, top, previousTop - top});
        previousTop = top;
    }
    return bands;
}

std::vector<RowRun> PlanRowRuns(int32_t sourceRows, int32_t lines)
{
    std::vector<RowRun> runs;
    if (sourceRows <= 0 || lines <= 0)
        return runs;
    for (int32_t t = 0; t < lines; ++t) {
        int32_t r = int32_t(int64_t(t) * sourceRows / lines);
        if (!runs.empty() && runs.back().sourceRow == r)
            ++runs.back().lines;
        else
            runs.push_back(RowRun{r, t, 1});
    }
    return runs;
}

int32_t MemoryDeviceRowBytes(const MemoryPixels& src, const RectI& area, int32_t rows, int bits,
                             const std::vector<uint8_t>& table, int tbits)
{
    int32_t w = area.right - area.left, h = area.bottom - area.top;
    bool indexed = bits == 1 || bits == 4 || bits == 8;
    if (!src.Holds(area) || w <= 0 || h <= 0 || rows <= 0 || (!indexed && bits != 24) ||
        (indexed && (tbits < 3 || tbits > 5 || table.size() != size_t(1) << (3 * tbits))))
        return 0;
    int64_t stride = (int64_t(bits) * w + 31) / 32 * 4;
    if (stride * rows > INT32_MAX)
        return 0;
    return int32_t(stride);
}

void MemoryRowToDevice(const MemoryPixels& src, const RectI& area, int32_t r, int bits,
                       const std::vector<uint8_t>& table, int tbits, uint8_t* line, int32_t rowBytes)
{
    std::memset(line, 0, size_t(rowBytes));
    for (int32_t x = 0; x < area.right - area.left; ++x) {
        const uint8_t* p = src.At(area.left + x, area.top + r);
        if (bits == 24) {
            line[size_t(3 * x)] = p[3], line[size_t(3 * x + 1)] = p[2], line[size_t(3 * x + 2)] = p[1];
            continue;
        }
        int index = table[bits == 8 ? RgbCell(p[1], p[2], p[3], tbits) : HsvCell(p[1], p[2], p[3], tbits)];
        if (bits == 8)
            line[size_t(x)] = uint8_t(index);
        else if (bits == 4)
            line[size_t(x / 2)] |= uint8_t((index & 0x0F) << ((x & 1) ? 0 : 4));
        else
            line[size_t(x / 8)] |= uint8_t((index & 1) << (7 - (x & 7)));
    }
}

void MemoryToDeviceRows(const MemoryPixels& src, const RectI& area, int32_t rows, int bits,
                        const std::vector<uint8_t>& table, int tbits, uint8_t* image, int32_t rowBytes)
{
    size_t stride = size_t(rowBytes);
    for (const RowRun& run : PlanRowRuns(area.bottom - area.top, rows)) {
        // Bottom-up: the run's lowest line comes first in memory.
        uint8_t* first = image + stride * size_t(rows - run.firstLine - run.lines);
        MemoryRowToDevice(src, area, run.sourceRow, bits, table, tbits, first, rowBytes);
        for (int32_t k = 1; k < run.lines; ++k)
            std::memcpy(first + stride * size_t(k), first, stride);
    }
}

}  // namespace picfmt
