// The side of a plane on which a 3D polygon lies, and its cut by a plane.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "client.h"
#include "modellists.h"
#include "polyops.h"

namespace {

std::vector<PolyVertex3D> points;

const PolyVertex3D* Source(int32_t i) { return i >= 1 && size_t(i) <= points.size() ? &points[size_t(i - 1)] : nullptr; }

PolyOpRec3D Polygon(std::initializer_list<std::array<double, 3>> corners)
{
    points.clear();
    for (const auto& c : corners) {
        PolyVertex3D v = {};
        v.v.pos = {c[0], c[1]};
        v.z = c[2];
        v.v.invLength = -1;
        points.push_back(v);
    }
    points.back().v.flags |= kPolyContourEnd;
    PolyOpRec3D rec = {};
    rec.rec.first = 1;
    rec.rec.last = int32_t(points.size());
    return rec;
}

class Planes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0);
        ASSERT_EQ(ListInit(&up, 10, int32_t(sizeof(PolyVertex3D))), 0);
        ASSERT_EQ(ListInit(&down, 10, int32_t(sizeof(PolyVertex3D))), 0);
    }
    void TearDown() override
    {
        ListFree(&up);
        ListFree(&down);
        ReleaseEnvironmentInterfaces();
    }
    const PolyVertex3D& At(DynArray& list, int32_t i) { return *static_cast<PolyVertex3D*>(ListElem(&list, i)); }
    DynArray up = {}, down = {};
};

TEST_F(Planes, Sides)
{
    const PolyOpRec3D flat = Polygon({{0, 0, 1.00001}, {1, 0, 0.99999}, {0, 1, 1}});
    EXPECT_EQ(PolyPlaneSide(&flat, Source, 0, 0, 1, 1), 3);
    EXPECT_EQ(PolyPlaneSide(&flat, Source, 0, 0, 1, 0), 1);
    EXPECT_EQ(PolyPlaneSide(&flat, Source, 0, 0, 1, 2), 2);
    const PolyOpRec3D tilted = Polygon({{0, 0, 0}, {1, 0, 2}, {0, 1, 2}});
    EXPECT_EQ(PolyPlaneSide(&tilted, Source, 0, 0, 1, 1), 4);
}

TEST_F(Planes, ATriangleCutThroughTwoEdges)
{
    const PolyOpRec3D t = Polygon({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    PolyOpRec3D above, below;
    int16_t code = 0;
    ASSERT_EQ(PolyCutByPlane(&t, Source, 1, 0, 0, 1, &above, &up, &below, &down, &code), 0);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(down.count, 4);  // (0,0) (1,0) (1,1) (0,2)
    EXPECT_EQ(up.count, 3);    // (1,0) (2,0) (1,1)
    EXPECT_EQ(below.rec.last, 4);
    EXPECT_DOUBLE_EQ(above.rec.box.xMin, 1);
    EXPECT_TRUE(At(up, 3).v.flags & kPolyContourEnd);
}

TEST_F(Planes, EveryVerticalPlaneCutsAtItsOwnPoints)
{
    // x + y = 1 is vertical (c = 0) with a = 1: the crossing points must lie
    // on it, not on x = 1.
    const PolyOpRec3D t = Polygon({{0, 0, 0}, {2, 0, 1}, {2, 2, 2}, {0, 2, 1}});
    PolyOpRec3D above, below;
    int16_t code = 0;
    ASSERT_EQ(PolyCutByPlane(&t, Source, 1, 1, 0, 1, &above, &up, &below, &down, &code), 0);
    EXPECT_EQ(code, 4);
    for (int32_t i = 1; i <= down.count; ++i) {
        const PolyVertex3D& v = At(down, i);
        EXPECT_LE(v.v.pos.x + v.v.pos.y, 1 + 1e-12);
    }
    int onPlane = 0;
    for (int32_t i = 1; i <= up.count; ++i) {
        const PolyVertex3D& v = At(up, i);
        EXPECT_GE(v.v.pos.x + v.v.pos.y, 1 - 1e-12);
        onPlane += std::fabs(v.v.pos.x + v.v.pos.y - 1) < 1e-12;
    }
    EXPECT_EQ(onPlane, 2);
}

TEST_F(Planes, APolygonTouchingThePlaneAtOneVertex)
{
    const PolyOpRec3D t = Polygon({{0, 0, 0}, {2, 0, 1}, {0, 2, 1}});
    PolyOpRec3D above, below;
    int16_t code = 0;
    ASSERT_EQ(PolyCutByPlane(&t, Source, 0, 0, 1, 0, &above, &up, &below, &down, &code), 0);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(down.count, 0);
}

}  // namespace
