#include <random>

#include "memokinds.h"
#include "polyfixture.h"

namespace {

const TestPoly kSquare{{Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}})}, {}};
const TestPoly kLShape{{Ring({{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 5}, {0, 5}})}, {}};
const TestPoly kHoled{{Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
                       Ring({{3, 3}, {3, 6}, {6, 6}, {6, 3}})},
                      {}};
// A square whose right edge bulges out and whose top edge dents in.
const TestPoly kArcEdged{{Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}})},
                         {{2, 3, 1.2}, {3, 4, -0.8}}};

double ChainLength(const EditPoly& p, int32_t first, int32_t last)
{
    double sum = 0.0;
    for (int32_t i = first; i < last; ++i) {
        int32_t k = PolyEdgeArc(p.A(), p.desc.nArcs, i);
        double chord = DistCPtr(&p.C()[i], &p.C()[i + 1]);
        if (k < 0) {
            sum += chord;
        } else {
            double t = std::fabs(p.A()[k].arcAngle);
            sum += chord / (2.0 * std::sin(t / 2.0)) * t;
        }
    }
    return sum;
}

}  // namespace

TEST_F(PolyTest, AreasAndPerimetersAgreeWithBoost)
{
    for (const TestPoly* t : {&kSquare, &kLShape, &kHoled, &kArcEdged}) {
        EditPoly p(*t);
        double area = 0.0, perimeter = 0.0;
        for (int32_t k = 1; k <= p.desc.nSubPolys; ++k) {
            area += ContourArea(p.C(), p.A(), p.E()[k - 1] + 1, p.E()[k], p.desc.nArcs);
            perimeter += ChainLength(p, p.E()[k - 1] + 1, p.E()[k]);
        }
        BPolygon b = ToBoost(p);
        EXPECT_NEAR(area, bg::area(b), 1e-3 * bg::area(b));
        EXPECT_NEAR(perimeter, bg::perimeter(b), 1e-3 * bg::perimeter(b));
    }
    // Reversed, the area changes sign.
    TestPoly cw = kLShape;
    std::reverse(cw.contours[0].begin(), cw.contours[0].end());
    EditPoly p(cw);
    EXPECT_NEAR(ContourArea(p.C(), p.A(), 1, p.desc.nCoords, 0), -18.0, 1e-12);
}

TEST_F(PolyTest, PointPositionAgreesWithBoost)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coord(-2.0, 12.0);
    for (const TestPoly* t : {&kSquare, &kLShape, &kArcEdged}) {
        EditPoly p(*t);
        BPolygon b = ToBoost(p);
        for (int n = 0; n < 400; ++n) {
            Coord q{coord(random), coord(random)};
            double dist = bg::distance(BPoint(q.x, q.y), b.outer());
            if (dist < 0.01)
                continue;  // chords of the oracle differ from the arcs there
            int16_t pos = ContourCoordPosition(1, p.desc.nCoords, p.desc.nArcs, p.C(), p.A(), q);
            EXPECT_EQ(pos, bg::within(BPoint(q.x, q.y), b) ? 1 : 0) << q.x << "," << q.y;
        }
    }
}

// A ray that passes a vertex crosses once; one that only grazes a corner
// does not cross (counting each edge at the vertex as half a crossing
// would put the grazing point inside).
TEST_F(PolyTest, PointPositionOnEdgesAndThroughVertices)
{
    EditPoly sq(kSquare);
    const Coord ray{44651.45638547173, -10000.0};
    auto before = [&](Coord v, double t) { return Coord{v.x - ray.x * t, v.y - ray.y * t}; };
    struct Case {
        Coord point;
        int16_t expected;
    };
    const Case cases[] = {
        {{5, 0}, 2},
        {{10, 10}, 2},
        {{0, 7.5}, 2},
        {{5, 5}, 1},
        {{-1, 5}, 0},
        {before({10, 10}, 0.0001), 0},   // grazes the corner (10, 10) from outside
        {before({10, 0}, 0.0001), 1},    // leaves through the corner (10, 0)
        {before({0, 10}, 0.0002), 0},    // enters at (0, 10) and leaves again
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContourCoordPosition(1, 5, 0, sq.C(), sq.A(), c.point), c.expected)
            << c.point.x << "," << c.point.y;
}

TEST_F(PolyTest, ContourTablesFollowTheOrientationRules)
{
    // Outer square clockwise, hole counterclockwise, an arc on the outer
    // square's first edge.
    const Coord coords[] = {{0, 0},  {0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0},
                            {3, 3},  {6, 3}, {6, 6},  {3, 6},   {3, 3}};
    const int32_t ends[] = {0, 5, 10};
    const PolyArc arcs[] = {{1, 2, -0.5}};
    int32_t memo = NewMemo();
    ASSERT_TRUE(PutMemoPolygonData(memo, coords, ends, arcs, 10, 2, 1, 0));
    Handle vertices = MemNewHandle(0, kMemPlain), tableArcs = MemNewHandle(0, kMemPlain);
    ContourHeader header;
    ASSERT_EQ(PolyMemoToContours(memo, &header, vertices, tableArcs), 0);
    EXPECT_EQ(header.firstVertex, 0);
    EXPECT_EQ(header.lastVertex, 7);
    ASSERT_EQ(MemBytes(vertices), 8 * int32_t(sizeof(ContourVertex)));
    const ContourVertex* v = HandleData<ContourVertex>(vertices);
    // Outer reversed: (10,0), (10,10), (0,10), (0,0); the arc edge (0,0)-(0,10)
    // now leaves (0,10) towards (0,0) with a positive angle.
    EXPECT_EQ(v[0].x, 10);
    EXPECT_EQ(v[0].y, 0);
    EXPECT_EQ(v[3].flags, kContourEnd);
    EXPECT_EQ(v[2].flags, kContourArcEdge);
    ASSERT_EQ(MemBytes(tableArcs), int32_t(sizeof(ContourArc)));
    const ContourArc& arc = *HandleData<ContourArc>(tableArcs);
    EXPECT_EQ(arc.flags, 0);
    // The arc of the reversed edge bulges to x < 0: the box includes it.
    EXPECT_NEAR(header.box.xMin, -(arc.radius - std::fabs(arc.centre.x)), 1e-9);
    // The hole is stored clockwise.
    EXPECT_EQ(v[4].flags, kContourHoleStart);
    EXPECT_EQ(v[7].flags, kContourEnd);
    double holeArea = 0;
    for (int i = 4; i < 8; ++i) {
        const ContourVertex& a = v[i];
        const ContourVertex& b = v[i == 7 ? 4 : i + 1];
        holeArea += (b.y - a.y) * (a.x + b.x) / 2;
    }
    EXPECT_LT(holeArea, 0);
    MemDisposeHandle(&vertices);
    MemDisposeHandle(&tableArcs);
}

TEST_F(PolyTest, ContourTablesKeepFullCirclesOnly)
{
    struct Case {
        double angle;
        int32_t arcsKept;
    };
    const Case cases[] = {{kTwoPi, 1}, {6.25, 0}};
    for (const Case& c : cases) {
        // A contour of one arc from a point back to itself.
        const Coord coords[] = {{0, 0}, {5, 0}, {0, 5}, {5, 0}};
        const int32_t ends[] = {0, 3};
        const PolyArc arcs[] = {{2, 3, c.angle}};
        int32_t memo = NewMemo();
        Coord same[] = {coords[0], coords[1], coords[1], coords[1]};
        ASSERT_TRUE(PutMemoPolygonData(memo, same, ends, arcs, 3, 1, 1, 0));
        Handle v = MemNewHandle(0, kMemPlain), a = MemNewHandle(0, kMemPlain);
        ContourHeader header;
        ASSERT_EQ(PolyMemoToContours(memo, &header, v, a), 0);
        EXPECT_EQ(MemBytes(a) / int32_t(sizeof(ContourArc)), c.arcsKept) << c.angle;
        MemDisposeHandle(&v);
        MemDisposeHandle(&a);
    }
}

TEST_F(PolyTest, BadArcsAndDuplicatePointsAreDropped)
{
    TestPoly t = kSquare;
    t.arcs = {{1, 2, 0.5}, {2, 3, 0.00005}, {3, 4, kTwoPi - 0.00005}, {4, 5, -1.0}};
    EditPoly p(t);
    PolyDropBadArcs(&p.desc, p.arcs, p.C());
    ASSERT_EQ(p.desc.nArcs, 2);
    EXPECT_EQ(p.A()[0].begIndex, 1);
    EXPECT_EQ(p.A()[1].begIndex, 4);
    EXPECT_EQ(MemBytes(p.arcs), 32);

    // A short chord removes its arc too.
    TestPoly shortChord{{Ring({{0, 0}, {0.00005, 0}, {5, 5}})}, {{1, 2, 1.0}}};
    EditPoly q(shortChord);
    PolyDropBadArcs(&q.desc, q.arcs, q.C());
    EXPECT_EQ(q.desc.nArcs, 0);

    // Repeated points: the one joined by an arc stays.
    TestPoly dups{{Ring({{0, 0}, {0, 0}, {4, 0}, {4, 0}, {4, 4}, {4, 4}})}, {{3, 4, 1.0}, {6, 7, 0.3}}};
    EditPoly r(dups);
    int32_t count = 7, nArcs = 2;
    ContourDropDupPoints(HandleData<Coord>(r.coords), 0, &count, HandleData<PolyArc>(r.arcs), &nArcs);
    EXPECT_EQ(count, 5);
    const PolyArc* a = r.A();
    EXPECT_EQ(a[0].begIndex, 2);  // (4,0)-(4,0) with its arc, moved down by one
    EXPECT_EQ(a[1].begIndex, 4);  // after the second (4,4) was removed
    EXPECT_EQ(r.C()[4].x, 4);
    EXPECT_EQ(r.C()[5].y, 0);
}

TEST_F(PolyTest, ArcAnglesAfterMovesAndCyclicIndices)
{
    struct Case {
        Coord begin, end;
        double oldAngle, expected;
    };
    const Coord centre{0, 0};
    const Case cases[] = {
        {{1, 0}, {0, 1}, 1.0, kHalfPi},        // same sense
        {{1, 0}, {0, 1}, -2.0, -3 * kHalfPi},  // clockwise kept
        {{1, 0}, {0, 1}, -1.0, kHalfPi},       // -3pi/2 is too far from -1
        {{1, 0}, {0, -1}, 4.0, 3 * kHalfPi},
        {{1, 0}, {0, -1}, 0.5, -kHalfPi},      // e jumps more than pi: the other way
    };
    for (const Case& c : cases) {
        double out = 99;
        ArcAngleAfterMove(centre, c.begin, c.end, c.oldAngle, 0, &out);
        EXPECT_NEAR(out, c.expected, 1e-12) << c.oldAngle;
    }
    double untouched = 7;
    ArcAngleAfterMove(centre, {1, 0}, {0, 1}, 1.0, -1, &untouched);
    EXPECT_EQ(untouched, 7);

    const int table[][3] = {{0, 5, 4}, {-1, 5, 3}, {5, 5, 1}, {3, 5, 3}, {4, 5, 4}};
    for (const auto& t : table)
        EXPECT_EQ(CyclicIndex(t[0], t[1]), t[2]) << t[0];
}

TEST_F(PolyTest, BoundBoxIncludesArcBulges)
{
    EditPoly p(kArcEdged);
    BoxType box;
    InitBoundBox(&box);
    PolyBoundBox(&p.desc, p.C(), p.A(), &box);
    bg::model::box<BPoint> oracle;
    bg::envelope(ToBoost(p), oracle);
    EXPECT_NEAR(box.xMin, oracle.min_corner().x(), 1e-3);
    EXPECT_NEAR(box.yMin, oracle.min_corner().y(), 1e-3);
    EXPECT_NEAR(box.xMax, oracle.max_corner().x(), 1e-3);
    EXPECT_NEAR(box.yMax, oracle.max_corner().y(), 1e-3);
    EXPECT_GT(box.xMax, 11.0);
}
