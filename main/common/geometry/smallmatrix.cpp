#include "smallmatrix.h"

#include <cmath>

namespace {

// Gauss-Jordan elimination row by row, pivoting on the largest element of
// each row. The same row operations are applied to the m columns of R.
// Returns the first row without a non-zero element, or -1.
int Reduce(int n, double A[], double R[], int m, int pivot[])
{
    for (int i = 0; i < n; i++) {
        double* row = A + i * n;
        int p = 0;
        for (int j = 1; j < n; j++)
            if (std::fabs(row[j]) > std::fabs(row[p]))
                p = j;
        if (row[p] == 0.0)
            return i;
        pivot[i] = p;
        double f = row[p];
        for (int j = 0; j < n; j++)
            row[j] /= f;
        for (int j = 0; j < m; j++)
            R[i * m + j] /= f;
        for (int k = 0; k < n; k++) {
            double g = A[k * n + p];
            if (k == i || g == 0.0)
                continue;
            for (int j = 0; j < n; j++)
                A[k * n + j] -= g * row[j];
            for (int j = 0; j < m; j++)
                R[k * m + j] -= g * R[i * m + j];
        }
    }
    return -1;
}

double Det3(const double m[9])
{
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// Edge sum whose sign tells the turning sense of the points projected along
// the axis k (0 x, 1 y, 2 z).
double TurnSum(int32_t n, const double x[], const double y[], const double z[], int k)
{
    const double* first = k == 0 ? y : k == 1 ? z : x;
    const double* second = k == 0 ? z : k == 1 ? x : y;
    double s = 0.0;
    for (int32_t i = 0; i < n; i++) {
        int32_t p = i == 0 ? n - 1 : i - 1;
        s += (first[i] - first[p]) * (second[i] + second[p]);
    }
    return s;
}

}  // namespace

bool COCoplan(Coord3D p1, Coord3D p2, Coord3D p3, Coord3D p4)
{
    // The determinant of the rows (x, y, z, 1) equals that of the differences.
    Coord3D u = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
    Coord3D v = {p3.x - p1.x, p3.y - p1.y, p3.z - p1.z};
    Coord3D w = {p4.x - p1.x, p4.y - p1.y, p4.z - p1.z};
    return std::fabs(TripleProduct3D(&u, &v, &w)) < 1e-10;
}

int16_t COPointsOnPlane(int32_t n, const double x[], const double y[], const double z[], uint8_t* allOnPlane,
                        uint8_t* degenerate, double* a, double* b, double* c, double* d)
{
    if (n < 3) {
        *allOnPlane = *degenerate = 1;
        return 0;
    }
    *allOnPlane = *degenerate = 0;
    double sx = 0, sy = 0, sz = 0, sxx = 0, syy = 0, szz = 0, sxy = 0, sxz = 0, syz = 0;
    for (int32_t i = 0; i < n; i++) {
        sx += x[i];
        sy += y[i];
        sz += z[i];
        sxx += x[i] * x[i];
        syy += y[i] * y[i];
        szz += z[i] * z[i];
        sxy += x[i] * y[i];
        sxz += x[i] * z[i];
        syz += y[i] * z[i];
    }
    double cnt = double(n);
    // (0) a·x + b·y + c·z + 1 = 0; (1) x, (2) y, (3) z as a linear function
    // of the other two and a constant.
    double systems[4][9] = {
        {sxx, sxy, sxz, sxy, syy, syz, sxz, syz, szz},
        {cnt, sy, sz, sy, syy, syz, sz, syz, szz},
        {cnt, sx, sz, sx, sxx, sxz, sz, sxz, szz},
        {cnt, sx, sy, sx, sxx, sxy, sy, sxy, syy},
    };
    double rhs[4][3] = {{-sx, -sy, -sz}, {sx, sxy, sxz}, {sy, sxy, syz}, {sz, sxz, syz}};
    int best = 0;
    double bestDet = std::fabs(Det3(systems[0]));
    for (int s = 1; s < 4; s++) {
        double det = std::fabs(Det3(systems[s]));
        if (det > bestDet) {
            best = s;
            bestDet = det;
        }
    }
    if (bestDet < 1e-15) {
        *allOnPlane = *degenerate = 1;
        return 0;
    }
    double sol[3];
    if (COSolveLinEq(3, systems[best], rhs[best], sol) != 0)
        return kMatrixError;
    double pa, pb, pc, pd;
    switch (best) {
    case 0: pa = sol[0], pb = sol[1], pc = sol[2], pd = -1.0; break;
    case 1: pa = 1.0, pb = -sol[1], pc = -sol[2], pd = sol[0]; break;
    case 2: pa = -sol[1], pb = 1.0, pc = -sol[2], pd = sol[0]; break;
    default: pa = -sol[1], pb = -sol[2], pc = 1.0, pd = sol[0]; break;
    }
    double len = LenVector3D(pa, pb, pc);
    pa /= len, pb /= len, pc /= len, pd /= len;

    int axis = 0;
    double comp = pa;
    if (std::fabs(pb) > std::fabs(comp))
        axis = 1, comp = pb;
    if (std::fabs(pc) > std::fabs(comp))
        axis = 2, comp = pc;
    double turn = TurnSum(n, x, y, z, axis);
    if ((turn > 0.0 && comp > 0.0) || (turn <= 0.0 && comp < 0.0))
        pa = -pa, pb = -pb, pc = -pc, pd = -pd;
    *a = pa, *b = pb, *c = pc, *d = pd;

    double worst = 0.0;
    for (int32_t i = 0; i < n; i++)
        worst = std::fmax(worst, std::fabs(pa * x[i] + pb * y[i] + pc * z[i] - pd));
    *allOnPlane = (n == 3 || worst < 0.00001) ? 1 : 0;
    return 0;
}

int16_t COPolyCentroid(int32_t n, const double x[], const double y[], double* cx, double* cy, double* area)
{
    if (n < 3)
        return 1;
    double s = 0, sx = 0, sy = 0;
    for (int32_t i = 0; i < n; i++) {
        int32_t p = i == 0 ? n - 1 : i - 1;
        double w = x[p] * y[i] - x[i] * y[p];
        s += w;
        sx += w * (x[i] + x[p]);
        sy += w * (y[i] + y[p]);
    }
    if (std::fabs(s) < 1e-10)
        return 2;
    *cx = sx / (3.0 * s);
    *cy = sy / (3.0 * s);
    if (area)
        *area = s / 2.0;
    return 0;
}

int16_t COSolveLinEq(int16_t n, double A[], double b[], double x[])
{
    if (n < 1 || n > kSmallMatrixMax)
        return kMatrixError;
    int pivot[kSmallMatrixMax];
    if (Reduce(n, A, b, 1, pivot) >= 0)
        return kMatrixError;
    for (int i = n - 1; i >= 0; i--)
        x[pivot[i]] = b[i];
    return 0;
}

int16_t COInvMat(int16_t n, double A[], double Ainv[])
{
    if (n < 1 || n > kSmallMatrixMax)
        return kMatrixError;
    double unit[kSmallMatrixMax * kSmallMatrixMax] = {};
    for (int i = 0; i < n; i++)
        unit[i * n + i] = 1.0;
    int pivot[kSmallMatrixMax];
    int failed = Reduce(n, A, unit, n, pivot);
    if (failed >= 0) {
        for (int i = 0; i < n * n; i++)
            Ainv[i] = 0.0;
        return int16_t(-(failed + 1));
    }
    for (int i = n - 1; i >= 0; i--)
        for (int j = 0; j < n; j++)
            Ainv[pivot[i] * n + j] = unit[i * n + j];
    return 0;
}

void COMatProdVect(int16_t n, const double A[], const double v[], double out[])
{
    if (n < 1 || n > kSmallMatrixMax)
        return;
    double product[kSmallMatrixMax];  // out may be v
    for (int i = 0; i < n; i++) {
        product[i] = 0.0;
        for (int j = 0; j < n; j++)
            product[i] += A[i * n + j] * v[j];
    }
    for (int i = 0; i < n; i++)
        out[i] = product[i];
}
