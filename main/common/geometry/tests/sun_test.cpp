#include "sun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Sun {
    double altitude, azimuth;
};

Sun At(int16_t day, int16_t minutes, int16_t latitude, int16_t longitude = 0, int16_t zone = 0,
       double north = 90, uint8_t summer = 0, int16_t head = 0)
{
    SunDateRec date = {head, summer, 0, day, minutes};
    Sun s;
    EXPECT_EQ(CalcSunAngles(&date, zone, north, longitude, latitude, &s.altitude, &s.azimuth), &s.altitude);
    return s;
}

// Noon and midnight altitudes of the textbook sun, 90° - |latitude - declination|
// with the declination 0 at the equinoxes and ±23.44° at the solstices. The
// model carries its own orbit, and 12:00 on the clock lies up to 8 minutes
// (2°) from true noon, so it is held to 2° in altitude and 3° in azimuth.
TEST(Sun, KnownPositions)
{
    constexpr double kTolerance = 2.0;
    const int16_t lat47 = 47 * 60 + 30, south47 = -lat47;
    struct Case {
        int16_t day, minutes, latitude;
        double altitude, azimuth;  // azimuth as a direction angle, north = +y
    } cases[] = {
        {80, 720, 0, 90, -1},              // equinox noon at the equator: overhead
        {266, 720, 0, 90, -1},
        {172, 720, lat47, 65.94, 270},     // summer solstice noon: south
        {355, 720, lat47, 19.06, 270},     // winter solstice noon
        {80, 720, lat47, 42.5, 270},
        {172, 720, south47, 19.06, 90},    // southern winter: the sun stands north
        {172, 0, lat47, -19.06, 90},       // midnight: below the northern horizon
        {172, 360, lat47, 17.0, 16.6},     // summer morning: north of east
        {172, 1080, lat47, 17.0, 163.4},   // summer evening: north of west
        {80, 360, 0, 0, 0},                // equinox sunrise in the east
    };
    for (const Case& c : cases) {
        Sun s = At(c.day, c.minutes, c.latitude);
        EXPECT_NEAR(s.altitude, c.altitude, kTolerance) << "day " << c.day << " minute " << c.minutes;
        if (c.azimuth >= 0) {
            double diff = std::fabs(std::remainder(s.azimuth - c.azimuth, 360.0));
            EXPECT_LT(diff, 3.0) << "day " << c.day << " minute " << c.minutes << " azimuth " << s.azimuth;
        }
        EXPECT_GE(s.azimuth, 0.0);
        EXPECT_LT(s.azimuth, 360.0);
    }
}

TEST(Sun, ExactNoonGivesTheMeridian)
{
    // Day 6 at longitude 82' puts 12:00 within a second of true noon.
    EXPECT_NEAR(At(6, 720, 2850, 82).azimuth, 270.0, 1e-9);
    EXPECT_NEAR(At(6, 720, -2850, 82).azimuth, 90.0, 1e-9);
    EXPECT_NEAR(At(6, 720, 2850, 82, 0, 0).azimuth, 180.0, 1e-9);  // north along +x
}

TEST(Sun, ClockZoneLongitudeAndNorth)
{
    const int16_t lat = 2850;
    Sun plain = At(150, 900, lat, 900, 60);
    // Summer time: the clock runs an hour ahead.
    Sun summer = At(150, 960, lat, 900, 60, 90, 1);
    EXPECT_NEAR(summer.altitude, plain.altitude, 1e-9);
    EXPECT_NEAR(summer.azimuth, plain.azimuth, 1e-9);
    // One hour of zone equals 15° of longitude.
    Sun shifted = At(150, 900, lat, 0, 0);
    EXPECT_NEAR(shifted.altitude, plain.altitude, 1e-9);
    // The first field of the date record is not read.
    Sun head = At(150, 900, lat, 900, 60, 90, 0, 1234);
    EXPECT_EQ(head.altitude, plain.altitude);
    EXPECT_EQ(head.azimuth, plain.azimuth);
    // North turns the azimuth only, wrapped into [0, 360).
    for (double north : {0.0, 45.0, 350.0, 800.0, -200.0}) {
        Sun turned = At(150, 900, lat, 900, 60, north);
        EXPECT_EQ(turned.altitude, plain.altitude);
        EXPECT_NEAR(std::remainder(turned.azimuth - plain.azimuth - (north - 90), 360.0), 0.0, 1e-9) << north;
        EXPECT_GE(turned.azimuth, 0.0);
        EXPECT_LT(turned.azimuth, 360.0);
    }
}

}  // namespace
