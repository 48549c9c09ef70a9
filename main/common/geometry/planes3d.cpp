#include <cmath>

#include "intersect2d.h"
#include "space3d.h"

namespace {

constexpr double kZeroLength = 1e-12;
constexpr double kPlaneEps = 0.0001;

Coord3D Sub(const Coord3D& a, const Coord3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Coord3D Along(const Coord3D& p, const Coord3D& u, double t) { return {p.x + u.x * t, p.y + u.y * t, p.z + u.z * t}; }
double Dot(const Coord3D& a, const Coord3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Coord3D Cross(const Coord3D& a, const Coord3D& b) { return MulvVectors3D(a.x, a.y, a.z, b.x, b.y, b.z); }
double Length(const Coord3D& v) { return LenVector3D(v.x, v.y, v.z); }
Sector PlanOf(const Sector3D& s) { return {{s.c1.x, s.c1.y}, {s.c2.x, s.c2.y}}; }

double Component(const Coord3D& v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }

// The point of the line of two planes whose coordinate k is v; det is
// component k of the product of the two normals (not near zero).
Coord3D PointOfPlanesAt(const Plane3D& p1, const Plane3D& p2, int k, double v, double det)
{
    Coord3D n1 = {p1.a, p1.b, p1.c};
    Coord3D n2 = {p2.a, p2.b, p2.c};
    int i = (k + 1) % 3;
    int j = (k + 2) % 3;
    double r1 = -p1.d - Component(n1, k) * v;
    double r2 = -p2.d - Component(n2, k) * v;
    double u = (r1 * Component(n2, j) - Component(n1, j) * r2) / det;
    double w = (Component(n1, i) * r2 - r1 * Component(n2, i)) / det;
    double xyz[3];
    xyz[k] = v;
    xyz[i] = u;
    xyz[j] = w;
    return {xyz[0], xyz[1], xyz[2]};
}

// Meeting point of two lines with the parameters along each; false for a
// degenerate, parallel or skew pair.
bool MeetLines(const Sector3D& s1, const Sector3D& s2, Coord3D* point, double* t, double* s, double* l1,
               double* l2)
{
    Coord3D d1 = Sub(s1.c2, s1.c1);
    Coord3D d2 = Sub(s2.c2, s2.c1);
    *l1 = Length(d1);
    *l2 = Length(d2);
    if (*l1 < kZeroLength || *l2 < kZeroLength)
        return false;
    d1 = {d1.x / *l1, d1.y / *l1, d1.z / *l1};
    d2 = {d2.x / *l2, d2.y / *l2, d2.z / *l2};
    Coord3D n = Cross(d1, d2);
    double nn = Dot(n, n);
    if (nn < kZeroLength)
        return false;
    Coord3D w = Sub(s2.c1, s1.c1);
    *t = TripleProduct3D(&w, &d2, &n) / nn;
    *s = TripleProduct3D(&w, &d1, &n) / nn;
    Coord3D x1 = Along(s1.c1, d1, *t);
    Coord3D x2 = Along(s2.c1, d2, *s);
    if (Dist3D(&x1, &x2) > kZeroLength)
        return false;
    *point = x1;
    return true;
}

}  // namespace

void SetPlaneByPointNormal(Plane3D* plane, const Coord3D* point, const Coord3D* normal)
{
    plane->a = normal->x;
    plane->b = normal->y;
    plane->c = normal->z;
    plane->d = -Dot(*normal, *point);
}

void SetHorizPlane(Plane3D* plane, double z) { *plane = {0.0, 0.0, 1.0, -z}; }

void PlaneOf3Points(Coord3D* normal, double* k, Coord3D q0, Coord3D q1, Coord3D q2)
{
    *normal = NormalOf3Points(q0, q1, q2);
    *k = Dot(*normal, q0);
}

Coord3D PlaneZAtXY(const Coord* p, const Plane3D* plane)
{
    double z = 0.0;
    if (std::fabs(plane->c) >= kPlaneEps)
        z = (-plane->d - plane->a * p->x - plane->b * p->y) / plane->c;
    return {p->x, p->y, z};
}

Coord3D ProjCoordPlane3D(const Coord3D* p, const Plane3D* plane)
{
    double g = plane->a * p->x + plane->b * p->y + plane->c * p->z + plane->d;
    return {p->x - plane->a * g, p->y - plane->b * g, p->z - plane->c * g};
}

bool IsCoordOnPlane3D(const Coord3D* p, const Plane3D* plane)
{
    return std::fabs(plane->a * p->x + plane->b * p->y + plane->c * p->z + plane->d) < kPlaneEps;
}

// The line is given from x = 0 to x = 1. A line (nearly) perpendicular to the
// x axis has no such points; it is then given from 0 to 1 along the axis of
// its largest direction component, so that both ends lie on both planes.
bool XPlanes(Sector3D* out, Plane3D p1, Plane3D p2)
{
    Coord3D n1 = {p1.a, p1.b, p1.c};
    Coord3D n2 = {p2.a, p2.b, p2.c};
    if (out == nullptr || IsParallelVectors3D(n1, n2))
        return false;
    Coord3D dir = Cross(n1, n2);
    int k = 0;
    if (std::fabs(dir.x) < kPlaneEps)
        k = std::fabs(dir.y) >= std::fabs(dir.z) ? 1 : 2;
    double det = Component(dir, k);
    out->c1 = PointOfPlanesAt(p1, p2, k, 0.0, det);
    out->c2 = PointOfPlanesAt(p1, p2, k, 1.0, det);
    return true;
}

bool XLines3D(const Sector3D* s1, const Sector3D* s2, Coord3D* out)
{
    Coord3D point;
    double t, s, l1, l2;
    if (!MeetLines(*s1, *s2, &point, &t, &s, &l1, &l2))
        return false;
    *out = point;
    return true;
}

bool XSectors3D(const Sector3D* s1, const Sector3D* s2, Coord3D* out)
{
    Coord3D point;
    double t, s, l1, l2;
    if (!MeetLines(*s1, *s2, &point, &t, &s, &l1, &l2))
        return false;
    if (t < 0.0 || t > l1 || s < 0.0 || s > l2)
        return false;
    *out = point;
    return true;
}

bool XLineSphere(const Sphere* sphere, const Sector3D* line, Coord3D result[2])
{
    Coord3D foot = ProjCoordLine3D(sphere->origC, line->c1, line->c2);
    double q = Dist3D(&foot, &sphere->origC);
    if (q > sphere->radius + kPlaneEps) {
        result[0] = result[1] = Coord3D{};
        return false;
    }
    Coord3D u = Sub(line->c2, line->c1);
    u = UnitVector3D(u.x, u.y, u.z);
    double hh = sphere->radius * sphere->radius - q * q;
    double h = hh >= kZeroLength ? std::sqrt(hh) : 0.0;
    result[0] = Along(foot, u, h);
    result[1] = Along(foot, u, -h);
    return true;
}

Coord3D XLinePlane3Points(uint8_t* found, Sector3D line, Coord3D q0, Coord3D q1, Coord3D q2)
{
    *found = 0;
    Coord3D u = Sub(line.c2, line.c1);
    double l = Length(u);
    if (l < kZeroLength)
        return u;
    u = {u.x / l, u.y / l, u.z / l};
    Coord3D n;
    double k;
    PlaneOf3Points(&n, &k, q0, q1, q2);
    double f = Dot(n, u);
    if (std::fabs(f) < kZeroLength)
        return u;
    *found = 1;
    return Along(line.c1, u, (k - Dot(n, line.c1)) / f);
}

int16_t XLineCircleOnPlane(const Circle* c, const Plane3D* plane, const Sector3D* line, Coord3D result[2])
{
    Sector plan = PlanOf(*line);
    Coord hits[2];
    if (!XLineCircle(c, &plan, hits))
        return 0;
    int16_t bits = 0;
    for (int i = 0; i < 2; i++) {
        result[i] = PlaneZAtXY(&hits[i], plane);
        if (IsCollinear3D(&result[i], line))
            bits |= int16_t(1 << i);
    }
    return bits;
}

int16_t XSectorCircleOnPlane(const Circle* c, const Plane3D* plane, const Sector3D* s, Coord3D result[2])
{
    Sector plan = PlanOf(*s);
    Coord hits[2];
    int16_t bits = XSectorCircle(c, &plan, hits);
    if (bits == 0)
        return 0;
    double whole = Dist3D(&s->c1, &s->c2);
    for (int i = 0; i < 2; i++) {
        int16_t bit = int16_t(1 << i);
        if ((bits & bit) == 0)
            continue;
        result[i] = PlaneZAtXY(&hits[i], plane);
        double detour = Dist3D(&s->c1, &result[i]) + Dist3D(&result[i], &s->c2) - whole;
        if (std::fabs(detour) >= kPlaneEps)
            bits &= int16_t(~bit);
    }
    return bits;
}

int16_t XCirclesOnPlanes(const Circle* c1, const Plane3D* p1, const Circle* c2, const Plane3D* p2,
                         Coord3D result[2])
{
    Coord hits[2];
    if (!XCircles(c1, c2, hits))
        return 0;
    int16_t bits = 0;
    for (int i = 0; i < 2; i++) {
        result[i] = PlaneZAtXY(&hits[i], p1);
        if (IsCoordOnPlane3D(&result[i], p2))
            bits |= int16_t(1 << i);
    }
    return bits;
}
