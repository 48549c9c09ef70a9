#include "space3d.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kZeroLength = 1e-12;
constexpr double kEqualEps = 0.0001;
constexpr double kParallelCos = 0.9999;

Coord3D Sub(const Coord3D& a, const Coord3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const Coord3D& a, const Coord3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Coord3D Unit(const Coord3D& v) { return UnitVector3D(v.x, v.y, v.z); }

}  // namespace

Coord3D SetCoord3D(double x, double y, double z) { return {x, y, z}; }

Coord3D SetCoord3DFrom2D(const Coord* c, double z) { return {c->x, c->y, z}; }

Sector3D SetSector3D(Coord3D c1, Coord3D c2) { return {c1, c2}; }

Coord3DTriple SetCoord3DTriple(Coord3D p1, Coord3D p2, Coord3D p3) { return {p1, p2, p3}; }

void InitBoundBox3D(Box3D* box)
{
    box->xMin = box->yMin = box->zMin = 1e35;
    box->xMax = box->yMax = box->zMax = -1e35;
}

void SetBox3D(Box3D* box, double xMin, double yMin, double zMin, double xMax, double yMax, double zMax)
{
    box->xMin = xMin;
    box->yMin = yMin;
    box->xMax = xMax;
    box->yMax = yMax;
    box->zMin = zMin;
    box->zMax = zMax;
}

bool IsEmptyBox3D(const Box3D* box)
{
    return box->xMax - box->xMin < kZeroLength || box->yMax - box->yMin < kZeroLength ||
           box->zMax - box->zMin < kZeroLength;
}

void InsetBox3D(Box3D* box, double dx, double dy, double dz)
{
    box->xMin += dx;
    box->xMax -= dx;
    box->yMin += dy;
    box->yMax -= dy;
    box->zMin += dz;
    box->zMax -= dz;
}

bool SectBox3D(const Box3D* a, const Box3D* b, Box3D* dst)
{
    Box3D r;
    r.xMin = std::max(a->xMin, b->xMin);
    r.yMin = std::max(a->yMin, b->yMin);
    r.zMin = std::max(a->zMin, b->zMin);
    r.xMax = std::min(a->xMax, b->xMax);
    r.yMax = std::min(a->yMax, b->yMax);
    r.zMax = std::min(a->zMax, b->zMax);
    if (IsEmptyBox3D(&r)) {
        *dst = Box3D{};
        return false;
    }
    *dst = r;
    return true;
}

bool EqualCoordPtr3D(const Coord3D* p, const Coord3D* q)
{
    return std::fabs(p->x - q->x) < kEqualEps && std::fabs(p->y - q->y) < kEqualEps &&
           std::fabs(p->z - q->z) < kEqualEps;
}

Coord3D AddVector3D(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return {x1 + x2, y1 + y2, z1 + z2};
}

Coord3D SubVector3D(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return {x1 - x2, y1 - y2, z1 - z2};
}

Coord3D CoordsToVector3D(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return {x2 - x1, y2 - y1, z2 - z1};
}

Coord3D MulVector3D(double x, double y, double z, double f) { return {x * f, y * f, z * f}; }

double LenVector3D(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

Coord3D UnitVector3D(double x, double y, double z)
{
    double len = LenVector3D(x, y, z);
    if (len > kZeroLength)
        return {x / len, y / len, z / len};
    return {1.0, 0.0, 0.0};
}

double MulsVectors3D(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return x1 * x2 + y1 * y2 + z1 * z2;
}

Coord3D MulvVectors3D(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return {y1 * z2 - z1 * y2, z1 * x2 - x1 * z2, x1 * y2 - y1 * x2};
}

double TripleProduct3D(const Coord3D* w, const Coord3D* u, const Coord3D* v)
{
    Coord3D n = MulvVectors3D(u->x, u->y, u->z, v->x, v->y, v->z);
    return Dot(*w, n);
}

double Dist3D(const Coord3D* p, const Coord3D* q)
{
    return LenVector3D(p->x - q->x, p->y - q->y, p->z - q->z);
}

double LenSector3D(Sector3D s) { return Dist3D(&s.c1, &s.c2); }

Coord3D SphericalCoord3D(double r, double azimuth, double polar)
{
    return {r * std::sin(polar) * std::cos(azimuth), r * std::sin(polar) * std::sin(azimuth),
            r * std::cos(polar)};
}

double VectorsAngle3D(double x1, double y1, double z1, double x2, double y2, double z2)
{
    auto tiny = [](double x, double y, double z) {
        return std::fabs(x) < kEqualEps && std::fabs(y) < kEqualEps && std::fabs(z) < kEqualEps;
    };
    if (tiny(x1, y1, z1) || tiny(x2, y2, z2))
        return kHalfPi;
    if (tiny(x1 - x2, y1 - y2, z1 - z2))
        return 0.0;
    // Rounding can push the cosine of parallel vectors just outside [-1, 1].
    double c = MulsVectors3D(x1, y1, z1, x2, y2, z2) / (LenVector3D(x1, y1, z1) * LenVector3D(x2, y2, z2));
    return std::acos(std::clamp(c, -1.0, 1.0));
}

bool IsParallelVectors3D(Coord3D u, Coord3D v)
{
    if (LenVector3D(u.x, u.y, u.z) <= kEqualEps || LenVector3D(v.x, v.y, v.z) <= kEqualEps)
        return true;
    return std::fabs(Dot(Unit(u), Unit(v))) > kParallelCos;
}

bool IsCollinear3D(const Coord3D* p, const Sector3D* s)
{
    if (Dist3D(p, &s->c1) < kEqualEps || Dist3D(p, &s->c2) < kEqualEps)
        return true;
    return std::fabs(Dot(Unit(Sub(s->c1, *p)), Unit(Sub(s->c2, *p)))) > kParallelCos;
}

Coord3D NormalOf3Points(Coord3D p1, Coord3D p2, Coord3D p3)
{
    Coord3D a = Sub(p3, p1);
    Coord3D b = Sub(p2, p1);
    Coord3D n = MulvVectors3D(a.x, a.y, a.z, b.x, b.y, b.z);
    if (LenVector3D(n.x, n.y, n.z) < kZeroLength)
        return {0.0, 0.0, 0.0};
    return Unit(n);
}

Coord3D ProjCoordLine3D(Coord3D p, Coord3D l1, Coord3D l2)
{
    Coord3D u = Unit(Sub(l2, l1));
    double t = Dot(Sub(p, l1), u);
    return {l1.x + u.x * t, l1.y + u.y * t, l1.z + u.z * t};
}

Coord3D RotCoord3D(const Coord* centre, const Coord3D* p, double sinA, double cosA)
{
    Coord plan = {p->x, p->y};
    Coord turned = RotCoord(centre, &plan, sinA, cosA);
    return {turned.x, turned.y, p->z};
}

double SlopeHeight(Sector s, double alpha, Coord p) { return DistSectorCoord(s, p) * std::tan(alpha); }
