// Ellipse routines in degrees and the real root finders they rest on.
#include "ellipse.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegZero = 5e-10;
constexpr double kRootMerge = 8e-6;
constexpr int kMaxHalvings = 99;
constexpr int kMaxBracketTries = 300;  // 10^300 is still finite

double Poly(const double* coef, int degree, double x)
{
    double v = coef[0];
    for (int i = 1; i <= degree; ++i)
        v = v * x + coef[i];
    return v;
}

// Bisection between lo (value below 0) and hi (value above 0).
double Bisect(const double* coef, int degree, double lo, double hi)
{
    double mid = (lo + hi) / 2.0;
    for (int i = 0; i < kMaxHalvings; ++i) {
        const double v = Poly(coef, degree, mid);
        if (v == 0.0)
            break;
        if (v > 0.0)
            hi = mid;
        else
            lo = mid;
        mid = (lo + hi) / 2.0;
        const double scale = std::max(std::fabs(mid), 1.0);
        if (std::fabs(hi - lo) < 2.5e-19 * scale)
            break;
    }
    return mid;
}

// A power of ten (times sign) where the polynomial has the wanted sign.
bool Bracket(const double* coef, int degree, double sign, bool wantPositive, double* at)
{
    double x = sign;
    for (int i = 0; i < kMaxBracketTries; ++i, x *= 10.0) {
        const double v = Poly(coef, degree, x);
        if (wantPositive ? v > 0.0 : v < 0.0) {
            *at = x;
            return true;
        }
    }
    return false;
}

// Merges values closer than kRootMerge into their mean; returns the count.
int32_t MergeRoots(double* roots, int32_t n)
{
    std::sort(roots, roots + n);
    int32_t out = 0;
    for (int32_t i = 0; i < n;) {
        int32_t j = i + 1;
        double sum = roots[i];
        while (j < n && roots[j] - roots[i] < kRootMerge)
            sum += roots[j++];
        roots[out++] = sum / (j - i);
        i = j;
    }
    return out;
}

}  // namespace

double DegSin(double deg)
{
    return std::sin(deg * kDegToRad);
}

double DegCos(double deg)
{
    return std::cos(deg * kDegToRad);
}

double DegAtan2(double y, double x)
{
    return NormDeg360(std::atan2(y, x) * kRadToDeg);
}

double NormDeg360(double deg)
{
    if (std::fabs(deg) < kDegZero)
        return 0.0;
    if (deg < 0.0) {
        deg = std::fmod(deg, 360.0);
        if (deg < 0.0)
            deg += 360.0;
    } else if (deg > 360.0) {
        deg = std::fmod(deg, 360.0);
        if (deg == 0.0)
            deg = 360.0;  // as stepping down by 360 would stop
    }
    return std::fabs(deg) < kDegZero ? 0.0 : deg;
}

void DegRotate(double* x, double* y, double deg, double u, double v)
{
    const double c = DegCos(deg);
    const double s = DegSin(deg);
    *x = u * c - v * s;
    *y = u * s + v * c;
}

double Square(double x)
{
    return x * x;
}

int32_t QuadraticRealRoots(double roots[2], double a, double b, double c)
{
    const double tol = std::max(1e-8 * std::max({std::fabs(a), std::fabs(b), std::fabs(c)}), 1e-8);
    if (std::fabs(a) < tol) {
        if (std::fabs(b) < tol)
            return 0;
        roots[0] = -c / b;
        return 1;
    }
    double disc = b * b - 4.0 * a * c;
    if (disc < -tol)
        return 0;
    disc = std::fabs(disc);
    const double root = disc > tol ? std::sqrt(disc) : 0.0;
    const double r1 = (root - b) / (2.0 * a);
    const double r2 = (-b - root) / (2.0 * a);
    if (std::fabs(r1 - r2) < kRootMerge) {
        roots[0] = (r1 + r2) / 2.0;
        return 1;
    }
    roots[0] = r1;
    roots[1] = r2;
    return 2;
}

int32_t CubicRealRoots(double roots[3], double a, double b, double c, double d)
{
    if (std::fabs(a) < 2.5e-19)
        return QuadraticRealRoots(roots, b, c, d);
    double coef[4] = {a, b, c, d};
    if (a < 0.0)
        for (double& k : coef)
            k = -k;
    double hi = 0.0, lo = 0.0;
    if (!Bracket(coef, 3, 1.0, true, &hi) || !Bracket(coef, 3, -1.0, false, &lo))
        return 0;  // only with non-finite coefficients
    const double r = Bisect(coef, 3, lo, hi);
    double quad[2];
    const double qb = coef[1] + coef[0] * r;
    const int32_t nq = QuadraticRealRoots(quad, coef[0], qb, coef[2] + qb * r);
    double all[3] = {r, 0.0, 0.0};
    for (int32_t i = 0; i < nq; ++i)
        all[1 + i] = quad[i];
    const int32_t n = MergeRoots(all, 1 + nq);
    std::copy(all, all + n, roots);
    return n;
}

int32_t QuarticRealRoots(double roots[4], double a, double b, double c, double d, double e)
{
    const double coef[5] = {a, b, c, d, e};
    const double biggest = std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d), std::fabs(e)});
    if (biggest < 1e-20)
        return kAllRealRoots;
    if (std::fabs(a) < 1e-20)
        return CubicRealRoots(roots, b, c, d, e);
    double p[5];
    for (int i = 0; i < 5; ++i)
        p[i] = a < 0.0 ? -coef[i] : coef[i];
    // The lowest point of the quartic lies at a root of its derivative; a
    // lowest value up to rounding above 0 is a double root.
    double stat[3];
    const int32_t ns = CubicRealRoots(stat, 4.0 * p[0], 3.0 * p[1], 2.0 * p[2], p[3]);
    if (ns <= 0)
        return 0;
    double xMin = stat[0];
    double vMin = Poly(p, 4, xMin);
    for (int32_t i = 1; i < ns; ++i) {
        const double v = Poly(p, 4, stat[i]);
        if (v < vMin) {
            vMin = v;
            xMin = stat[i];
        }
    }
    const double scale = std::max({1.0, std::fabs(xMin)});
    if (vMin > 1e-12 * biggest * scale * scale * scale * scale)
        return 0;
    double r = xMin;
    if (vMin < 0.0) {
        // Walk right from the lowest point until the value is positive.
        double hi = xMin;
        double step = 1.0;
        for (int i = 0; i < kMaxBracketTries && Poly(p, 4, hi) <= 0.0; ++i, step *= 10.0)
            hi = xMin + step;
        r = Bisect(p, 4, xMin, hi);
    }
    const double cb = p[1] + p[0] * r;
    const double cc = p[2] + cb * r;
    const double cd = p[3] + cc * r;
    double cubic[3];
    const int32_t nc = CubicRealRoots(cubic, p[0], cb, cc, cd);
    double all[4] = {r, 0.0, 0.0, 0.0};
    for (int32_t i = 0; i < nc; ++i)
        all[1 + i] = cubic[i];
    const int32_t n = MergeRoots(all, 1 + nc);
    std::copy(all, all + n, roots);
    return n;
}

void EllipsePointAtDistance(double* x, double* y, double cx, double cy, double a, double b,
                            double axisDeg, double start, double span, double px, double py,
                            double dist, double* arcPos)
{
    double fx, fy;
    DegRotate(&fx, &fy, -axisDeg, px - cx, py - cy);
    double ex = 0.0, ey = 0.0;  // the chosen point in the ellipse's frame
    if (a >= kDegZero && b >= kDegZero) {
        const double X = fx / a, Y = fy / a, k = b / a, q = 1.0 - k * k;
        double roots[4];
        const int32_t n = QuarticRealRoots(roots, q * q, -2.0 * X * q, X * X + Y * Y * k * k - q * q,
                                           2.0 * X * q, -X * X);
        if (n == kAllRealRoots) {
            ex = a * DegCos(start + span / 2.0);
            ey = b * DegSin(start + span / 2.0);
        } else {
            // Candidates that meet the normal condition win; the others count
            // only when rounding rejected every candidate.
            double bestNormal = INFINITY, bestAny = INFINITY;
            double anyX = 0.0, anyY = 0.0;
            for (int32_t i = 0; i < n; ++i) {
                if (std::fabs(roots[i]) > 1.001)
                    continue;
                const double c = std::clamp(roots[i], -1.0, 1.0);
                const double t0 = std::acos(c);
                for (const double t : {t0, 2.0 * M_PI - t0}) {
                    const double s = std::sin(t);
                    const double diff = std::fabs(std::hypot(a * c - fx, b * s - fy) - dist);
                    if (std::fabs(c * k * Y - s * (X - c * q)) <= 0.001 && diff < bestNormal) {
                        bestNormal = diff;
                        ex = a * c;
                        ey = b * s;
                    }
                    if (diff < bestAny) {
                        bestAny = diff;
                        anyX = a * c;
                        anyY = b * s;
                    }
                }
            }
            if (bestNormal == INFINITY) {
                ex = anyX;
                ey = anyY;
            }
        }
    }
    if (arcPos) {
        double pos = 0.0;
        if (span != 0.0 && a >= kDegZero && b >= kDegZero) {
            pos = std::fmod(DegAtan2(ey / b, ex / a) - start, 360.0);
            if (pos < 0.0)
                pos += 360.0;
            pos /= span;
            if (pos > (360.0 / span + 1.0) / 2.0)
                pos -= 360.0 / span;
        }
        *arcPos = pos;
    }
    DegRotate(x, y, axisDeg, ex, ey);
    *x += cx;
    *y += cy;
}

namespace {

struct FramePoint {
    double x, y;
};

// Moves p, a point of the ellipse (a, b) beside a crossing with the circle
// about (u, v), along the ellipse onto that crossing by Newton's steps on
// the ellipse's parameter. A point whose step is long or does not settle
// (no crossing near, or a touching point) is left where it is.
FramePoint OntoCircle(FramePoint p, double a, double b, double u, double v, double radius)
{
    double t = std::atan2(p.y / b, p.x / a);
    for (int i = 0; i < 8; ++i) {
        const double c = std::cos(t), s = std::sin(t);
        const double dx = a * c - u, dy = b * s - v;
        const double g = dx * dx + dy * dy - radius * radius;
        const double slope = 2.0 * (dy * b * c - dx * a * s);
        if (g == 0.0)
            return FramePoint{a * c, b * s};
        const double step = g / slope;
        if (!(std::fabs(step) < 0.01))
            return p;
        t -= step;
        if (std::fabs(step) < 1e-15)
            break;
    }
    return FramePoint{a * std::cos(t), b * std::sin(t)};
}

// Adds p unless a recorded point lies within tol of it.
void AddDistinct(FramePoint* pts, int32_t* n, FramePoint p, double tol)
{
    if (*n >= 4)
        return;
    for (int32_t i = 0; i < *n; ++i)
        if (std::hypot(pts[i].x - p.x, pts[i].y - p.y) < tol)
            return;
    pts[(*n)++] = p;
}

}  // namespace

int32_t XEllipseCircleDeg(double x[4], double y[4], double cx, double cy, double a, double b,
                          double axisDeg, double start, double span, double ccx, double ccy,
                          double radius, double ellipseAngles[4], double circleAngles[4])
{
    (void)start;  // crossings are sought on the whole ellipse
    (void)span;
    if (!(a >= kDegZero && b >= kDegZero) || !(radius >= 0.0))
        return 0;
    double u, v;
    DegRotate(&u, &v, -axisDeg, ccx - cx, ccy - cy);
    // Work with the longer semi-axis along x: a quarter turn (x, y) -> (y, -x).
    const bool swapped = b > a;
    const double A = swapped ? b : a, B = swapped ? a : b;
    const double U = swapped ? v : u, V = swapped ? -u : v;
    const double tol = 0.0001 * (a + b + radius);

    FramePoint pts[4];
    int32_t n = 0;
    double tx, ty;
    EllipsePointAtDistance(&tx, &ty, 0.0, 0.0, A, B, 0.0, 0.0, 360.0, U, V, radius, nullptr);
    if (std::fabs(std::hypot(tx - U, ty - V) - radius) < tol)
        pts[n++] = FramePoint{tx, ty};  // a touching point, recorded first

    const double Us = U / A, Vs = V / A, Rs = radius / A, k = B / A, q = 1.0 - k * k;
    const double W = Us * Us + Vs * Vs + k * k - Rs * Rs;
    double roots[4];
    const int32_t nr = QuarticRealRoots(roots, q * q, -4.0 * q * Us,
                                        4.0 * Us * Us + 2.0 * q * W + 4.0 * k * k * Vs * Vs,
                                        -4.0 * Us * W, W * W - 4.0 * k * k * Vs * Vs);
    if (nr == kAllRealRoots)
        return 0;  // the circle is the ellipse: no separate points
    // A point of the ellipse is a crossing only when it lies on the circle
    // too: with the circle's centre just off the main axis, sin t of one sign
    // gives a point beside the circle, or beside the crossing of a nearby
    // root; moved onto the crossing it lies beside, it counts once, and such
    // points do not crowd out the crossings of the other roots.
    auto add = [&](FramePoint p) {
        p = OntoCircle(p, A, B, U, V, radius);
        if (std::fabs(std::hypot(p.x - U, p.y - V) - radius) < tol)
            AddDistinct(pts, &n, p, tol);
    };
    for (int32_t i = 0; i < nr; ++i) {
        if (std::fabs(roots[i]) > 1.001)
            continue;
        const double c = std::clamp(roots[i], -1.0, 1.0);
        // The circle's equation relates sin t to cos t: lin * sin = rhs.
        const double lin = 2.0 * k * Vs;
        const double rhs = q * c * c - 2.0 * Us * c + W;
        if (std::fabs(lin) >= 0.001) {
            const double s = std::clamp(rhs / lin, -1.0, 1.0);
            add(FramePoint{A * c, B * s});
            continue;
        }
        if (std::fabs(lin) < kDegZero && std::fabs(rhs) > 0.001)
            continue;
        const double s = std::sqrt(std::max(0.0, 1.0 - c * c));
        add(FramePoint{A * c, B * s});
        const double angle = std::acos(c) * kRadToDeg;
        if (angle > 0.15 && angle < 179.85)
            add(FramePoint{A * c, -B * s});
    }

    for (int32_t i = 0; i < n; ++i) {
        const FramePoint f = swapped ? FramePoint{-pts[i].y, pts[i].x} : pts[i];
        DegRotate(&x[i], &y[i], axisDeg, f.x, f.y);
        x[i] += cx;
        y[i] += cy;
        if (ellipseAngles)
            ellipseAngles[i] = NormDeg360(DegAtan2(f.y, f.x) + axisDeg);
        if (circleAngles)
            circleAngles[i] = DegAtan2(y[i] - ccy, x[i] - ccx);
    }
    return n;
}

namespace {

// The equation of the ellipse (c, a, b, axis) in coordinates (X, Y) given
// by P = o + M (X, Y), normalised to a leading coefficient of 1:
// X^2 + p XY + q Y^2 + r X + s Y + t = 0. False when it has no X^2 term.
bool EllipseInFrame(double ox, double oy, const double M[2][2], double cx, double cy, double a,
                    double b, double axisDeg, double coef[5])
{
    const double co = DegCos(axisDeg), si = DegSin(axisDeg);
    const double dx = ox - cx, dy = oy - cy;
    const double e = co * dx + si * dy, f = -si * dx + co * dy;
    const double n11 = co * M[0][0] + si * M[1][0], n12 = co * M[0][1] + si * M[1][1];
    const double n21 = -si * M[0][0] + co * M[1][0], n22 = -si * M[0][1] + co * M[1][1];
    const double ia = 1.0 / (a * a), ib = 1.0 / (b * b);
    const double xx = n11 * n11 * ia + n21 * n21 * ib;
    if (!(xx > 0.0) || !std::isfinite(xx))
        return false;
    coef[0] = 2.0 * (n11 * n12 * ia + n21 * n22 * ib) / xx;
    coef[1] = (n12 * n12 * ia + n22 * n22 * ib) / xx;
    coef[2] = 2.0 * (e * n11 * ia + f * n21 * ib) / xx;
    coef[3] = 2.0 * (e * n12 * ia + f * n22 * ib) / xx;
    coef[4] = (e * e * ia + f * f * ib - 1.0) / xx;
    return true;
}

}  // namespace

int32_t XEllipsesDeg(double x[4], double y[4], double cx1, double cy1, double a1, double b1,
                     double axisDeg1, double cx2, double cy2, double a2, double b2,
                     double axisDeg2, double angles1[4], double angles2[4])
{
    // A flat second ellipse would divide by its minor semi-axis too.
    if (!(a1 >= kDegZero && b1 >= kDegZero && a2 >= kDegZero && b2 >= kDegZero))
        return 0;
    // Ellipse 1 becomes the unit circle: P = c1 + R(axis1) diag(a1, b1) (X, Y).
    const double co = DegCos(axisDeg1), si = DegSin(axisDeg1);
    const double M[2][2] = {{co * a1, -si * b1}, {si * a1, co * b1}};
    double coef[5];
    if (!EllipseInFrame(cx1, cy1, M, cx2, cy2, a2, b2, axisDeg2, coef))
        return 0;
    double ecx, ecy, ea, eb, edeg;
    if (!ConicCentreForm(&ecx, &ecy, coef[0], coef[1], coef[2], coef[3], coef[4], &ea, &eb, &edeg))
        return 0;
    double ux[4], uy[4];
    const int32_t n = XEllipseCircleDeg(ux, uy, ecx, ecy, ea, eb, edeg, 0.0, 360.0, 0.0, 0.0, 1.0,
                                        nullptr, nullptr);
    for (int32_t i = 0; i < n; ++i) {
        x[i] = cx1 + M[0][0] * ux[i] + M[0][1] * uy[i];
        y[i] = cy1 + M[1][0] * ux[i] + M[1][1] * uy[i];
        double fx, fy;
        if (angles1) {
            DegRotate(&fx, &fy, -axisDeg1, x[i] - cx1, y[i] - cy1);
            angles1[i] = NormDeg360(DegAtan2(fy, fx) + axisDeg1);
        }
        if (angles2) {
            DegRotate(&fx, &fy, -axisDeg2, x[i] - cx2, y[i] - cy2);
            angles2[i] = NormDeg360(DegAtan2(fy, fx) + axisDeg2);
        }
    }
    return n;
}

bool ConicCentreForm(double* cx, double* cy, double p, double q, double r, double s, double t,
                     double* axis1, double* axis2, double* axisDeg)
{
    if (std::fabs(p) < 1e-10 && std::fabs(1.0 - q) < 1e-10) {
        *cx = -r / 2.0;
        *cy = -s / 2.0;
        *axis1 = *axis2 = std::sqrt(std::fabs(*cx * *cx + *cy * *cy - t));
        *axisDeg = 0.0;
        return true;
    }
    // The turn that removes the xy term; the first axis then is the longer.
    double theta = (std::atan2(p, 1.0 - q) - M_PI) / 2.0;
    if (theta < 0.0)
        theta += 2.0 * M_PI;
    const double co = std::cos(theta), si = std::sin(theta);
    const double A = co * co + p * si * co + q * si * si;
    const double C = si * si - p * si * co + q * co * co;
    if (std::fabs(A) < 1e-10 || std::fabs(C) < 1e-10)
        return false;
    const double D = r * co + s * si;
    const double E = -r * si + s * co;
    const double x0 = -D / (2.0 * A), y0 = -E / (2.0 * C);
    const double F = t - A * x0 * x0 - C * y0 * y0;
    *axis1 = std::sqrt(std::fabs(F / A));
    *axis2 = std::sqrt(std::fabs(F / C));
    *cx = x0 * co - y0 * si;
    *cy = x0 * si + y0 * co;
    *axisDeg = theta * kRadToDeg;
    return true;
}

bool ScaleEllipseDeg(double* cx, double* cy, double a, double b, double axisDeg, double factor,
                     double* axis1, double* axis2, double* axisDeg1)
{
    if (!(a >= kDegZero && b >= kDegZero) || !(std::fabs(factor) >= 1e-12))
        return false;
    // A point (X, Y) of the scaled figure comes from (X / factor, Y).
    const double M[2][2] = {{1.0 / factor, 0.0}, {0.0, 1.0}};
    double coef[5];
    if (!EllipseInFrame(0.0, 0.0, M, *cx, *cy, a, b, axisDeg, coef))
        return false;
    return ConicCentreForm(cx, cy, coef[0], coef[1], coef[2], coef[3], coef[4], axis1, axis2,
                           axisDeg1);
}

void ArcMinCurvatureRadius(double* radius, double* param, double a, double b, double start,
                           double end)
{
    // With b the longer semi-axis the vertices of the main axis lie a quarter
    // turn further on.
    const bool swapped = b > a;
    const double shift = swapped ? 0.25 : 0.0;
    if (swapped)
        std::swap(a, b);
    double t;
    if (end - start >= 1.0) {
        t = 0.5;
    } else {
        double s = start - shift, e = end - shift;
        const double whole = std::floor(s);
        s -= whole;
        e -= whole;
        if (e > 1.0 || e < s)
            t = 0.0;  // through a vertex at 0
        else if (s <= 0.5 && 0.5 <= e)
            t = 0.5;
        else if (s > 0.5)
            t = (s - 0.5 <= 1.0 - e) ? s : e;
        else
            t = (s <= 0.5 - e) ? s : e;
        if (t >= 1.0)
            t -= 1.0;
    }
    const double angle = 2.0 * M_PI * t;
    const double m = Square(b * std::cos(angle)) + Square(a * std::sin(angle));
    *radius = a * b > 0.0 ? std::sqrt(m * m * m / Square(a * b)) : 0.0;
    double out = t + shift;
    if (out >= 1.0)
        out -= 1.0;
    *param = out;
}
