#include "bending.h"

#include <cmath>

#include "random.h"
#include "spacevectors.h"

void COBendVert(double* outX, double* outY, double x, double y, double R)
{
    *outX = (R - y) * std::sin(x / R);
    *outY = R - (R - y) * std::cos(x / R);
}

void COBendCoord(int* k, double* outX, double x, double y, double R, double step, double* outY, bool exact)
{
    double g = x / R;
    *k = CORound(g / step);
    if (exact) {
        COBendVert(outX, outY, x, y, R);
        return;
    }
    double phi = *k * step;
    double G = std::tan(g - phi) * (1.0 - y / R);
    *outX = R * (G * std::cos(phi) + std::sin(phi)) - y * std::sin(phi);
    *outY = R * (G * std::sin(phi) - std::cos(phi) + 1.0) + y * std::cos(phi);
}

void COBendInter(int k, double* outX, double y, double R, double step, double* outY)
{
    double phi = k * step;
    double G = std::tan(step / 2.0) * (1.0 - y / R);
    *outX = R * (std::sin(phi) - G * std::cos(phi)) - y * std::sin(phi);
    *outY = R * (1.0 - std::cos(phi) - G * std::sin(phi)) + y * std::cos(phi);
}

void COBendLine(double* A, double* B, double x1, double y1, double x2, double y2, double R, double* C)
{
    double X1, Y1, X2, Y2;
    COBendVert(&X1, &Y1, x1, y1, R);
    COBendVert(&X2, &Y2, x2, y2, R);
    *A = Y1 - Y2;
    *B = X2 - X1;
    *C = X1 * (Y1 - Y2) + (X2 - X1) * Y1;
}

void COTreeCoord(const Coord3D* n, int* k, double x, double y, double z, double step, double R, double z0,
                 double* outX, double* outY, double* outZ)
{
    double T = std::tan(step / 2.0);
    double l = (z - z0) / std::sqrt((T * R) * (T * R) + R * R);
    // A height beyond the profile (|l| > 1) is taken as its top or bottom.
    double q = 1.0 - l * l;
    double s = q >= 1e-10 ? std::sqrt(q) : 0.0;
    *k = CORound(COAtan2(s, l) / step);
    double phi = *k * step;
    double W = std::fabs(std::sin(phi)) > 0.00001 ? (l - std::cos(phi)) * std::cos(phi) / std::sin(phi) : 0.0;
    double C = R * (1.0 - std::sin(phi) + W) / std::fabs(n->y);
    *outX = x - C * n->x;
    *outY = y - C * n->y;
    *outZ = z - C * n->z;
}

void COTreeInter(int k, const Coord3D* n, double x, double y, double z, double step, double R, double* outX,
                 double* outY, double* outZ)
{
    double T = std::tan(step / 2.0);
    double phi = k * step;
    double C = R * (1.0 - std::sin(phi) - T * std::cos(phi)) / std::fabs(n->y);
    *outX = x - C * n->x;
    *outY = y - C * n->y;
    *outZ = z + R * (std::cos(phi) - T * std::sin(phi)) - C * n->z;
}

void CORoofVert(bool flag, double* outX, double d1x, double d1y, double alpha1, double d2x, double d2y,
                double alpha2, double px, double py, double pz, double* outY, double* outZ)
{
    // Both directions made perpendicular to p.
    Coord3D u1 = {d1x, d1y, -(d1x * px + d1y * py) / pz};
    Coord3D u2 = {d2x, d2y, -(d2x * px + d2y * py) / pz};
    if (COUnitComponents(&u1.x, &u1.y, &u1.z))
        u1 = {1.0, 0.0, 0.0};
    if (COUnitComponents(&u2.x, &u2.y, &u2.z))
        u2 = {0.0, 1.0, 0.0};
    double e = COScalProd(&u1, &u2);
    double f = 0.0, g = 0.0;
    if (1.0 - e * e >= 1e-10) {
        double s = std::sqrt(1.0 - e * e);
        double turn = u1.x * u2.y - u1.y * u2.x;
        if ((flag && turn >= 0.0) || (!flag && turn < 0.0))
            s = -s;
        f = std::tan(alpha1) / s;
        g = std::tan(alpha2) / s;
    }
    *outX = px + u2.x * f - u1.x * g;
    *outY = py + u2.y * f - u1.y * g;
    *outZ = pz + u2.z * f - u1.z * g;
}
