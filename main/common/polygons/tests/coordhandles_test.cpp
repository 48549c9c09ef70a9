// Handles of coordinates and points stepped along arcs, in handles of the
// memory manager.
#include "arcchords.h"
#include "coordhandles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

class CoordHandles : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(BindEnvironmentInterfaces(), 0); }
    void TearDown() override { ReleaseEnvironmentInterfaces(); }
};

Handle FloatHandle(const F_Coord* pts, int32_t n)
{
    Handle h = MemNewHandle(n * int32_t(sizeof(F_Coord)));
    if (h && n > 0)
        std::memcpy(*h, pts, n * sizeof(F_Coord));
    return h;
}

TEST_F(CoordHandles, WidensInPlaceAndKeepsTheLockState)
{
    const F_Coord pts[] = {{1.5f, -2.0f}, {0.1f, 3e7f}, {-0.25f, 0.0f}};
    int32_t states[2] = {0, 0};
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        Handle h = FloatHandle(pts, 3);
        ASSERT_NE(h, nullptr);
        if (locked)
            MemHandleOp(h, 1);
        const int32_t state = MemHandleOp(h, 0);
        states[locked] = state;
        ASSERT_TRUE(FCoordHdlToCoordHdl(h));
        EXPECT_EQ(MemHandleSize(h), 3 * int32_t(sizeof(Coord)));
        EXPECT_EQ(MemHandleOp(h, 0), state);
        Coord out[3];
        std::memcpy(out, *h, sizeof out);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(out[i].x, static_cast<double>(pts[i].x));
            EXPECT_EQ(out[i].y, static_cast<double>(pts[i].y));
        }
        MemDisposeHandle(&h);
    }
    EXPECT_NE(states[0], states[1]);
}

TEST_F(CoordHandles, NullAndEmptyHandles)
{
    EXPECT_FALSE(FCoordHdlToCoordHdl(nullptr));
    Handle h = MemNewHandle(0);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(FCoordHdlToCoordHdl(h));
    EXPECT_EQ(MemHandleSize(h), 0);
    MemDisposeHandle(&h);
}

TEST_F(CoordHandles, EqualChordsAlongAQuarterCircle)
{
    // Counter-clockwise quarter of the unit circle; chords of 30 degrees.
    ArcElemGeom arc{};
    arc.radius = 1;
    arc.ratio = 1;
    arc.begAng = 0;
    arc.endAng = kHalfPi;
    arc.begC = Coord{1, 0};
    arc.endC = Coord{0, 1};
    const double chord = 2 * std::sin(kPi / 12);
    struct Case {
        bool forward;
        Coord start;
        double firstDeg, stepDeg;
    } const cases[] = {{true, {1, 0}, 30, 30}, {false, {0, 1}, 60, -30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forward ? "forward" : "backward");
        Handle out = MemNewHandle(0);
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(ArcEqualChordPoints(&arc, c.forward, c.start, chord, out), 3);
        ASSERT_EQ(MemHandleSize(out), 3 * int32_t(sizeof(Coord)));
        Coord pts[3];
        std::memcpy(pts, *out, sizeof pts);
        for (int i = 0; i < 3; ++i) {
            const double a = (c.firstDeg + i * c.stepDeg) * kPi / 180;
            EXPECT_NEAR(pts[i].x, std::cos(a), 1e-6);
            EXPECT_NEAR(pts[i].y, std::sin(a), 1e-6);
        }
        MemDisposeHandle(&out);
    }
    Handle out = MemNewHandle(0);
    EXPECT_EQ(ArcEqualChordPoints(&arc, true, Coord{1, 0}, 0.0, out), 0);
    EXPECT_EQ(ArcEqualChordPoints(&arc, true, Coord{1, 0}, 5.0, out), 0);  // longer than the arc
    MemDisposeHandle(&out);
}

// A quarter of the unit circle run either way, as a circular record and as
// an elliptic one with equal semi-axes (angles taken as stored): a chord of
// 25 degrees steps three times from either end in the arc's own sense.
TEST_F(CoordHandles, EqualChordsAlongArcsOfBothSenses)
{
    const Coord east{1, 0}, north{0, 1};
    auto quarter = [&](bool elliptical, bool clockwise) {
        ArcElemGeom arc{};
        arc.radius = 1;
        arc.ratio = 1;
        arc.elliptical = elliptical;
        arc.reflected = clockwise;
        arc.begAng = clockwise ? kHalfPi : 0;
        arc.endAng = clockwise ? 0 : kHalfPi;
        arc.begC = clockwise ? north : east;
        arc.endC = clockwise ? east : north;
        return arc;
    };
    const double chord = 2 * std::sin(25.0 / 2 * kPi / 180);
    struct Case {
        bool elliptical, clockwise, forward;
        double firstDeg, stepDeg;
    } const cases[] = {
        {false, false, true, 25, 25},  {false, false, false, 65, -25},
        {false, true, true, 65, -25},  {false, true, false, 25, 25},
        {true, false, true, 25, 25},   {true, false, false, 65, -25},
        {true, true, true, 65, -25},   {true, true, false, 25, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.elliptical ? "elliptic " : "circular ")
                                        << (c.clockwise ? "clockwise " : "counter-clockwise ")
                                        << (c.forward ? "forward" : "backward"));
        const ArcElemGeom arc = quarter(c.elliptical, c.clockwise);
        Handle out = MemNewHandle(0);
        ASSERT_NE(out, nullptr);
        const Coord start = c.forward ? arc.begC : arc.endC;
        EXPECT_EQ(ArcEqualChordPoints(&arc, c.forward, start, chord, out), 3);
        const int32_t n = MemHandleSize(out) / int32_t(sizeof(Coord));
        const Coord* pts = reinterpret_cast<const Coord*>(*out);
        for (int32_t i = 0; i < n && i < 3; ++i) {
            const double a = (c.firstDeg + i * c.stepDeg) * kPi / 180;
            EXPECT_NEAR(pts[i].x, std::cos(a), 1e-6) << i;
            EXPECT_NEAR(pts[i].y, std::sin(a), 1e-6) << i;
        }
        MemDisposeHandle(&out);
    }
}

}  // namespace
