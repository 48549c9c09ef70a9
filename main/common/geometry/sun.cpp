#include "sun.h"

#include <algorithm>
#include <cmath>

#include "coords.h"
#include "space3d.h"

namespace {

constexpr double kDaysToAnomaly = 0.017202423838958484;  // 2π / 365.25
constexpr double kPerihelionShift = 0.017890520792516823;
constexpr double kEccentricity = 0.016722408026755852;
constexpr double kAxisAngle = 1.160643952576229;  // earth axis against the ecliptic
constexpr double kArcMinute = 0.0002908882086657216;
constexpr double kHourAngle = 0.2617993877991494;  // π / 12
constexpr double kToDegrees = 57.29577951308232;

}  // namespace

double* CalcSunAngles(const SunDateRec* date, int16_t timeZoneMinutes, double northDegrees, int16_t longitude,
                      int16_t latitude, double* altitude, double* azimuth)
{
    double M = (date->dayOfYear - 0.5) * kDaysToAnomaly - kPerihelionShift;
    double r = 149.5 * (1.0 - kEccentricity * std::cos(M));
    double nu = std::acos(std::clamp((r * r + 22350.25 - 6.25) / (r * 299.0), -1.0, 1.0));
    if (M > kPi)
        nu = -nu;
    double lambda = nu + kEccentricity * std::sin(M) + M + kPerihelionShift + 0.17838913520999947;

    double E = 0.11861111111111111 * std::sin(M) - 0.15138888888888888 * std::sin(2.0 * (M - 1.361356816555577));
    double T = date->clockMinutes / 60.0 - E;
    if (date->summerTime != 0)
        T -= 1.0;
    double phi = latitude * kArcMinute;

    double P = std::acos(MulsVectors3D(std::cos(lambda), std::sin(lambda), 0.0, std::cos(kAxisAngle), 0.0,
                                       std::sin(kAxisAngle)));
    double K = 1.0 / std::tan(P);
    double H = (T - timeZoneMinutes / 60.0 + longitude * 0.0011111111111111111) * kHourAngle - kPi;
    Coord3D W = {std::sin(H), std::sin(phi) * std::cos(H) + std::cos(phi) * K,
                 std::cos(phi) * std::cos(H) - std::sin(phi) * K};

    *altitude = SafeArcSin(W.z / LenVector3D(W.x, W.y, W.z)) * kToDegrees;

    double alpha;
    if (std::fabs(W.x) < 0.0001) {
        alpha = W.y > 0.0 ? 3.0 * kHalfPi : kHalfPi;
    } else {
        alpha = std::atan(W.y / W.x);
        if (W.x <= 0.0)
            alpha += kPi;
        alpha = alpha < kPi ? alpha + kPi : alpha - kPi;
    }
    // Wrapped completely, so that a north direction outside [0, 360) still
    // gives an azimuth in [0, 360).
    double az = std::fmod(alpha * kToDegrees + (northDegrees - 90.0), 360.0);
    if (az < 0.0)
        az += 360.0;
    *azimuth = az;
    return altitude;
}
