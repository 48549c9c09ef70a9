#include "qdmath.h"

#include <cmath>
#include <algorithm>
#include <cstring>

namespace qdmath {

int16_t RoundShort(double value)
{
    if (value > 32767.0)
        return 32767;
    if (value < -32767.0)
        return -32767;
    return int16_t(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

void BuildDitherTable(DitherTable& table)
{
    int m[8][8] = {{0}};
    int n = 1;
    for (int d : {64, 16, 4}) {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                int v = m[y][x];
                m[y][x + n] = v + 2 * d;
                m[y + n][x] = v + 3 * d;
                m[y + n][x + n] = v + d;
            }
        n *= 2;
    }
    std::memset(table.rows[0], 0xFF, 8);
    std::memset(table.rows[127], 0, 8);
    for (int i = 1; i < 127; ++i)
        for (int j = 0; j < 8; ++j) {
            uint8_t row = 0;
            for (int k = 0; k < 8; ++k)
                if (m[k][j] < 255 - 2 * i)
                    row |= uint8_t(1 << k);
            table.rows[i][j] = row;
        }
}

int GreyLevel(int red, int green, int blue)
{
    return (77 * red + 151 * green + 28 * blue) / 512;
}

void DitherPattern(const DitherTable& table, const uint8_t pat[8], int foreLevel, int backLevel, uint8_t out[8])
{
    const uint8_t* f = table.rows[foreLevel & 127];
    const uint8_t* b = table.rows[backLevel & 127];
    bool any = false;
    for (int j = 0; j < 8; ++j) {
        out[j] = uint8_t((b[j] & ~pat[j]) | (f[j] & pat[j]));
        any |= out[j] != 0;
    }
    if (!any)
        for (int j = 0; j < 8; ++j)
            out[j] = uint8_t((b[j] & ~pat[j]) | (pat[j] & table.rows[64][j]));
}

namespace {
enum { kInside = 0, kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };
int OutCode(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    int code = kInside;
    if (x < left)
        code |= kLeft;
    else if (x > right)
        code |= kRight;
    if (y < top)
        code |= kTop;
    else if (y > bottom)
        code |= kBottom;
    return code;
}
}  // namespace

bool ClipSegment(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1, int32_t left, int32_t top, int32_t right,
                 int32_t bottom)
{
    int c0 = OutCode(x0, y0, left, top, right, bottom);
    int c1 = OutCode(x1, y1, left, top, right, bottom);
    for (int guard = 0; guard < 8; ++guard) {
        if (!(c0 | c1))
            return true;
        if (c0 & c1)
            return false;
        int out = c0 ? c0 : c1;
        int64_t x = 0, y = 0;
        int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
        if (out & kBottom) {
            x = x0 + dx * (bottom - y0) / dy;
            y = bottom;
        } else if (out & kTop) {
            x = x0 + dx * (top - y0) / dy;
            y = top;
        } else if (out & kRight) {
            y = y0 + dy * (right - x0) / dx;
            x = right;
        } else {
            y = y0 + dy * (left - x0) / dx;
            x = left;
        }
        if (out == c0) {
            x0 = int32_t(x);
            y0 = int32_t(y);
            c0 = OutCode(x0, y0, left, top, right, bottom);
        } else {
            x1 = int32_t(x);
            y1 = int32_t(y);
            c1 = OutCode(x1, y1, left, top, right, bottom);
        }
    }
    return !(c0 | c1);
}

int16_t AngleOfPoint(int top, int left, int bottom, int right, int h, int v)
{
    if (top >= bottom || left >= right)
        return 0;
    double dx = double(bottom - top) * (h - (left + right) / 2.0);
    double dy = double(right - left) * (v - (top + bottom) / 2.0);
    if (std::fabs(dx) < 0.00001 && std::fabs(dy) < 0.00001)
        return 0;
    int a = RoundShort(std::atan2(-dy, dx) * 180.0 / M_PI);
    return int16_t(a <= 90 ? 90 - a : 450 - a);
}

void OvalPoint(int top, int left, int bottom, int right, int angle, int16_t& h, int16_t& v)
{
    int a = 90 - angle;
    if (a < 0)
        a += 360;
    double theta = a * M_PI / 180.0;
    h = RoundShort((left + right) / 2.0 + (right - left) / 2.0 * std::cos(theta));
    v = RoundShort((top + bottom) / 2.0 - (bottom - top) / 2.0 * std::sin(theta));
}

std::vector<double> ArcOutline(int top, int left, int bottom, int right, int start, int arc)
{
    int a = 90 - start;
    if (a < 0)
        a += 360;
    double theta0 = a * M_PI / 180.0;
    double sweep = -arc * M_PI / 180.0;
    double cx = (left + right - 1) / 2.0, cy = (top + bottom - 1) / 2.0;
    double rx = (right - left - 1) / 2.0, ry = (bottom - top - 1) / 2.0;
    double rho = std::max(std::max(rx, ry), 0.5);
    long k = long(sweep / (2.0 / std::sqrt(rho)));
    long n = k < 0 ? 1 - k : (k == 0 ? 1 : k + 1);
    double delta = sweep / double(n);
    std::vector<double> points;
    points.reserve(size_t(2 * (n + 1)));
    double c = std::cos(theta0), s = std::sin(theta0);
    const double cd = std::cos(delta), sd = std::sin(delta);
    for (long j = 0; j <= n; ++j) {
        points.push_back(cx + rx * c);
        points.push_back(cy - ry * s);
        double nc = c * cd - s * sd;
        s = s * cd + c * sd;
        c = nc;
    }
    return points;
}

// Truncating fixed-point steps throughout: hue 62259, saturation 0x8000 and
// value 0xFFFF give blue 0xA666, what these steps compute.
void HsvToRgb(uint16_t hue, uint16_t saturation, uint16_t value, uint16_t rgb[3])
{
    uint32_t h6 = uint32_t(hue) * 6;
    uint32_t sector = h6 >> 16, f = h6 & 0xFFFF;
    uint32_t s = saturation, fs = (f * s) >> 16;
    uint32_t x[3] = {0, 0, 0};
    switch (sector) {
    case 0: x[0] = 0; x[1] = s - fs; x[2] = s; break;
    case 1: x[0] = fs; x[1] = 0; x[2] = s; break;
    case 2: x[0] = s; x[1] = 0; x[2] = s - fs; break;
    case 3: x[0] = s; x[1] = fs; x[2] = 0; break;
    case 4: x[0] = s - fs; x[1] = s; x[2] = 0; break;
    default: x[0] = 0; x[1] = s; x[2] = fs; break;
    }
    for (int i = 0; i < 3; ++i)
        rgb[i] = uint16_t((uint64_t(0x10000 - x[i]) * value) >> 16);
}

void RgbToHsv(const uint16_t rgb[3], uint16_t hsv[3])
{
    int32_t r = rgb[0], g = rgb[1], b = rgb[2];
    int32_t max = std::max(r, std::max(g, b)), min = std::min(r, std::min(g, b));
    hsv[2] = uint16_t(max);
    hsv[1] = max ? uint16_t(int64_t(max - min) * 0xFFFF / max) : 0;
    if (hsv[1] == 0 || max == min) {
        hsv[0] = 0;
        return;
    }
    int64_t d = max - min;
    int64_t hue;
    if (r == max && b == min)
        hue = 10922 * int64_t(g - b) / d;
    else if (g == max && b == min)
        hue = 10922 + 10922 * int64_t(g - r) / d;
    else if (g == max)
        hue = 21845 + 10922 * int64_t(b - r) / d;
    else if (b == max && r == min)
        hue = 32768 + 10922 * int64_t(b - g) / d;
    else if (b == max)
        hue = 43690 + 10922 * int64_t(r - g) / d;
    else
        hue = 54613 + 10922 * int64_t(r - b) / d;
    hsv[0] = uint16_t(hue);
}

void HslToRgb(uint16_t hue, uint16_t saturation, uint16_t lightness, uint16_t rgb[3])
{
    int64_t l = lightness, s = saturation;
    int64_t m2 = l <= 0x8000 ? (l * (0x10000 + s)) >> 16 : l + s - ((l * s) >> 16);
    int64_t m1 = 2 * l - m2;
    uint32_t h6 = uint32_t(hue) * 6;
    uint32_t sector = h6 >> 16;
    int64_t f = h6 & 0xFFFF;
    int64_t rising = ((0x10000 - f) * m1 + f * m2) >> 16;
    int64_t falling = ((0x10000 - f) * m2 + f * m1) >> 16;
    int64_t c[3];
    switch (sector) {
    case 0: c[0] = m2; c[1] = rising; c[2] = m1; break;
    case 1: c[0] = falling; c[1] = m2; c[2] = m1; break;
    case 2: c[0] = m1; c[1] = m2; c[2] = rising; break;
    case 3: c[0] = m1; c[1] = falling; c[2] = m2; break;
    case 4: c[0] = rising; c[1] = m1; c[2] = m2; break;
    default: c[0] = m2; c[1] = m1; c[2] = falling; break;
    }
    for (int i = 0; i < 3; ++i)
        rgb[i] = uint16_t(std::clamp<int64_t>(c[i], 0, 0xFFFF));
}

void RgbToHsvBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t hsv[3])
{
    int max = std::max<int>(r, std::max<int>(g, b)), min = std::min<int>(r, std::min<int>(g, b));
    hsv[2] = uint8_t(max);
    int s = max ? (max - min) * 255 / max : 0;
    hsv[1] = uint8_t(s);
    if (s == 0) {
        hsv[0] = 0;
        return;
    }
    int d = max - min, h;
    if (r == max) {
        h = 40 * (g - b) / d;
        if (h < 0)
            h += 240;
    } else if (g == max) {
        h = 80 + 40 * (b - r) / d;
    } else {
        h = 160 + 40 * (r - g) / d;
    }
    hsv[0] = uint8_t(h * 256 / 240);
}

void SpreadAdvances(std::vector<int>& advances, int difference)
{
    int n = int(advances.size());
    if (n < 2)
        return;
    int each = difference / (n - 1), rest = difference % (n - 1);
    for (int i = 0; i < n - 1; ++i)
        advances[size_t(i)] += each;
    int step = rest < 0 ? -1 : 1;
    for (int i = n - 2; i >= 0 && rest != 0; --i, rest -= step)
        advances[size_t(i)] += step;
}

}  // namespace qdmath
