// Polygon status bits, contour nesting, storing runs as polygons with holes,
// and the orientation tests.
#include "modelfixture.h"

#include "polystatus.h"

namespace {

using modeltest::Engine;
using modeltest::Pt;

// Planar contours in z = 0 with the normal (0, 0, 1) as vector 1: each
// contour's vertices and edges are appended, and its run entries returned.
class Runs : public Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        SetBuildMode(1);
        ASSERT_EQ(AddVect(0, 0, 1), 1);
    }
    std::vector<int32_t> Contour(const std::vector<Pt>& points, bool clockwise = false, uint32_t edgeStatus = 0)
    {
        std::vector<int32_t> vertices, entries;
        for (const Pt& p : points)
            vertices.push_back(AddVert(p.x, p.y, 0) - 1);
        for (size_t k = 0; k < points.size(); ++k)
            entries.push_back(AddEdge(1, vertices[k], vertices[(k + 1) % points.size()], -1, -1, edgeStatus));
        if (clockwise) {
            std::reverse(entries.begin(), entries.end());
            for (int32_t& e : entries)
                e = -e;
        }
        return entries;
    }
    static std::vector<int32_t> Join(std::initializer_list<std::vector<int32_t>> contours)
    {
        std::vector<int32_t> run;
        for (const auto& c : contours) {
            if (!run.empty())
                run.push_back(0);
            run.insert(run.end(), c.begin(), c.end());
        }
        return run;
    }
    uint32_t Status(const std::vector<int32_t>& run)
    {
        return CalcPgonStatus(int32_t(run.size()), run.data(), 0, 1, GetEdgePtr, GetVertPtr);
    }
    struct Stored {
        std::vector<int32_t> entries;
        uint32_t status;
    };
    static std::vector<Stored>& Polygons()
    {
        static std::vector<Stored> polygons;
        return polygons;
    }
    static int32_t Store(void*, void*, int32_t, int32_t, int32_t count, const int32_t* entries, uint32_t status,
                         BodyBuildRec*)
    {
        Polygons().push_back({std::vector<int32_t>(entries, entries + count), status});
        return 1;
    }
    int32_t StoreRun(const std::vector<int32_t>& run, uint32_t hints, bool split)
    {
        Polygons().clear();
        BodyBuildRec body = {};
        body.fedge = body.fvert = body.fvect = 1;
        return StorePgonWithHoles(nullptr, nullptr, 0, 1, int32_t(run.size()), run.data(), hints, &body, split, false,
                                  Store, 0, 0, 0, GetEdgePtr, GetVertPtr, GetVectPtr);
    }
    int16_t Orientation(const std::vector<int32_t>& run, bool checkHoles)
    {
        return CheckPgonOrientation(1, 1, 1, 0, int32_t(run.size()), run.data(), checkHoles, true, GetEdgePtr,
                                    GetVertPtr, GetVectPtr);
    }
};

std::vector<Pt> Square(double x0, double y0, double size)
{
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

TEST_F(Runs, StatusBits)
{
    EXPECT_EQ(Status(Contour(Square(0, 0, 1))), 0u);
    EXPECT_EQ(Status(Contour({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})), kPgonConcave);  // L shape
    EXPECT_EQ(Status(Contour({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}})), 0u);  // a zero-length edge
    EXPECT_EQ(Status(Contour({{0, 0}, {1, 0}, {0, 1}}, false, 2)), kPgonEdgeStatus2);  // no convexity test
    EXPECT_EQ(Status(Join({Contour(Square(0, 0, 4)), Contour(Square(1, 1, 1), true)})) & kPgonHoles, kPgonHoles);
}

TEST_F(Runs, ContourOrientationAndNesting)
{
    const auto ccw = Contour(Square(0, 0, 4));
    const auto cw = Contour(Square(1, 1, 1), true);
    const auto away = Contour(Square(10, 0, 1));
    EXPECT_EQ(IsContourClockwise(4, ccw.data(), 1, 1, 0, 1, GetEdgePtr, GetVertPtr, GetVectPtr), 0);
    EXPECT_EQ(IsContourClockwise(4, cw.data(), 1, 1, 0, 1, GetEdgePtr, GetVertPtr, GetVectPtr), 1);
    EXPECT_EQ(IsContourClockwise(2, cw.data(), 1, 1, 0, 1, GetEdgePtr, GetVertPtr, GetVectPtr), kModelFailed);
    EXPECT_TRUE(IsContourInside(4, cw.data(), 4, ccw.data(), 1, 0, 1, GetEdgePtr, GetVertPtr, GetVectPtr));
    EXPECT_FALSE(IsContourInside(4, away.data(), 4, ccw.data(), 1, 0, 1, GetEdgePtr, GetVertPtr, GetVectPtr));
    EXPECT_FALSE(IsContourInside(4, ccw.data(), 4, cw.data(), 1, 0, 1, GetEdgePtr, GetVertPtr, GetVectPtr));
}

TEST_F(Runs, RunsAreStoredAsPolygonsWithHoles)
{
    // A square with a clockwise hole, with the hints of the body primitives.
    EXPECT_EQ(StoreRun(Join({Contour(Square(0, 0, 4)), Contour(Square(1, 1, 1), true)}), 0x32, true), 1);
    ASSERT_EQ(Polygons().size(), 1u);
    EXPECT_TRUE(Polygons()[0].status & kPgonHoles);
    // Two disjoint squares.
    EXPECT_EQ(StoreRun(Join({Contour(Square(0, 0, 1)), Contour(Square(5, 0, 1))}), 0x32, true), 2);
    for (const Stored& p : Polygons())
        EXPECT_FALSE(p.status & kPgonHoles);
    // An outer contour, a clockwise hole and a counter-clockwise island in it.
    const auto outer = Contour(Square(0, 0, 10)), hole = Contour(Square(2, 2, 6), true),
               island = Contour(Square(4, 4, 2));
    EXPECT_EQ(StoreRun(Join({outer, hole, island}), 0x32, true), 2);
    ASSERT_EQ(Polygons().size(), 2u);
    EXPECT_EQ(Polygons()[0].entries, Join({outer, hole}));
    EXPECT_TRUE(Polygons()[0].status & kPgonHoles);
    EXPECT_EQ(Polygons()[1].entries, island);
    EXPECT_FALSE(Polygons()[1].status & kPgonHoles);
    // Bad runs store nothing.
    const std::vector<int32_t> shortRun = {1, 2};
    EXPECT_EQ(StoreRun(shortRun, 0, true), kModelFailed);
    EXPECT_EQ(StoreRun({0, 1, 2, 3}, 0, true), kModelFailed);
    EXPECT_TRUE(Polygons().empty());
}

TEST_F(Runs, OrientationRule)
{
    EXPECT_EQ(Orientation(Contour(Square(0, 0, 1)), true), 0);
    EXPECT_EQ(Orientation(Contour(Square(0, 0, 1), true), true), 1);
    const auto withHole = Join({Contour(Square(0, 0, 4)), Contour(Square(1, 1, 1))});
    EXPECT_EQ(Orientation(withHole, true), 2);
    EXPECT_EQ(Orientation(withHole, false), 0);
    EXPECT_EQ(Orientation(Contour({{0, 0}, {1, 0}, {2, 0}}), true), 4);
}

TEST_F(Runs, VerticesAndCorners)
{
    const int32_t a = AddVert(0, 0, 0);
    const int32_t near = AddVert(0.000005, 0, 0);
    const int32_t far = AddVert(0.00002, 0, 0);
    EXPECT_EQ(SameVert(a, a, GetVertPtr), 1);
    EXPECT_EQ(SameVert(a, near, GetVertPtr), 2);
    EXPECT_EQ(SameVert(a, far, GetVertPtr), 0);
    const int32_t x = AddVert(1, 0, 0), y = AddVert(0, 1, 0), tiny = AddVert(1e-11, 0, 0);
    EXPECT_EQ(CornerSide(1, x, a, y, GetVertPtr, GetVectPtr), 1);
    EXPECT_EQ(CornerSide(1, y, a, x, GetVertPtr, GetVectPtr), -1);
    EXPECT_EQ(CornerSide(1, tiny, a, y, GetVertPtr, GetVectPtr), 0);
}

TEST_F(Runs, ContoursIn2D)
{
    // Points 1 .. : an outer square, a hole, and a square outside; each
    // contour repeats its first point at its end.
    const double points[] = {0, 0,  0, 0, 4, 0, 4, 4, 0, 4, 0, 0,  1, 1, 2, 1, 2, 2, 1, 2,
                             1, 1,  9, 9, 10, 9, 10, 10, 9, 10, 9, 9};
    const int32_t run[] = {0, 1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 0, 11, 12, 13, 14, 15};
    int32_t polygons = 0, contours = 0, count = 0;
    int32_t polygonEnds[20], contourEnds[20];
    double out[2 * 20];
    EXPECT_EQ(Group2DContours(2, 17, run, points, &polygons, polygonEnds, &contours, contourEnds, &count, out), 2);
    EXPECT_EQ(contours, 3);
    EXPECT_EQ(polygonEnds[1], 2);  // the square with its hole
    EXPECT_EQ(count, 15);
    EXPECT_EQ(out[2 * 5], 0);  // closed by its first point
    const int32_t bad[] = {0, 0, 1};
    EXPECT_EQ(Group2DContours(2, 2, bad, points, &polygons, polygonEnds, &contours, contourEnds, &count, out),
              kModelFailed);
}

}  // namespace
