#include "cubicroots.h"

#include <algorithm>
#include <cmath>

#include "bezier.h"
#include "spacevectors.h"

namespace {

// Complex numbers are kept in a Coord: x is the real part, y the imaginary.
Coord ComplexMul(Coord a, Coord b)
{
    return Coord{a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x};
}

Coord ComplexSqrt(Coord z)
{
    double r = LenVector(z.x, z.y);
    if (std::fabs(z.y) >= 1e-12 || z.x <= 0.0) {
        double th = COAtan2(z.y, z.x) / 2.0;
        double m = std::sqrt(r);
        return Coord{m * std::cos(th), m * std::sin(th)};
    }
    return Coord{std::sqrt(r), 0.0};
}

Coord ComplexCbrt(Coord z)
{
    double m = std::cbrt(LenVector(z.x, z.y));
    if (std::fabs(z.y) >= 1e-12) {
        double th = COAtan2(z.y, z.x) / 3.0;
        return Coord{m * std::cos(th), m * std::sin(th)};
    }
    return Coord{z.x < 0.0 ? -m : m, 0.0};
}

}  // namespace

int32_t SolveCubic(double a, double b, double c, double d, double roots[3])
{
    if (std::fabs(a) < 1e-6) {
        roots[2] = kNoRoot;
        return SolveQuadratic(b, c, d, roots);
    }
    double s = b / (3.0 * a);
    double f = b / a;
    double g = c / a;
    double q = (s * (s * (f - s) - g) + d / a) / 2.0;
    double p = (g + 3.0 * s * s - 2.0 * s * f) / 3.0;
    Coord sqrtD = ComplexSqrt(Coord{p * p * p + q * q, 0.0});
    Coord u = ComplexCbrt(Coord{sqrtD.x - q, sqrtD.y});
    Coord v = ComplexCbrt(Coord{-q - sqrtD.x, -sqrtD.y});

    const Coord w{-0.5, 0.8660254037844386};
    const Coord wBar{-0.5, -0.8660254037844386};
    Coord wu = ComplexMul(w, u), wBarV = ComplexMul(wBar, v);
    Coord wBarU = ComplexMul(wBar, u), wv = ComplexMul(w, v);
    const Coord cand[3] = {{u.x + v.x, u.y + v.y},
                           {wu.x + wBarV.x, wu.y + wBarV.y},
                           {wBarU.x + wv.x, wBarU.y + wv.y}};
    for (int i = 0; i < 3; ++i)
        roots[i] = std::fabs(cand[i].y) >= 1e-6 ? kNoRoot : cand[i].x - s;

    std::sort(roots, roots + 3);
    if (roots[1] - roots[0] < 1e-6)
        roots[0] = kNoRoot;
    if (roots[2] - roots[1] < 1e-6)
        roots[1] = kNoRoot;
    std::sort(roots, roots + 3);
    int32_t n = 0;
    for (int i = 0; i < 3; ++i)
        if (roots[i] < kNoRootLimit)
            ++n;
    return n;
}

void SpanValueRange(double* minV, double* maxV, double c0, double c1, double c2, double c3,
                    double t0, double t1)
{
    auto value = [&](double t) { return c0 + t * (c1 + t * (c2 + t * c3)); };
    auto add = [&](double t) {
        if (t > t0 && t < t1) {
            double v = value(t);
            *minV = std::min(*minV, v);
            *maxV = std::max(*maxV, v);
        }
    };
    double v0 = value(t0), v1 = value(t1);
    *minV = std::min(v0, v1);
    *maxV = std::max(v0, v1);
    if (std::fabs(c3) >= 1e-12) {
        double disc = 4.0 * c2 * c2 - 12.0 * c1 * c3;
        if (disc > 1e-12) {
            double r = std::sqrt(disc);
            add((-2.0 * c2 + r) / (6.0 * c3));
            add((-2.0 * c2 - r) / (6.0 * c3));
        }
    } else if (std::fabs(c2) > 1e-12) {
        add(-c1 / (2.0 * c2));
    }
}
