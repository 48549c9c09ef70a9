#include <cmath>

#include "coords.h"
#include "transform.h"

namespace {

void Apply(const BaseMat* mat, double* x, double* y, double* z)
{
    const double* b = mat->b;
    double px = *x, py = *y, pz = *z;
    *x = b[0] * px + b[1] * py + b[2] * pz;
    *y = b[3] * px + b[4] * py + b[5] * pz;
    *z = b[6] * px + b[7] * py + b[8] * pz;
}

}  // namespace

void TMBSet(BaseMat* mat, const Coord3D* e1, const Coord3D* e2, const Coord3D* e3)
{
    *mat = {{e1->x, e2->x, e3->x, e1->y, e2->y, e3->y, e1->z, e2->z, e3->z}};
}

Coord3D* TMBVect(const BaseMat* mat, const Coord3D* v, Coord3D* out)
{
    Coord3D r = *v;
    Apply(mat, &r.x, &r.y, &r.z);
    *out = r;
    return out;
}

void TMBCalcRottran(const Coord3D* axis, BaseMat* out, double angle)
{
    double c = std::cos(angle), s = std::sin(angle), k = 1.0 - c;
    double x = axis->x, y = axis->y, z = axis->z;
    *out = {{c + k * x * x, k * x * y - s * z, k * x * z + s * y,
             k * x * y + s * z, c + k * y * y, k * y * z - s * x,
             k * x * z - s * y, k * y * z + s * x, c + k * z * z}};
}

void TMBRotate(BaseMat* mat, const Coord3D* axis, double angle)
{
    BaseMat r;
    TMBCalcRottran(axis, &r, angle);
    BaseMat product;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            product.b[i * 3 + j] =
                r.b[i * 3] * mat->b[j] + r.b[i * 3 + 1] * mat->b[3 + j] + r.b[i * 3 + 2] * mat->b[6 + j];
    *mat = product;
}

void TMPoint0(const BaseMat* mat, double* x, double* y, double* z) { Apply(mat, x, y, z); }

void TMVector0(const BaseMat* mat, double* x, double* y, double* z)
{
    // The cofactor matrix carries normal vectors.
    BaseMat cof;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            cof.b[i * 3 + j] = mat->b[i1 * 3 + j1] * mat->b[i2 * 3 + j2] - mat->b[i1 * 3 + j2] * mat->b[i2 * 3 + j1];
        }
    Apply(&cof, x, y, z);
    double len = std::sqrt(*x * *x + *y * *y + *z * *z);
    if (len == 0.0 || !std::isfinite(len)) {
        *x = 0.0, *y = 0.0, *z = 1.0;
        return;
    }
    *x /= len, *y /= len, *z /= len;
}

void TMRotateVect(double* x, double* y, double ax, double ay, double az, double angle, double* z)
{
    double sqr = ax * ax + ay * ay + az * az;
    if (sqr < 1e-10)
        return;
    double len = std::sqrt(sqr);
    Coord3D axis = {ax / len, ay / len, az / len};
    BaseMat r;
    TMBCalcRottran(&axis, &r, angle);
    Apply(&r, x, y, z);
}

void TMRotatePoint(double* x, double* y, double px, double py, double pz, double dx, double dy, double dz,
                   double angle, double* z)
{
    double m = dx * dx + dy * dy + dz * dz;
    if (!(m > 0.00001))
        return;
    double w = (dx * (*x - px) + dy * (*y - py) + dz * (*z - pz)) / m;
    Coord3D foot = {px + dx * w, py + dy * w, pz + dz * w};
    Coord3D r = {*x - foot.x, *y - foot.y, *z - foot.z};
    double len = std::sqrt(m);
    Coord3D u = {dx / len, dy / len, dz / len};
    Coord3D ur = MulvVectors3D(u.x, u.y, u.z, r.x, r.y, r.z);
    double c = std::cos(angle), s = std::sin(angle);
    *x = foot.x + c * r.x + s * ur.x;
    *y = foot.y + c * r.y + s * ur.y;
    *z = foot.z + c * r.z + s * ur.z;
}

void TMDirCoeffs(double* cosA, double* sinA, double x, double y, double z, double* sinB, double* cosB)
{
    double f = x * x + y * y;
    if (f >= 1.0000000000000002e-10) {
        double h = std::sqrt(f);
        double L = std::sqrt(f + z * z);
        *cosA = x / h;
        *sinA = y / h;
        *sinB = z / L;
        *cosB = h / L;
        return;
    }
    *sinA = *cosB = 0.0;
    *cosA = *sinB = z > 0.0 ? 1.0 : -1.0;
}

void TMDir2Angles(double* A, double* B, double x, double y, double z)
{
    *A = *B = 0.0;
    if (std::fabs(x) + std::fabs(y) + std::fabs(z) < 1e-10)
        return;
    double h = std::sqrt(x * x + z * z);
    double L = std::sqrt(x * x + y * y + z * z);
    // Quotients of rounded roots may leave [-1, 1] by a hair.
    if (h >= 1e-10)
        *A = SafeArcCos(z / h);
    else
        *A = y >= 0.0 ? 0.0 : kPi;
    if (x < 0.0)
        *A = -*A;
    *B = SafeArcCos(h / L);
    if (y < 0.0)
        *B = -*B;
}
