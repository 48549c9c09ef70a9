#include <cmath>
#include <utility>

#include "spacevectors.h"
#include "transform.h"

namespace {

constexpr double kEps = 0.00001;

}  // namespace

int16_t TM2dFillStatus(TRAN* tran)
{
    const double* t = tran->tmx;
    double m11 = t[kTm11], m12 = t[kTm12], m21 = t[kTm21], m22 = t[kTm22];
    int status = 0;
    if (m11 == 1.0 && m22 == 1.0 && m12 == 0.0 && m21 == 0.0) {
        status = kTranDetOne | kTranUnitMatrix;
        if (t[kTmTx] == 0.0 && t[kTmTy] == 0.0)
            status |= kTranIdentity;
    } else {
        double det = m11 * m22 - m12 * m21;
        if (det < 0.0)
            status |= kTranMirror;
        double o = std::sqrt(m11 * m11 + m21 * m21);
        if (det < 0.0)
            o = -o;
        double r = std::fabs(o);
        double e = r >= kEps ? m11 / o : 1.0;
        if (std::fabs(r - 1.0) >= kEps || std::fabs(std::sqrt(m12 * m12 + m22 * m22) - 1.0) >= kEps)
            status |= kTranScaled;
        if (det == 1.0)
            status |= kTranDetOne;
        if (std::fabs(e - 1.0) >= kEps)
            status |= kTranRotated;
        if (!(std::fabs(det) >= 1e-10 && r >= kEps))
            status |= kTranSingular;
        bool scaled = status & kTranScaled, rotated = status & kTranRotated;
        if (scaled && !rotated)
            status |= kTranPureScale;
        else if (!scaled && rotated)
            status |= kTranPureRotation;
    }
    if (t[kTmTx] != 0.0 || t[kTmTy] != 0.0)
        status |= kTranTranslation;
    tran->status = int16_t(status);
    tran->spare[0] = tran->spare[1] = tran->spare[2] = 0;
    return tran->status;
}

void TM2dPoint(const TRAN* tran, double* x, double* y)
{
    if (tran == nullptr || (tran->status & kTranIdentity))
        return;
    const double* t = tran->tmx;
    double px = *x, py = *y;
    *x = t[kTm11] * px + t[kTm12] * py + t[kTmTx];
    *y = t[kTm21] * px + t[kTm22] * py + t[kTmTy];
}

void TM2dScale(TRAN* tran, double sx, double sy, double cx, double cy)
{
    double* t = tran->tmx;
    t[kTm11] = sx;
    t[kTm22] = sy;
    t[kTm12] = t[kTm21] = 0.0;
    t[kTmTx] = sx * cx;
    t[kTmTy] = sy * cy;
    tran->status = int16_t(tran->status & ~(kTranPureRotation | kTranRotated));
}

void TM2dDecompose(const TRAN* tran, double* angle, double* sx, double* sy, double* tx, double* ty)
{
    const double* t = tran->tmx;
    double m11 = t[kTm11], m12 = t[kTm12], m21 = t[kTm21], m22 = t[kTm22];
    double det = m11 * m22 - m21 * m12;
    if (std::fabs(det) < 1e-10) {
        *angle = 0.0;
        *sx = *sy = 1.0;
    } else {
        *sx = std::sqrt(m11 * m11 + m21 * m21);
        if (det < 0.0)
            *sx = -*sx;
        *sy = std::sqrt(m12 * m12 + m22 * m22);
        double q = *sx;
        if (std::fabs(q) <= kEps)
            q = std::fabs(*sy) > kEps ? *sy : 0.0;
        double a = q != 0.0 ? COAtan2(m21 / q, m11 / q) : 0.0;
        if (std::fabs(a) < kEps)
            a = 0.0;
        if (a < 0.0)
            a += kTwoPi;
        *angle = a;
    }
    *tx = t[kTmTx];
    *ty = t[kTmTy];
}

int16_t TMDecomposeMat2(const TRAN* tran, double* s1, double* s2, double* angle1, double* angle2)
{
    *s1 = *s2 = 1.0;
    *angle1 = *angle2 = 0.0;
    if (tran->status & kTranIdentity)
        return 0;
    const double* t = tran->tmx;
    if (std::fabs(t[kTm13]) > kEps || std::fabs(t[kTm23]) > kEps)
        return -2;
    double m11 = t[kTm11], m12 = t[kTm12], m21 = t[kTm21], m22 = t[kTm22];
    double det = m11 * m22 - m12 * m21;
    if (std::fabs(det) < 1e-10)
        return -1;
    double sigma = det > 0.0 ? 1.0 : -1.0;
    double P = m11 * m11 + m21 * m21;
    double Q = m12 * m12 + m22 * m22;
    double D = m11 * m12 + m21 * m22;
    double h = -(P + Q) / 2.0;
    double F = h * h - (P * Q - D * D);
    double G = std::fabs(F) >= kEps ? std::sqrt(std::fmax(F, 0.0)) : 0.0;
    double a = sigma * std::sqrt(std::fmax(-h - G, 0.0));
    double b = std::sqrt(std::fmax(G - h, 0.0));

    // Eigen-direction of AᵀA for the first singular value.
    double N, O;
    double J = -D, delta = Q - a * a;
    double deltaP = P - a * a;
    if (std::hypot(J, delta) >= kEps) {
        double l = std::hypot(J, delta);
        N = J / l, O = delta / l;
    } else if (std::hypot(deltaP, D) >= kEps) {
        double l = std::hypot(deltaP, D);
        N = deltaP / l, O = -D / l;
    } else {
        N = 0.0, O = 1.0;
    }
    double V = -N * O / b + O * N / a;
    double W1 = N * N / b + O * O / a;
    double W = m12 * V + m11 * W1;
    double X = m22 * V + m21 * W1;
    double first = COAtan2(N, O);
    double second = COAtan2(X, W);
    if (std::fabs(first) > kPi / 4.0 && std::fabs(first) < 3.0 * kPi / 4.0) {
        first += first > 0.0 ? -kHalfPi : kHalfPi;
        std::swap(a, b);
    }
    if (std::fabs(second - kPi) < kEps || std::fabs(second + kPi) < kEps) {
        second = 0.0;
        a = -a;
        b = -b;
    }
    *s1 = a;
    *s2 = b;
    *angle1 = first;
    *angle2 = second;
    return 0;
}
