#include "transform.h"

#include <cmath>
#include <cstring>

#include "random.h"
#include "smallmatrix.h"

namespace {

constexpr double kSingularDet = 1e-10;
constexpr double kUnitEps = 0.00001;

// The last transformation, kept for the main thread.
TRAN gLastTran = {};

struct Mat3 {
    double m[9];
};

Mat3 PartOf(const TRAN* t)
{
    return {{t->tmx[kTm11], t->tmx[kTm12], t->tmx[kTm13], t->tmx[kTm21], t->tmx[kTm22], t->tmx[kTm23],
             t->tmx[kTm31], t->tmx[kTm32], t->tmx[kTm33]}};
}

void SetPart(TRAN* t, const Mat3& m, double tx, double ty, double tz)
{
    const int slots[9] = {kTm11, kTm12, kTm13, kTm21, kTm22, kTm23, kTm31, kTm32, kTm33};
    for (int i = 0; i < 9; i++)
        t->tmx[slots[i]] = m.m[i];
    t->tmx[kTmTx] = tx;
    t->tmx[kTmTy] = ty;
    t->tmx[kTmTz] = tz;
}

double Det(const Mat3& a)
{
    const double* m = a.m;
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// Cofactor matrix, det M·M⁻ᵀ: the matrix that carries normal vectors.
Mat3 Cofactors(const Mat3& a)
{
    Mat3 c;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            c.m[i * 3 + j] = a.m[i1 * 3 + j1] * a.m[i2 * 3 + j2] - a.m[i1 * 3 + j2] * a.m[i2 * 3 + j1];
        }
    return c;
}

Mat3 Transposed(const Mat3& a)
{
    return {{a.m[0], a.m[3], a.m[6], a.m[1], a.m[4], a.m[7], a.m[2], a.m[5], a.m[8]}};
}

void Apply(const Mat3& a, double* x, double* y, double* z)
{
    double px = *x, py = *y, pz = *z;
    *x = a.m[0] * px + a.m[1] * py + a.m[2] * pz;
    *y = a.m[3] * px + a.m[4] * py + a.m[5] * pz;
    *z = a.m[6] * px + a.m[7] * py + a.m[8] * pz;
}

void Normalise(double* x, double* y, double* z)
{
    double len = std::sqrt(*x * *x + *y * *y + *z * *z);
    if (len == 0.0 || !std::isfinite(len)) {
        *x = 0.0, *y = 0.0, *z = 1.0;
        return;
    }
    *x /= len, *y /= len, *z /= len;
}

// M⁻¹ by elimination. A matrix singular by the status rule counts as
// singular too: elimination only sees exactly dependent rows, and rounding
// would otherwise turn a singular M into a huge, meaningless inverse.
bool Inverse(const Mat3& a, Mat3* inv)
{
    if (std::fabs(Det(a)) < kSingularDet)
        return false;
    Mat3 work = a;
    return COInvMat(3, work.m, inv->m) == 0;
}

bool InverseTran(const TRAN* src, TRAN* dst)
{
    Mat3 inv;
    if (!Inverse(PartOf(src), &inv))
        return false;
    double tx = -src->tmx[kTmTx], ty = -src->tmx[kTmTy], tz = -src->tmx[kTmTz];
    Apply(inv, &tx, &ty, &tz);
    *dst = TRAN{};
    SetPart(dst, inv, tx, ty, tz);
    return true;
}

bool Skips(const TRAN* t) { return t == nullptr || (t->status & kTranIdentity) != 0; }

void SetColumns(TRAN* t, const Coord3D& e1, const Coord3D& e2, const Coord3D& e3)
{
    t->tmx[kTm11] = e1.x, t->tmx[kTm12] = e2.x, t->tmx[kTm13] = e3.x;
    t->tmx[kTm21] = e1.y, t->tmx[kTm22] = e2.y, t->tmx[kTm23] = e3.y;
    t->tmx[kTm31] = e1.z, t->tmx[kTm32] = e2.z, t->tmx[kTm33] = e3.z;
}

// Rows r1 and r2 of the whole 3 × 4 matrix turned by the angle.
void RotateRows(TRAN* t, int r1, int r2, double angle)
{
    double c = std::cos(angle), s = std::sin(angle);
    for (int j = 0; j < 4; j++) {
        double a = t->tmx[r1 * 4 + j], b = t->tmx[r2 * 4 + j];
        t->tmx[r1 * 4 + j] = c * a - s * b;
        t->tmx[r2 * 4 + j] = s * a + c * b;
    }
}

}  // namespace

void TMIdentity(TRAN* tran)
{
    *tran = TRAN{};
    tran->tmx[kTm11] = tran->tmx[kTm22] = tran->tmx[kTm33] = 1.0;
    tran->status = kIdentityStatus;
}

void TMTranslation(TRAN* tran, double tx, double ty, double tz)
{
    TMIdentity(tran);
    tran->tmx[kTmTx] = tx;
    tran->tmx[kTmTy] = ty;
    tran->tmx[kTmTz] = tz;
    tran->status = (tx == 0.0 && ty == 0.0 && tz == 0.0) ? kIdentityStatus : kTranslationStatus;
}

static void SetRotation(TRAN* tran, double angle, int a, int b, bool negateFirst)
{
    if (tran == nullptr)
        return;
    TMIdentity(tran);
    if (angle == 0.0)
        return;
    double c = std::cos(angle), s = std::sin(angle);
    tran->tmx[a * 4 + a] = c;
    tran->tmx[a * 4 + b] = negateFirst ? -s : s;
    tran->tmx[b * 4 + a] = negateFirst ? s : -s;
    tran->tmx[b * 4 + b] = c;
    tran->status = kTranPureRotation;
}

void TMRotation_X(TRAN* tran, double angle) { SetRotation(tran, angle, 1, 2, true); }
void TMRotation_Y(TRAN* tran, double angle) { SetRotation(tran, angle, 0, 2, false); }
void TMRotation_Z(TRAN* tran, double angle) { SetRotation(tran, angle, 0, 1, true); }

void TMCoorTran(TRAN* tran, const Coord3D* e1, const Coord3D* e2, const Coord3D* e3)
{
    *tran = TRAN{};
    SetColumns(tran, *e1, *e2, *e3);
    TMFillStatus(tran);
}

void TMPosDir2Tran(int16_t kind, TRAN* tran, Coord3D position, Coord3D direction)
{
    double cosA, sinA, sinB, cosB;
    TMDirCoeffs(&cosA, &sinA, direction.x, direction.y, direction.z, &sinB, &cosB);
    switch (kind) {
    case 1:
        SetColumns(tran, {cosB * cosA, cosB * sinA, sinB}, {-sinA, cosA, 0.0}, {-cosA * sinB, -sinA * sinB, cosB});
        break;
    case 2:
        TMIdentity(tran);
        break;
    case 3:
        SetColumns(tran, {sinB * cosA, sinB * sinA, -cosB}, {-sinA, cosA, 0.0}, {cosA * cosB, sinA * cosB, sinB});
        break;
    default:
        break;
    }
    tran->tmx[kTmTx] = position.x;
    tran->tmx[kTmTy] = position.y;
    tran->tmx[kTmTz] = position.z;
    TMFillStatus(tran);
}

void TMSweep(TRAN* tran, double* sideX, double twist, double scale, double x, double y, double z, double* sideY,
             double* sideZ, double* prevX, double* prevY, double* prevZ, double dx, double dy, double dz)
{
    Coord3D D;
    if (dx * dx + dy * dy >= 1e-10)
        D = UnitVector3D(dx, dy, dz);
    else
        D = {0.0, 0.0, dz > 0.0 ? 1.0 : -1.0};
    Coord3D side = {*sideX, *sideY, *sideZ};
    Coord3D S = MulvVectors3D(*prevX, *prevY, *prevZ, D.x, D.y, D.z);
    if (LenVector3D(S.x, S.y, S.z) < 1e-10)
        S = side;
    else
        S = UnitVector3D(S.x, S.y, S.z);
    Coord3D U = MulvVectors3D(D.x, D.y, D.z, S.x, S.y, S.z);
    if (U.x * U.x + U.y * U.y + U.z * U.z < 1e-10)
        U = {0.0, 1.0, 0.0};
    else
        U = UnitVector3D(U.x, U.y, U.z);
    // Keep the frame's orientation from step to step.
    if (S.x * side.x + S.y * side.y + S.z * side.z < 0.0) {
        S = {-S.x, -S.y, -S.z};
        U = {-U.x, -U.y, -U.z};
    }
    *sideX = S.x, *sideY = S.y, *sideZ = S.z;
    *prevX = D.x, *prevY = D.y, *prevZ = D.z;

    double c = std::cos(twist) * scale, n = std::sin(twist) * scale;
    *tran = TRAN{};
    SetColumns(tran, {S.x * c + U.x * n, S.y * c + U.y * n, S.z * c + U.z * n},
               {-S.x * n + U.x * c, -S.y * n + U.y * c, -S.z * n + U.z * c}, {D.x * scale, D.y * scale, D.z * scale});
    tran->tmx[kTmTx] = x;
    tran->tmx[kTmTy] = y;
    tran->tmx[kTmTz] = z;
    TMFillStatus(tran);
}

int16_t TMComposeTrans(TRAN* tran, int32_t n, const int16_t codes[], const double values[])
{
    TMIdentity(tran);
    for (int32_t i = n - 1; i >= 0; i--) {
        double v = values[i];
        switch (codes[i]) {
        case 1: tran->tmx[kTmTx] += v; break;
        case 2: tran->tmx[kTmTy] += v; break;
        case 3: tran->tmx[kTmTz] += v; break;
        case 4: RotateRows(tran, 1, 2, v); break;
        case 5: RotateRows(tran, 2, 0, v); break;
        case 6: RotateRows(tran, 0, 1, v); break;
        case 7:
        case 8:
        case 9:
            for (int j = 0; j < 4; j++)
                tran->tmx[(codes[i] - 7) * 4 + j] *= v;
            break;
        default: break;
        }
    }
    return TMFillStatus(tran);
}

int16_t TMFillStatus(TRAN* tran)
{
    const double* t = tran->tmx;
    bool unit = t[kTm11] == 1.0 && t[kTm22] == 1.0 && t[kTm33] == 1.0 && t[kTm12] == 0.0 && t[kTm13] == 0.0 &&
                t[kTm21] == 0.0 && t[kTm23] == 0.0 && t[kTm31] == 0.0 && t[kTm32] == 0.0;
    bool shifted = t[kTmTx] != 0.0 || t[kTmTy] != 0.0 || t[kTmTz] != 0.0;
    int status = 0;
    if (unit) {
        status = kTranDetOne | kTranUnitMatrix;
        if (!shifted)
            status |= kTranIdentity;
    } else {
        double det = Det(PartOf(tran));
        if (std::fabs(det) < kSingularDet) {
            status = kTranSingular | kTranPureScale | kTranScaled;
        } else {
            if (det == 1.0)
                status |= kTranDetOne;
            if (det < 0.0)
                status |= kTranMirror;
            double A = LenVector3D(t[kTm11], t[kTm21], t[kTm31]);
            double C = LenVector3D(t[kTm12], t[kTm22], t[kTm32]);
            double B = LenVector3D(t[kTm13], t[kTm23], t[kTm33]);
            if (std::fabs(A - 1.0) >= kUnitEps || std::fabs(C - 1.0) >= kUnitEps || std::fabs(B - 1.0) >= kUnitEps)
                status |= kTranScaled;
            double o = t[kTm11] / A + t[kTm12] / C + t[kTm13] / B;
            double l = t[kTm21] / A + t[kTm22] / C + t[kTm23] / B;
            double g = t[kTm31] / A + t[kTm32] / C + t[kTm33] / B;
            if (std::fabs(o - l) >= kUnitEps || o <= 0.0 || std::fabs(g - l) >= kUnitEps || g <= 0.0)
                status |= kTranRotated;
            bool scaled = status & kTranScaled, rotated = status & kTranRotated;
            if (!shifted && scaled && !rotated)
                status |= kTranPureScale;
            if (!shifted && !scaled && rotated)
                status |= kTranPureRotation;
        }
    }
    if (shifted)
        status |= kTranTranslation;
    tran->status = int16_t(status);
    tran->spare[0] = tran->spare[1] = tran->spare[2] = 0;
    return tran->status;
}

void TMStoreLastTranMat(const TRAN* tran) { gLastTran = *tran; }

void TMGetLastTranMat(TRAN* tran) { *tran = gLastTran; }

void TMPoint(const TRAN* tran, double* x, double* y, double* z)
{
    if (Skips(tran))
        return;
    Apply(PartOf(tran), x, y, z);
    *x += tran->tmx[kTmTx];
    *y += tran->tmx[kTmTy];
    *z += tran->tmx[kTmTz];
}

void TMVector(const TRAN* tran, double* x, double* y, double* z)
{
    if (Skips(tran))
        return;
    Apply(Cofactors(PartOf(tran)), x, y, z);
    Normalise(x, y, z);
}

void TMDirVector(const TRAN* tran, double* x, double* y, double* z)
{
    if (Skips(tran))
        return;
    Apply(PartOf(tran), x, y, z);
    Normalise(x, y, z);
}

void TMBackPoint(const TRAN* tran, double* x, double* y, double* z)
{
    Mat3 inv;
    if (Skips(tran) || !Inverse(PartOf(tran), &inv))
        return;
    *x -= tran->tmx[kTmTx];
    *y -= tran->tmx[kTmTy];
    *z -= tran->tmx[kTmTz];
    Apply(inv, x, y, z);
}

void TMBackVector(const TRAN* tran, double* x, double* y, double* z)
{
    Mat3 inv;
    if (Skips(tran) || !Inverse(PartOf(tran), &inv))
        return;
    Apply(Cofactors(inv), x, y, z);
    Normalise(x, y, z);
}

static void MovePlane(const TRAN* tran, const Mat3& normalMap, double* a, double* b, double* c, double* d)
{
    Apply(normalMap, a, b, c);
    *d = *a * tran->tmx[kTmTx] + *b * tran->tmx[kTmTy] + *c * tran->tmx[kTmTz] - *d;
}

void TMBackPlane(const TRAN* tran, double* a, double* b, double* c, double* d)
{
    if (tran == nullptr)
        return;
    if (tran->status & kTranIdentity) {
        *d = -*d;
        return;
    }
    Mat3 inv;
    if (!Inverse(PartOf(tran), &inv))
        return;
    MovePlane(tran, Transposed(inv), a, b, c, d);
}

// For an orthonormal M the inverse is the transpose: the normal is mapped
// with Mᵀ and nothing is inverted.
void TMBackPlaneOrtho(const TRAN* tran, double* a, double* b, double* c, double* d)
{
    if (tran == nullptr)
        return;
    if (tran->status & kTranIdentity) {
        *d = -*d;
        return;
    }
    MovePlane(tran, Transposed(PartOf(tran)), a, b, c, d);
}

void TMMatProduct(TRAN* dst, const TRAN* A, const TRAN* B)
{
    Mat3 a = PartOf(A), b = PartOf(B), m;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            m.m[i * 3 + j] = a.m[i * 3] * b.m[j] + a.m[i * 3 + 1] * b.m[3 + j] + a.m[i * 3 + 2] * b.m[6 + j];
    double tx = B->tmx[kTmTx], ty = B->tmx[kTmTy], tz = B->tmx[kTmTz];
    Apply(a, &tx, &ty, &tz);
    tx += A->tmx[kTmTx], ty += A->tmx[kTmTy], tz += A->tmx[kTmTz];
    *dst = TRAN{};
    SetPart(dst, m, tx, ty, tz);
}

bool TMInvert(TRAN* dst, const TRAN* src)
{
    if (src->status & kTranIdentity) {
        *dst = *src;
        return false;
    }
    TRAN inv;
    if (!InverseTran(src, &inv))
        return true;
    *dst = inv;
    TMFillStatus(dst);
    return false;
}

bool TMComplementer(TRAN* dst, const TRAN* A, const TRAN* B, bool flag)
{
    const TRAN* inverted = flag ? A : B;
    if (inverted->status & kTranIdentity) {
        *dst = flag ? *B : *A;
        return false;
    }
    TRAN inv;
    if (!InverseTran(inverted, &inv))
        return true;
    if (flag)
        TMMatProduct(dst, &inv, B);
    else
        TMMatProduct(dst, A, &inv);
    return false;
}

bool TMConjugate(TRAN* dst, const TRAN* A, const TRAN* B, bool flag)
{
    if (A->status & kTranIdentity) {
        *dst = *B;
        return false;
    }
    TRAN inv, inner;
    if (!InverseTran(A, &inv))
        return true;
    if (flag) {
        TMMatProduct(&inner, B, A);
        TMMatProduct(dst, &inv, &inner);
    } else {
        TMMatProduct(&inner, B, &inv);
        TMMatProduct(dst, A, &inner);
    }
    return false;
}

void TMCalcArc(int32_t* n, const TRAN* tran, double cx, double cy, double r1, double r2, double a1, double a2,
               Coord* out)
{
    double sweep = a2 - a1;
    if (sweep < 0.0)
        sweep += kTwoPi * std::ceil(-sweep / kTwoPi);
    // The caller's array holds the count it asked for plus one; a sweep of
    // more than a full turn must not ask for more.
    int32_t asked = *n > 1 ? *n : 1;
    int32_t count = COTruncD2L(*n * sweep / kTwoPi + 0.5);
    if (count < 1)
        count = 1;
    if (count > asked)
        count = asked;
    *n = count;

    double phi = sweep / count;
    double dr = (r2 - r1) / count;
    double k = 1.5 - 0.5 * std::cos(phi / 2.0);
    double cosStep = std::cos(phi), sinStep = std::sin(phi);
    double c = std::cos(a1), s = std::sin(a1);
    auto put = [&](int32_t i, double px, double py) {
        double z = 0.0;
        TMPoint(tran, &px, &py, &z);
        out[i] = {px, py};
    };
    put(0, cx + r1 * c, cy + r1 * s);
    for (int32_t i = 1; i < count; i++) {
        double nc = c * cosStep - s * sinStep;
        s = s * cosStep + c * sinStep;
        c = nc;
        double r = (r1 + i * dr) * k;
        put(i, cx + r * c, cy + r * s);
    }
    put(count, cx + r2 * std::cos(a2), cy + r2 * std::sin(a2));
}

void RotateQuarterX(double* /*x*/, double* y, double* z)
{
    double oldY = *y;
    *y = -*z;
    *z = oldY;
}
