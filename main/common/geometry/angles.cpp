// Angle arithmetic on the circle, in radians.
#include "coords.h"

#include <cmath>

namespace {
constexpr double kAngleZero = 1e-7;
constexpr double kChordCutOff = 0.9999;
}  // namespace

double NormFi02Pi(double a)
{
    if (std::fabs(a) < kAngleZero)
        return 0.0;
    a = std::fmod(a, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    if (!std::isfinite(a))
        return a;  // no quarter turn to snap to
    const int16_t k = static_cast<int16_t>(static_cast<int>(a * (2.0 / kPi) + 0.5));
    if (std::fabs(a - k * kHalfPi) < kAngleZero)
        return (k % 4) * kHalfPi;
    return a;
}

double AddAngle(double a, double b)
{
    const double s = a + b;
    return s > kTwoPi ? s - kTwoPi : s;
}

double SubAngle(double a, double b)
{
    double d = a - b;
    if (d < -kAngleZero)
        d += kTwoPi;
    return d >= kAngleZero ? d : 0.0;
}

bool IsReflexTurn(double a, double b)
{
    return SubAngle(b, a) > kPi;
}

double ChordAngle(double l, double r)
{
    const double c = l * 0.5 / r;
    if (c > kChordCutOff)
        return kPi;
    return 2.0 * SafeArcSin(c);
}

double SafeArcSin(double x)
{
    if (x > 1.0)
        return kHalfPi;
    if (x < -1.0)
        return -kHalfPi;
    return std::asin(x);
}

double SafeArcCos(double x)
{
    if (x > 1.0)
        return 0.0;
    if (x < -1.0)
        return kPi;
    return std::acos(x);
}

int16_t FiInRange(double f, double b, double e)
{
    if (f >= b)
        return (f < e || e < b) ? 1 : 0;
    return (f < e && e < b) ? 1 : 0;
}

double MidAngle(double a, double b)
{
    double m = (a + b) / 2.0;
    if (a > b) {
        m += kPi;
        if (m > kTwoPi)
            m -= kTwoPi;
    }
    return m;
}

double MidAngleDir(bool flag, double a, double b)
{
    return flag ? MidAngle(b, a) : MidAngle(a, b);
}

bool OppositeMidInRange(double a, double b, double c)
{
    double opposite = MidAngle(a, b) + kPi;
    if (opposite >= kTwoPi)
        opposite -= kTwoPi;
    return FiInRange(opposite, a, c) != 0;
}
