#include "colortables.h"

#include "quickdraw/pure/qdmath.h"

#include <algorithm>

namespace picfmt {

namespace {

void Push(Palette& p, int r, int g, int b)
{
    p.push_back(uint8_t(b));
    p.push_back(uint8_t(g));
    p.push_back(uint8_t(r));
    p.push_back(0);
}

}  // namespace

Palette StandardPalette(int bits)
{
    Palette p;
    if (bits == 1) {
        Push(p, 0, 0, 0);
        Push(p, 255, 255, 255);
    } else if (bits == 4) {
        static const uint8_t vga[16][3] = {
            {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128}, {0, 128, 128},
            {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255},
            {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        for (const auto& c : vga)
            Push(p, c[0], c[1], c[2]);
    } else if (bits == 8) {
        Push(p, 0, 0, 0);
        Push(p, 255, 255, 255);
        for (int v = 238; v >= 17; v -= 17)
            if (v != 204 && v != 153 && v != 102 && v != 51)
                Push(p, v, v, v);
        for (int v = 255; v >= 17; v -= 17)
            Push(p, 0, 0, v);
        for (int v = 255; v >= 17; v -= 17)
            Push(p, 0, v, 0);
        for (int v = 255; v >= 17; v -= 17)
            Push(p, v, 0, 0);
        for (int b = 255; b >= 0; b -= 51)
            for (int g = 255; g >= 0; g -= 51)
                for (int r = 255; r >= 0; r -= 51) {
                    int nonZero = (r != 0) + (g != 0) + (b != 0);
                    bool white = r == 255 && g == 255 && b == 255;
                    if (!white && nonZero != 0 && nonZero != 1)
                        Push(p, r, g, b);
                }
    }
    return p;
}

Palette GreyRamp(int entries)
{
    Palette p;
    for (int i = 0; i < entries; ++i) {
        int v = i * 255 / (entries - 1);
        Push(p, v, v, v);
    }
    return p;
}

uint32_t HsvCell(uint8_t r, uint8_t g, uint8_t b, int bits)
{
    uint8_t hsv[3];
    qdmath::RgbToHsvBytes(r, g, b, hsv);
    return RgbCell(hsv[0], hsv[1], hsv[2], bits);
}

bool BuildInverseTable(const uint8_t* q, int count, int bits, std::vector<uint8_t>& cells)
{
    if (!q || count < 1 || count > 256 || bits < 3 || bits > 5)
        return false;
    // The same palettes are asked for again and again (the standard tables,
    // a device's colours): keep the last few tables.
    struct Cached {
        std::vector<uint8_t> palette, cells;
        int bits = 0;
    };
    static Cached cache[4];
    static int nextSlot = 0;
    for (const Cached& c : cache)
        if (c.bits == bits && c.palette.size() == size_t(count) * 4 && std::equal(c.palette.begin(), c.palette.end(), q)) {
            cells = c.cells;
            return true;
        }
    bool hsvAxes = count <= 16;
    std::vector<int> c0(static_cast<size_t>(count)), c1(static_cast<size_t>(count)), c2(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        uint8_t r = q[4 * i + 2], g = q[4 * i + 1], b = q[4 * i];
        if (hsvAxes) {
            uint8_t hsv[3];
            qdmath::RgbToHsvBytes(r, g, b, hsv);
            c0[size_t(i)] = hsv[0], c1[size_t(i)] = hsv[1], c2[size_t(i)] = hsv[2];
        } else {
            c0[size_t(i)] = r, c1[size_t(i)] = g, c2[size_t(i)] = b;
        }
    }
    int n = 1 << bits, s = 8 - bits, half = 1 << (s - 1);
    cells.assign(size_t(1) << (3 * bits), 0);
    for (int a = 0; a < n; ++a)
        for (int m = 0; m < n; ++m)
            for (int z = 0; z < n; ++z) {
                int x0 = (a << s) + half, x1 = (m << s) + half, x2 = (z << s) + half;
                int best = 0;
                long bestD = -1;
                for (int i = 0; i < count; ++i) {
                    long d0 = x0 - c0[size_t(i)], d1 = x1 - c1[size_t(i)], d2 = x2 - c2[size_t(i)];
                    long d = d0 * d0 + d1 * d1 + d2 * d2;
                    if (bestD < 0 || d < bestD) {
                        bestD = d;
                        best = i;
                    }
                }
                cells[(size_t(a) << (2 * bits)) | (size_t(m) << bits) | size_t(z)] = uint8_t(best);
            }
    for (int i = 0; i < count; ++i)
        if (q[4 * i] == 0 && q[4 * i + 1] == 0 && q[4 * i + 2] == 0) {
            cells.front() = uint8_t(i);
            break;
        }
    for (int i = count - 1; i >= 0; --i)
        if (q[4 * i] == 255 && q[4 * i + 1] == 255 && q[4 * i + 2] == 255) {
            cells.back() = uint8_t(i);
            break;
        }
    Cached& slot = cache[nextSlot];
    nextSlot = (nextSlot + 1) % 4;
    slot.palette.assign(q, q + size_t(count) * 4);
    slot.cells = cells;
    slot.bits = bits;
    return true;
}

}  // namespace picfmt
