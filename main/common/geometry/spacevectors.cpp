#include "spacevectors.h"

#include <cmath>

namespace {

constexpr double kEps = 0.00001;
constexpr double kSqrEps = 1e-20;

double SqrLen(const Coord3D* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }

}  // namespace

double COAtan2(double y, double x)
{
    if (std::fabs(y) < kEps && std::fabs(x) < kEps)
        return 0.0;
    return std::atan2(y, x);
}

double COArcCos(double x)
{
    if (x >= 1.0)
        return 0.0;
    if (x <= -1.0)
        return kPi;
    return std::acos(x);
}

void COSetVect(Coord3D* v, double x, double y, double z) { *v = {x, y, z}; }

double COScalProd(const Coord3D* a, const Coord3D* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

Coord3D* COVectProd(const Coord3D* a, const Coord3D* b, Coord3D* out)
{
    *out = MulvVectors3D(a->x, a->y, a->z, b->x, b->y, b->z);
    return out;
}

double COUnitVect(const Coord3D* src, Coord3D* dst)
{
    double sqr = SqrLen(src);
    if (sqr < kSqrEps) {
        *dst = *src;
        return 0.0;
    }
    double len = std::sqrt(sqr);
    *dst = {src->x / len, src->y / len, src->z / len};
    return len;
}

bool COUnitComponents(double* x, double* y, double* z)
{
    double sqr = *x * *x + *y * *y + *z * *z;
    if (sqr < kSqrEps)
        return true;
    double len = std::sqrt(sqr);
    *x /= len;
    *y /= len;
    *z /= len;
    return false;
}

Coord3D* COSubVect(const Coord3D* a, const Coord3D* b, Coord3D* out)
{
    *out = {a->x - b->x, a->y - b->y, a->z - b->z};
    return out;
}

void COMulVect(const Coord3D* v, Coord3D* out, double f) { *out = {v->x * f, v->y * f, v->z * f}; }

Coord3D* COLinePt(const Coord3D* p, const Coord3D* dir, double t, Coord3D* out)
{
    *out = {p->x + dir->x * t, p->y + dir->y * t, p->z + dir->z * t};
    return out;
}

bool COCalculateUnitPerpendicular(const Coord3D* a, Coord3D* b, Coord3D* out)
{
    double aa = SqrLen(a);
    double bb = SqrLen(b);
    if (aa < kSqrEps || bb < kSqrEps)
        return true;
    // Vectors of very different lengths lose precision in the product.
    double ratio = aa / bb;
    if (ratio < 0.1 || ratio > 10.0)
        COMulVect(b, b, std::sqrt(ratio));
    Coord3D c;
    COVectProd(a, b, &c);
    double cc = SqrLen(&c);
    if (!(cc > kSqrEps))
        return true;
    COMulVect(&c, out, 1.0 / std::sqrt(cc));
    return false;
}

double COSpaceAngle(const Coord3D* a, const Coord3D* b)
{
    Coord3D ua, ub;
    COUnitVect(a, &ua);
    COUnitVect(b, &ub);
    return COArcCos(COScalProd(&ua, &ub));
}

bool COEqualPt(const Coord3D* a, const Coord3D* b)
{
    return std::fabs(a->x - b->x) < kEps && std::fabs(a->y - b->y) < kEps && std::fabs(a->z - b->z) < kEps;
}

double CODistPtLine(double x0, double y0, double x1, double y1, double x2, double y2)
{
    double g = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
    double h = (x2 - x0) * (x2 - x0) + (y2 - y0) * (y2 - y0);
    if (g < 1e-10)
        return std::sqrt(h);
    double l = g + h - ((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    // For points on the line rounding can leave a tiny negative square.
    double sqr = h - l * l / (4.0 * g);
    return sqr > 0.0 ? std::sqrt(sqr) : 0.0;
}

bool COXLines(double* outX, double* outY, double x1, double y1, double x2, double y2, double x3, double y3,
              double x4, double y4)
{
    *outX = *outY = 0.0;
    double l1 = std::hypot(x2 - x1, y2 - y1);
    double l2 = std::hypot(x4 - x3, y4 - y3);
    if (l1 < kEps || l2 < kEps)
        return false;
    double u1x = (x2 - x1) / l1, u1y = (y2 - y1) / l1;
    double u2x = (x4 - x3) / l2, u2y = (y4 - y3) / l2;
    double d = u1x * u2y - u1y * u2x;
    if (std::fabs(d) < kEps)
        return false;
    double k1 = u1y * x1 - u1x * y1;
    double k2 = u2y * x3 - u2x * y3;
    *outX = (u1x * k2 - u2x * k1) / d;
    *outY = (u1y * k2 - u2y * k1) / d;
    return true;
}

bool COGetArcOrigo(double* outX, double* outY, double x1, double y1, double x2, double y2, double viewAngle)
{
    double mx = (x1 + x2) / 2.0, my = (y1 + y2) / 2.0;
    double h = std::hypot(x1 - mx, y1 - my);
    if (std::fabs(viewAngle) < kEps || h < kEps) {
        *outX = *outY = 0.0;
        return false;
    }
    double f = std::fabs(std::fabs(viewAngle) - kPi) < kEps ? 0.0 : h / std::tan(viewAngle / 2.0);
    double vx = x2 - mx, vy = y2 - my;
    double lv = std::hypot(vx, vy);
    *outX = mx - f * vy / lv;
    *outY = my + f * vx / lv;
    return true;
}

bool COBulge(const Coord3D* p1, const Coord3D* p2, double bulge, Coord3D* centre, double* radius,
             double* begAngle, double* endAngle)
{
    if (std::fabs(bulge) < 1e-6)
        return false;
    Coord3D u;
    COSubVect(p2, p1, &u);
    double chord = COUnitVect(&u, &u);
    double s = chord / 2.0;
    if (s < kEps)
        return false;
    Coord3D n = {-u.y, u.x, 0.0};
    Coord3D mid;
    COLinePt(p1, &u, s, &mid);
    *radius = std::fabs((bulge * bulge + 1.0) * s / (2.0 * bulge));
    if (std::fabs(*radius - s) >= 1e-6) {
        double q = std::sqrt(*radius * *radius - s * s);
        // The centre lies left of the chord for a short counter-clockwise
        // arc or a long clockwise one.
        bool left = (bulge >= 0.0 && bulge <= 1.0) || bulge <= -1.0;
        COLinePt(&mid, &n, left ? q : -q, centre);
    } else {
        *centre = mid;
    }
    const Coord3D* from = bulge > 0.0 ? p1 : p2;
    *begAngle = COAtan2(from->y - centre->y, from->x - centre->x);
    *endAngle = *begAngle + std::fabs(4.0 * std::atan(bulge));
    return true;
}
