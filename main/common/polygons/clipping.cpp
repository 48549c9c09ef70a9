#include "clipping.h"

#include <cmath>

namespace {

constexpr double kEps = 0.00001;

uint8_t OutsideCode(const BoxType* box, double x, double y)
{
    uint8_t code = 0;
    if (x < box->xMin)
        code |= 1;
    if (x > box->xMax)
        code |= 2;
    if (y < box->yMin)
        code |= 4;
    if (y > box->yMax)
        code |= 8;
    return code;
}

uint8_t InsideCode(const BoxType* box, double x, double y)
{
    uint8_t code = 0;
    if (x >= box->xMin)
        code |= 1;
    if (x <= box->xMax)
        code |= 2;
    if (y >= box->yMin)
        code |= 4;
    if (y <= box->yMax)
        code |= 8;
    return code;
}

struct Pieces {
    double* x1;
    double* y1;
    double* x2;
    double* y2;
    int16_t n = 0;

    void Add(double ax, double ay, double bx, double by)
    {
        if (n >= 2)
            return;
        x1[n] = ax;
        y1[n] = ay;
        x2[n] = bx;
        y2[n] = by;
        n++;
    }
};

}  // namespace

void COAdjustWindow(double* xMin, double* yMin, double* xMax, double* yMax, int16_t w, int16_t h)
{
    // A zero height would give an infinite window.
    if (w <= 0 || h <= 0)
        return;
    double height = *yMax - *yMin;
    double width = *xMax - *xMin;
    double r = double(h) / double(w);
    if (height > r * width) {
        double f = (height / r - width) / 2.0;
        *xMin -= f;
        *xMax += f;
    } else {
        double f = (r * width - height) / 2.0;
        *yMin -= f;
        *yMax += f;
    }
}

bool COClipLine(const BoxType* box, double* x1, double* y1, double* x2, double* y2)
{
    uint8_t c1 = OutsideCode(box, *x1, *y1);
    uint8_t c2 = OutsideCode(box, *x2, *y2);
    if (c1 & c2)
        return true;
    if ((c1 | c2) & 3) {
        double m = (*y2 - *y1) / (*x2 - *x1);
        if (c1 & 1) {
            *y1 += m * (box->xMin - *x1);
            *x1 = box->xMin;
        } else if (c2 & 1) {
            *y2 += m * (box->xMin - *x2);
            *x2 = box->xMin;
        }
        if (c1 & 2) {
            *y1 += m * (box->xMax - *x1);
            *x1 = box->xMax;
        } else if (c2 & 2) {
            *y2 += m * (box->xMax - *x2);
            *x2 = box->xMax;
        }
        c1 = OutsideCode(box, *x1, *y1) & 12;
        c2 = OutsideCode(box, *x2, *y2) & 12;
        if (c1 & c2)
            return true;
        if ((c1 | c2) == 0)
            return false;
    }
    if ((c1 | c2) & 12) {
        double m = (*x2 - *x1) / (*y2 - *y1);
        if (c1 & 4) {
            *x1 += m * (box->yMin - *y1);
            *y1 = box->yMin;
        } else if (c2 & 4) {
            *x2 += m * (box->yMin - *y2);
            *y2 = box->yMin;
        }
        if (c1 & 8) {
            *x1 += m * (box->yMax - *y1);
            *y1 = box->yMax;
        } else if (c2 & 8) {
            *x2 += m * (box->yMax - *y2);
            *y2 = box->yMax;
        }
    }
    return false;
}

bool COClipLineOutBox(const BoxType* box, double x1[2], double y1[2], double x2[2], double y2[2],
                      int16_t* count)
{
    uint8_t a = InsideCode(box, x1[0], y1[0]);
    uint8_t b = InsideCode(box, x2[0], y2[0]);
    if (a == 15 && b == 15) {
        *count = 0;
        return true;
    }
    if ((a | b) != 15) {
        *count = 1;
        return false;
    }
    const double px[2] = {x1[0], x2[0]};
    const double py[2] = {y1[0], y2[0]};
    const int left = px[0] <= px[1] ? 0 : 1;
    const int lower = py[0] <= py[1] ? 0 : 1;
    const int right = 1 - left;
    const int upper = 1 - lower;
    Pieces pieces{x1, y1, x2, y2};
    double dx = px[1] - px[0];
    double dy = py[1] - py[0];

    if (std::fabs(dx) >= kEps && std::fabs(dy) >= kEps) {
        // Each end outside gives at most one piece: a line through a corner
        // meets two boundaries at the same point.
        bool used[2] = {false, false};
        double m = dy / dx;
        if (px[left] < box->xMin) {
            double y = py[left] + m * (box->xMin - px[left]);
            if (y >= box->yMin && y <= box->yMax) {
                pieces.Add(px[left], py[left], box->xMin, y);
                used[left] = true;
            }
        }
        if (px[right] > box->xMax) {
            double y = py[right] + m * (box->xMax - px[right]);
            if (y >= box->yMin && y <= box->yMax) {
                pieces.Add(box->xMax, y, px[right], py[right]);
                used[right] = true;
            }
        }
        if (py[lower] < box->yMin && !used[lower]) {
            double x = px[lower] + (box->yMin - py[lower]) / m;
            if (x >= box->xMin && x <= box->xMax) {
                pieces.Add(px[lower], py[lower], x, box->yMin);
                used[lower] = true;
            }
        }
        if (py[upper] > box->yMax && !used[upper]) {
            double x = px[upper] + (box->yMax - py[upper]) / m;
            if (x >= box->xMin && x <= box->xMax)
                pieces.Add(x, box->yMax, px[upper], py[upper]);
        }
        // A segment that passes by a corner of the box misses it entirely.
        *count = pieces.n > 0 ? pieces.n : 1;
        return false;
    }
    if (std::fabs(dy) < kEps) {
        if (px[left] < box->xMin)
            pieces.Add(px[left], py[left], box->xMin, py[left]);
        if (px[right] > box->xMax)
            pieces.Add(box->xMax, py[right], px[right], py[right]);
    } else {
        if (py[lower] < box->yMin)
            pieces.Add(px[lower], py[lower], px[lower], box->yMin);
        if (py[upper] > box->yMax)
            pieces.Add(px[upper], box->yMax, px[upper], py[upper]);
    }
    *count = pieces.n;
    return false;
}

uint8_t RectOutcodeOf(int16_t x, int16_t y, int16_t top, int16_t left, int16_t bottom, int16_t right)
{
    uint8_t code = 0;
    if (x < left)
        code |= kOutLeft;
    else if (x > right)
        code |= kOutRight;
    if (y < top)
        code |= kOutAbove;
    else if (y > bottom)
        code |= kOutBelow;
    return code;
}

bool ClipSegmentToBounds(int16_t* x1, int16_t* y1, int16_t* x2, int16_t* y2, int16_t top, int16_t left,
                         int16_t bottom, int16_t right)
{
    uint8_t c1 = RectOutcodeOf(*x1, *y1, top, left, bottom, right);
    uint8_t c2 = RectOutcodeOf(*x2, *y2, top, left, bottom, right);
    while (c1 | c2) {
        if (c1 & c2)
            return false;
        bool first = c1 != 0;
        uint8_t c = first ? c1 : c2;
        // Products of 16-bit differences can exceed 32 bits; the quotient
        // lies between the two ends and fits 16 bits again.
        int64_t ax = *x1, ay = *y1, bx = *x2, by = *y2;
        int64_t x, y;
        if (c & (kOutLeft | kOutRight)) {
            x = (c & kOutLeft) ? left : right;
            y = ay + (by - ay) * (x - ax) / (bx - ax);
        } else {
            y = (c & kOutAbove) ? top : bottom;
            x = ax + (bx - ax) * (y - ay) / (by - ay);
        }
        if (first) {
            *x1 = int16_t(x);
            *y1 = int16_t(y);
            c1 = RectOutcodeOf(*x1, *y1, top, left, bottom, right);
        } else {
            *x2 = int16_t(x);
            *y2 = int16_t(y);
            c2 = RectOutcodeOf(*x2, *y2, top, left, bottom, right);
        }
    }
    return true;
}
