#include <random>

#include "polyfixture.h"
#include "regularise.h"

namespace {

// OldToNewVertex as an edit entry point makes it: identity, entry 0 = count.
void StartTracking(const PolyDesc& d)
{
    MemDisposeHandle(&OldToNewVertex);
    OldToNewVertex = MemNewHandle((d.nCoords + 1) * 4, kMemClear);
    int32_t* m = HandleData<int32_t>(OldToNewVertex);
    m[0] = d.nCoords;
    for (int32_t i = 1; i <= d.nCoords; ++i)
        m[i] = i;
}

int16_t Regularise(EditPoly& p, bool trackIds = true, bool checkOnly = false)
{
    if (trackIds)
        StartTracking(p.desc);
    return PolyRegularize(&p.desc, &p.coords, &p.pends, &p.arcs, checkOnly, trackIds);
}

double SymDiffArea(const BMulti& a, const BMulti& b)
{
    BMulti d;
    bg::sym_difference(a, b, d);
    return bg::area(d);
}

BMulti Multi(const BPolygon& p) { return BMulti{p}; }

BPolygon Box(double x0, double y0, double x1, double y1)
{
    BPolygon p;
    bg::convert(bg::model::box<BPoint>(BPoint(x0, y0), BPoint(x1, y1)), p);
    return p;
}

}  // namespace

// The region of the regularised contours equals the region Boost derives
// from the same input by its set operations.
TEST_F(PolyTest, RegularisedRegionsAgreeWithBoost)
{
    struct Case {
        const char* name;
        TestPoly input;
        BMulti expected;
        int16_t result;
        int32_t contours;
    };
    BMulti holed;
    bg::difference(Box(0, 0, 10, 10), Box(3, 3, 6, 6), holed);
    BMulti holeAcross;
    bg::difference(Box(0, 0, 10, 10), Box(8, 3, 14, 6), holeAcross);
    BMulti touching;
    bg::union_(Box(0, 0, 2, 2), Box(2, 2, 4, 4), touching);
    BMulti bowTie;
    {
        BPolygon left, right;
        bg::read_wkt("POLYGON((0 0,0 10,5 5,0 0))", left);
        bg::read_wkt("POLYGON((10 0,5 5,10 10,10 0))", right);
        bg::correct(left);
        bg::correct(right);
        bg::union_(left, right, bowTie);
    }
    Case cases[] = {
        {"square", {{Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}})}, {}}, Multi(Box(0, 0, 10, 10)), 0, 1},
        {"holed", {{Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), Ring({{3, 3}, {3, 6}, {6, 6}, {6, 3}})}, {}},
         holed, 0, 2},
        {"hole across the boundary",
         {{Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), Ring({{8, 3}, {8, 6}, {14, 6}, {14, 3}})}, {}},
         holeAcross, 0, 1},
        {"self-touching at a vertex",
         {{Ring({{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {0, 2}})}, {}}, touching,
         kPolySplit, 2},
        {"bow-tie", {{Ring({{0, 0}, {10, 10}, {10, 0}, {0, 10}})}, {}}, bowTie, kPolySplit, 2},
        {"two squares sharing an edge",
         {{Ring({{0, 0}, {2, 0}, {2, 2}, {2, 0}, {4, 0}, {4, 2}, {2, 2}, {0, 2}})}, {}},
         Multi(Box(0, 0, 4, 2)), 0, 1},
    };
    for (Case& c : cases) {
        EditPoly p(c.input);
        MemDisposeHandle(&ContourAreas);
        int16_t r = Regularise(p);
        EXPECT_EQ(r, c.result) << c.name;
        EXPECT_EQ(p.desc.nSubPolys, c.contours) << c.name;
        BMulti got = ContoursToBoost(p);
        EXPECT_NEAR(bg::area(got), bg::area(c.expected), 1e-6) << c.name;
        EXPECT_LT(SymDiffArea(got, c.expected), 1e-6) << c.name;
        EXPECT_NEAR(bg::perimeter(got), bg::perimeter(c.expected), 1e-6) << c.name;
    }
}

TEST_F(PolyTest, ArcEdgedPolygonsKeepTheirArcs)
{
    // A square with a bulging right edge and a bow-tie whose crossing edge
    // is an arc: the arc is cut at the crossing and its pieces keep the
    // total angle.
    TestPoly bulge{{Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}})}, {{2, 3, 1.5}}};
    EditPoly p(bulge);
    BPolygon before = ToBoost(p);
    ASSERT_EQ(Regularise(p), 0);
    EXPECT_EQ(p.desc.nArcs, 1);
    EXPECT_NEAR(bg::area(ContoursToBoost(p)), bg::area(before), 1e-6);

    TestPoly crossing{{Ring({{0, 0}, {10, 0}, {0, 10}, {10, 10}})}, {{4, 5, -1.0}}};
    EditPoly q(crossing);
    Regularise(q);
    double angles = 0.0;
    for (int32_t k = 0; k < q.desc.nArcs; ++k)
        angles += q.A()[k].arcAngle;
    EXPECT_GE(q.desc.nArcs, 1);
    EXPECT_NEAR(std::fabs(angles), 1.0, 1e-6) << "the pieces of the cut arc add up";
}

TEST_F(PolyTest, SpikesAndNearCrossingsAndLimits)
{
    // A spike along the bottom edge that doubles back on itself.
    TestPoly spike{{Ring({{0, 0}, {5, 0}, {8, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}})}, {}};
    EditPoly p(spike);
    ASSERT_EQ(Regularise(p), 0);
    EXPECT_NEAR(bg::area(ContoursToBoost(p)), 100.0, 1e-9);
    EXPECT_NEAR(bg::perimeter(ContoursToBoost(p)), 40.0, 1e-9) << "no spike left";

    // A vertex 0.00005 beside an edge does not split that edge.
    TestPoly near{{Ring({{0, 0}, {10, 0}, {10, 10}, {5, 0.00005}, {0, 10}})}, {}};
    EditPoly q(near);
    Regularise(q, true, true);
    EXPECT_EQ(q.desc.nCoords, 6) << "no crossing inserted";

    // Quick mode refuses more than 40 coordinates and leaves them as they are.
    TestPoly big;
    std::vector<Coord> ring;
    for (int i = 0; i < 40; ++i)
        ring.push_back({std::cos(i * kTwoPi / 40), std::sin(i * kTwoPi / 40)});
    ring.push_back(ring.front());
    big.contours = {ring};
    EditPoly r(big);
    ASSERT_EQ(r.desc.nCoords, 41);
    EXPECT_EQ(PolyRegularize(&r.desc, &r.coords, &r.pends, &r.arcs, false, false), kPolyTooBig);
    EXPECT_EQ(r.desc.nCoords, 41);
}

// A hole takes material away where it overlaps the outer contour; a hole
// moved wholly out of it becomes a second piece, and a hole touching the
// outer contour from inside stays one piece.
TEST_F(PolyTest, HolesOutsideBecomePiecesAndTouchingHolesStay)
{
    TestPoly outside{{Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), Ring({{20, 0}, {20, 5}, {25, 5}, {25, 0}})}, {}};
    EditPoly p(outside);
    EXPECT_EQ(Regularise(p), kPolySplit);
    EXPECT_EQ(p.desc.nSubPolys, 2);
    EXPECT_NEAR(bg::area(ContoursToBoost(p)), 125.0, 1e-9);
    // Without vertex tracking there is no one-piece test.
    EditPoly quick(outside);
    EXPECT_EQ(Regularise(quick, false), 0);
    EXPECT_EQ(quick.desc.nSubPolys, 2);

    // Partly outside: it only cuts the outer contour.
    TestPoly across{{Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), Ring({{8, 2}, {8, 4}, {14, 4}, {14, 2}})}, {}};
    EditPoly o(across);
    EXPECT_EQ(Regularise(o), 0);
    EXPECT_EQ(o.desc.nSubPolys, 1);
    EXPECT_NEAR(bg::area(ContoursToBoost(o)), 96.0, 1e-9);

    TestPoly touching{{Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), Ring({{0, 3}, {3, 5}, {3, 3}})}, {}};
    EditPoly q(touching);
    EXPECT_EQ(Regularise(q), 0);
    EXPECT_NEAR(bg::area(ContoursToBoost(q)), 97.0, 1e-9);

    // Vanished: a contour folded flat on itself.
    TestPoly flat{{Ring({{0, 0}, {10, 0}, {0, 0}, {10, 0}})}, {}};
    EditPoly r(flat);
    EXPECT_EQ(Regularise(r), kPolyVanished);
}

TEST_F(PolyTest, VertexMapsFollowTheRegularisation)
{
    // Square with a duplicated corner: the duplicate maps onto its twin.
    TestPoly dup{{Ring({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}})}, {}};
    EditPoly p(dup);
    ASSERT_EQ(Regularise(p), 0);
    const int32_t* o2n = HandleData<int32_t>(OldToNewVertex);
    ASSERT_EQ(p.desc.nCoords, 5);
    for (int32_t old = 1; old <= 5; ++old) {
        int32_t n = o2n[old];
        ASSERT_GE(n, 1) << old;
        EXPECT_EQ(p.C()[n].x, dup.contours[0][size_t(old - 1)].x) << old;
        EXPECT_EQ(p.C()[n].y, dup.contours[0][size_t(old - 1)].y) << old;
    }
    const int32_t* n2o = HandleData<int32_t>(NewToOldVertex);
    ASSERT_EQ(MemBytes(NewToOldVertex), 6 * 4);
    for (int32_t n = 1; n < 5; ++n) {
        const Coord& was = dup.contours[0][size_t(n2o[n] - 1)];
        EXPECT_EQ(p.C()[n].x, was.x);
        EXPECT_EQ(p.C()[n].y, was.y);
    }
}

// Random polygons, self-crossing as they come: whatever the regulariser
// keeps is closed contours whose rings do not cross themselves.
TEST_F(PolyTest, RandomPolygonsComeOutAsSimpleContours)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coord(0.0, 100.0);
    int simple = 0;
    for (int n = 0; n < 150; ++n) {
        std::vector<Coord> ring;
        for (int i = 0; i < 7; ++i)
            ring.push_back({std::round(coord(random)), std::round(coord(random))});
        ring.push_back(ring.front());
        EditPoly p(TestPoly{{ring}, {}});
        int16_t r = Regularise(p);
        ASSERT_TRUE(r == kPolyOk || r == kPolySplit || r == kPolyVanished) << n << ": " << r;
        if (r == kPolyVanished)
            continue;
        ASSERT_EQ(p.E()[p.desc.nSubPolys], p.desc.nCoords) << n;
        for (int32_t k = 1; k <= p.desc.nSubPolys; ++k) {
            const int32_t first = p.E()[k - 1] + 1, last = p.E()[k];
            ASSERT_GE(last - first, 3) << n;
            EXPECT_EQ(p.C()[first].x, p.C()[last].x) << n;
            EXPECT_EQ(p.C()[first].y, p.C()[last].y) << n;
            auto b = BoostRing(std::vector<Coord>(p.C() + first, p.C() + last + 1));
            EXPECT_FALSE(bg::intersects(b)) << n << " contour " << k;
            ++simple;
        }
    }
    EXPECT_GT(simple, 150);
}
