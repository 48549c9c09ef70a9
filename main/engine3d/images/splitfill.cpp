#include "splitfill.h"

#include <cmath>
#include <cstring>

namespace {

double Side(const SplitLine& line, double x, double y) { return line.a * x + line.b * y + line.c; }

// The column where the row changes colour: columns before it take f0's
// side, the rest the other side. n when the row does not change.
int32_t CrossingColumn(double f0, double f1, int32_t n)
{
    if ((f0 <= 0 && f1 <= 0) || (f0 > 0 && f1 > 0))
        return n;
    double t = f0 * n / (f0 - f1);
    if (!(t >= 0))
        return 0;
    return t >= n ? n : int32_t(t);
}

void PutIndex(uint8_t* row, int32_t column, int16_t size, uint32_t index)
{
    if (size == 16) {
        uint16_t value = uint16_t(index);
        std::memcpy(row + 2 * column, &value, 2);
        return;
    }
    if (size == 8) {
        row[column] = uint8_t(index);
        return;
    }
    int32_t bit = column * size;
    int shift = 8 - size - bit % 8;
    uint8_t mask = uint8_t((1 << size) - 1);
    uint8_t& byte = row[bit / 8];
    byte = uint8_t((byte & ~(mask << shift)) | ((index & mask) << shift));
}

}  // namespace

void SplitFillDirect(const SplitFillTarget& target, const SplitLine& line, const uint8_t colour1[3],
                     const uint8_t colour2[3], bool blend)
{
    if (!target.base || target.rowBytes <= 0)
        return;
    const int bytes = target.pixelSize == 24 ? 3 : 4;
    const int first = bytes == 4 ? 1 : 0;
    const int32_t n = target.rowBytes / bytes;
    blend = blend && std::memcmp(colour1, colour2, 3) != 0;
    for (int32_t y = 0; y < target.rows; ++y) {
        uint8_t* row = target.base + int64_t(y) * target.rowBytes;
        const double f0 = Side(line, 0, y);
        const double f1 = Side(line, n, y);
        const bool firstIsOne = f0 > 0;
        const bool changes = (f0 > 0) != (f1 > 0);
        const int32_t xc = CrossingColumn(f0, f1, n);
        for (int32_t x = 0; x < n; ++x) {
            const bool one = x < xc ? firstIsOne : !firstIsOne;
            const uint8_t* own = one ? colour1 : colour2;
            const uint8_t* other = one ? colour2 : colour1;
            uint8_t* pixel = row + bytes * x;
            if (bytes == 4)
                pixel[0] = 0;
            const double f = std::fabs(Side(line, x, y));
            if (blend && changes && f > 0 && f < 1) {
                for (int k = 0; k < 3; ++k)
                    pixel[first + k] = uint8_t((0.5 + f / 2) * own[k] + (0.5 - f / 2) * other[k]);
            } else {
                std::memcpy(pixel + first, own, 3);
            }
        }
    }
}

void SplitFillIndexed(const SplitFillTarget& target, const SplitLine& line, uint32_t index1, uint32_t index2)
{
    const int16_t size = target.pixelSize;
    if (!target.base || target.rowBytes <= 0 || (size != 1 && size != 2 && size != 4 && size != 8 && size != 16))
        return;
    const int32_t n = int32_t(int64_t(target.rowBytes) * 8 / size);
    for (int32_t y = 0; y < target.rows; ++y) {
        uint8_t* row = target.base + int64_t(y) * target.rowBytes;
        const double f0 = Side(line, target.left, y);
        const double f1 = Side(line, double(target.left) + n, y);
        const int32_t xc = CrossingColumn(f0, f1, n);
        const uint32_t before = f0 > 0 ? index1 : index2;
        const uint32_t after = f0 > 0 ? index2 : index1;
        for (int32_t x = 0; x < n; ++x)
            PutIndex(row, x, size, x < xc ? before : after);
    }
}

int16_t FitBox(int16_t mode, int16_t* margin, double targetWidth, double targetHeight, PixBox* box)
{
    *margin = 0;
    if (mode < 1 || mode > 3)
        return 0;
    const double w = double(box->right) - box->left;
    const double h = double(box->bottom) - box->top;
    const double rw = w / targetWidth;
    const double rh = h / targetHeight;
    if (!std::isfinite(rw) || !std::isfinite(rh) || rw <= 0 || rh <= 0)
        return 0;
    // Margins larger than a 16-bit box can hold leave the box alone.
    auto apply = [&](double m, int16_t* low, int16_t* high, int sign) -> bool {
        double t = std::trunc(m);
        double newLow = *low - sign * t;
        double newHigh = *high + sign * t;
        if (!(std::fabs(t) <= 32767) || newLow < -32768 || newHigh > 32767 || newLow > 32767 || newHigh < -32768)
            return false;
        *low = int16_t(newLow);
        *high = int16_t(newHigh);
        *margin = int16_t(t);
        return true;
    };
    if (mode == 1) {
        if (rw <= rh)
            return apply((targetWidth * rh - w) / 2, &box->left, &box->right, 1) ? 2 : 0;
        return apply((rw * targetHeight - h) / 2, &box->top, &box->bottom, 1) ? 1 : 0;
    }
    if (rw <= rh)
        return apply((h - rw * targetHeight) / 2, &box->top, &box->bottom, -1) ? 4 : 0;
    return apply((w - targetWidth * rh) / 2, &box->left, &box->right, -1) ? 3 : 0;
}

void CopyPixelsWithMask(uint8_t* destination, const uint8_t* source, int32_t destinationRowBytes,
                        int32_t sourceRowBytes, int32_t width, int32_t height, int16_t kind, int16_t margin,
                        uint16_t* flags)
{
    if (!destination || !source || width <= 0 || height <= 0 || int64_t(destinationRowBytes) < 4 * int64_t(width))
        return;
    const int32_t copied = destinationRowBytes < sourceRowBytes ? destinationRowBytes : sourceRowBytes;
    bool maskFound = false;
    for (int32_t i = 0; i < height; ++i) {
        uint8_t* row = destination + int64_t(i) * destinationRowBytes;
        std::memcpy(row, source + int64_t(i) * sourceRowBytes, size_t(copied));
        if (flags && (*flags & 1) && row[4 * (i < width - 1 ? i : width - 1)] != 0)
            maskFound = true;
    }
    if (flags && (*flags & 1)) {
        for (int32_t i = 0; i < height && !maskFound; ++i)
            for (int32_t j = 0; j < width && !maskFound; ++j)
                maskFound = destination[int64_t(i) * destinationRowBytes + 4 * j] != 0;
        if (maskFound)
            return;
        *flags = uint16_t(*flags & ~1u);
    }
    for (int32_t i = 0; i < height; ++i)
        for (int32_t j = 0; j < width; ++j) {
            uint8_t& mask = destination[int64_t(i) * destinationRowBytes + 4 * j];
            if (kind == 1)
                mask = margin <= i && i <= height - margin ? 0xFF : 0;
            else if (kind == 2)
                mask = margin <= j && j <= width - margin ? 0xFF : 0;
        }
}
