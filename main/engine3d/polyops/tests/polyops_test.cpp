// The polygon operations against hand-made cases and against Boost.Geometry.
#include "polyfixture.h"

#include <random>

namespace {

using namespace polytest;

int16_t Union(const PolyOpRec& a, const PolyOpRec& b, int16_t* rel)
{
    Out() = Results{};
    return PolyUnion(&a, Vertex, Arc, &b, Vertex, Arc, CollectVertex, CollectPolygon, rel);
}
int16_t Intersect(const PolyOpRec& a, const PolyOpRec& b, int16_t* rel)
{
    Out() = Results{};
    return PolyIntersect(&a, Vertex, Arc, &b, Vertex, Arc, CollectVertex, CollectPolygon, rel);
}
int16_t Difference(const PolyOpRec& a, const PolyOpRec& b, int16_t* rel)
{
    Out() = Results{};
    return PolyDifference(&a, Vertex, Arc, &b, Vertex, Arc, CollectVertex, CollectPolygon, rel);
}

TEST_F(Polygons, BoxesApartGiveDisjointWithoutOutput)
{
    const PolyOpRec a = Add({Rect(0, 0, 1, 1)}), b = Add({Rect(3, 0, 4, 1)});
    int16_t rel = -1;
    EXPECT_EQ(Intersect(a, b, &rel), 0);
    EXPECT_EQ(rel, kPolyRelApart);
    EXPECT_EQ(Out().vertices, 0);
    EXPECT_FALSE(PolyOpParamsPtr()->operandLoaded);
}

TEST_F(Polygons, OperationsOutsideABracketAnswerTheirFailure)
{
    const PolyOpRec a = Add({Rect(0, 0, 1, 1)}), b = Add({Rect(0.5, 0, 4, 1)});
    PolyOpEnd();
    int16_t rel = 0;
    EXPECT_EQ(Union(a, b, &rel), kPolyNoBracket);
    EXPECT_EQ(PolySingleOp(&a, Vertex, CollectVertex, CollectPolygon), kPolyNoBracket);
    EXPECT_EQ(PolyRelation(&a, Vertex, Arc, &b, Vertex, Arc, &rel), kPolyNoBracket);
    PolyOpBegin();
}

TEST_F(Polygons, NestedBracketsKeepTheOuterState)
{
    PolyOpSetParams(0.01, 0.001, 0.0001, 10);
    const PolyOpRec a = Add({Rect(0, 0, 2, 2)}), b = Add({Rect(1, 1, 3, 3)});
    int16_t rel = 0;
    ASSERT_EQ(Intersect(a, b, &rel), 0);
    ASSERT_TRUE(PolyOpParamsPtr()->operandLoaded);
    ASSERT_EQ(PolyOpBegin(), 0);
    EXPECT_EQ(PolyOpParamsPtr()->eps, 0.0001);
    PolyOpSetParams(0.5, 0.1, 0.1, 1);
    EXPECT_EQ(Union(a, b, &rel), 0);
    PolyOpEnd();
    EXPECT_EQ(PolyOpParamsPtr()->eps, 0.01);
    EXPECT_TRUE(PolyOpParamsPtr()->operandLoaded);
    // Setting the parameters cancels operand reuse.
    PolyOpParamsPtr()->reuseOperand = true;
    PolyOpSetParams(0.0001, 0.00001, 0.00001, 50);
    EXPECT_FALSE(PolyOpParamsPtr()->reuseOperand);
}

TEST_F(Polygons, SquaresSharingAnEdge)
{
    const PolyOpRec a = Add({Rect(0, 0, 1, 1)}), b = Add({Rect(1, 0, 2, 1)});
    int16_t rel = -1;
    ASSERT_EQ(Union(a, b, &rel), 0);
    EXPECT_EQ(rel, kPolyRelAdjacent);
    EXPECT_EQ(Out().count, 1);
    EXPECT_NEAR(Area(Out().polygons), 2.0, 1e-9);
    EXPECT_EQ(Intersect(a, b, &rel), 0);
    EXPECT_EQ(rel, kPolyRelAdjacent);
    EXPECT_EQ(Out().count, 0);
}

TEST_F(Polygons, DifferenceOfAContainedPolygonMakesAHole)
{
    const PolyOpRec a = Add({Rect(0, 0, 4, 4)}), b = Add({Rect(1, 1, 2, 2)});
    int16_t rel = -1;
    ASSERT_EQ(Difference(a, b, &rel), 0);
    EXPECT_EQ(rel, kPolyRelBInA);
    ASSERT_EQ(Out().count, 1);
    EXPECT_EQ(Out().polygons[0].inners().size(), 1u);
    EXPECT_NEAR(Area(Out().polygons), 15.0, 1e-9);
    EXPECT_EQ(Union(b, a, &rel), 0);
    EXPECT_EQ(rel, kPolyRelAInB);
    EXPECT_EQ(Out().count, 0);  // the relation tells the caller
}

TEST_F(Polygons, AHoleOutsideTheOtherBoxStaysAHoleOfTheUnion)
{
    const PolyOpRec a = Add({Rect(0, 0, 10, 4), Rect(7, 1, 9, 3, true)}), b = Add({Rect(-2, 1, 2, 3)});
    int16_t rel = -1;
    ASSERT_EQ(Union(a, b, &rel), 0);
    EXPECT_EQ(rel, kPolyRelCross);
    ASSERT_EQ(Out().count, 1);
    EXPECT_EQ(Out().polygons[0].inners().size(), 1u);
    EXPECT_NEAR(Area(Out().polygons), 40 - 4 + 4, 1e-9);
}

TEST_F(Polygons, CleanUpOfASingleClockwisePolygon)
{
    const PolyOpRec a = Add({Rect(0, 0, 2, 1, true)});
    ASSERT_EQ(PolySingleOp(&a, Vertex, CollectVertex, CollectPolygon), 0);
    EXPECT_EQ(Out().count, 1);
    EXPECT_NEAR(Area(Out().polygons), 2.0, 1e-9);
    Out() = Results{};
    const PolyOpRec bow = Add({{{0, 0}, {2, 2}, {2, 0}, {0, 2}}});
    EXPECT_EQ(PolySingleOp(&bow, Vertex, CollectVertex, CollectPolygon), kPolySelfCrossing);
    const PolyOpRec tiny = Add({{{0, 0}, {1, 0}, {1, 0.000001}}});
    EXPECT_EQ(PolySingleOp(&tiny, Vertex, CollectVertex, CollectPolygon), kPolyFirstDegenerate);
}

TEST_F(Polygons, ArcEdgesAgainstTheirChords)
{
    // A half disc (radius 1 around the origin, arc from (1,0) to (-1,0))
    // against a square over its right half.
    std::vector<Pt> half = {{1, 0, {true, 0, 0, 1, false}}, {-1, 0}};
    const PolyOpRec a = Add({half}), b = Add({Rect(0, -1, 2, 2)});
    const BPolygon ba = ToBoost({half}), bb = ToBoost({Rect(0, -1, 2, 2)});
    int16_t rel = -1;
    ASSERT_EQ(Intersect(a, b, &rel), 0);
    EXPECT_EQ(rel, kPolyRelCross);
    BMulti expected;
    bg::intersection(ba, bb, expected);
    EXPECT_NEAR(Area(Out().polygons), Area(expected), 1e-3);
    EXPECT_NEAR(Area(Out().polygons), M_PI / 4, 1e-3);
    ASSERT_EQ(Union(a, b, &rel), 0);
    BMulti unionExpected;
    bg::union_(ba, bb, unionExpected);
    EXPECT_NEAR(Area(Out().polygons), Area(unionExpected), 1e-3);
}

// Random star-shaped polygons around a centre, snapped to a grid, some with
// a hole: the areas of union, intersection and difference agree with
// Boost.Geometry, and |A u B| + |A n B| = |A| + |B|.
std::vector<Pt> Star(std::mt19937& random, double cx, double cy, double radius, int n, double grid, bool clockwise)
{
    std::uniform_real_distribution<double> r(0.4 * radius, radius);
    std::vector<Pt> ring;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        double x = cx + r(random) * std::cos(a), y = cy + r(random) * std::sin(a);
        if (grid > 0)
            x = std::round(x / grid) * grid, y = std::round(y / grid) * grid;
        if (!ring.empty() && ring.back().x == x && ring.back().y == y)
            continue;
        ring.push_back({x, y});
    }
    if (clockwise)
        std::reverse(ring.begin(), ring.end());
    return ring;
}

TEST_F(Polygons, RandomPolygonsAgreeWithBoostGeometry)
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> offset(-1.5, 1.5);
    int compared = 0;
    for (int round = 0; round < 300; ++round) {
        const double grid = round % 3 == 0 ? 0.25 : 0.0;
        std::vector<std::vector<Pt>> ra = {Star(random, 0, 0, 2, 5 + round % 9, grid, false)};
        std::vector<std::vector<Pt>> rb = {Star(random, offset(random), offset(random), 2, 4 + round % 7, grid, false)};
        if (round % 4 == 1)
            ra.push_back(Star(random, 0, 0, 0.3, 4, 0, true));
        BPolygon ba = ToBoost(ra), bb = ToBoost(rb);
        std::string why;
        if (!bg::is_valid(ba, why) || !bg::is_valid(bb, why))
            continue;
        Vertices().clear();
        Arcs().clear();
        const PolyOpRec a = Add(ra), b = Add(rb);
        const double areaA = bg::area(ba), areaB = bg::area(bb);
        // The engine cleans slivers thinner than its tolerance eps away: the
        // areas may differ by up to eps times the boundary length.
        const double tolerance = PolyOpParamsPtr()->eps * (bg::perimeter(ba) + bg::perimeter(bb));
        struct {
            int16_t (*op)(const PolyOpRec&, const PolyOpRec&, int16_t*);
            int kind;
        } ops[] = {{Union, 0}, {Intersect, 1}, {Difference, 2}};
        double areas[3];
        bool ok = true;
        for (auto& o : ops) {
            int16_t rel = -1;
            const int16_t result = o.op(a, b, &rel);
            BMulti expected;
            if (o.kind == 0)
                bg::union_(ba, bb, expected);
            else if (o.kind == 1)
                bg::intersection(ba, bb, expected);
            else
                bg::difference(ba, bb, expected);
            // Relations without output leave the result to the caller.
            double area = Area(Out().polygons);
            if (Out().count == 0 && result != kPolyEmpty) {
                if (rel == kPolyRelBInA)
                    area = o.kind == 0 ? areaA : o.kind == 1 ? areaB : areaA - areaB;
                else if (rel == kPolyRelAInB)
                    area = o.kind == 0 ? areaB : o.kind == 1 ? areaA : 0;
                else if (rel == kPolyRelSame)
                    area = o.kind == 2 ? 0 : areaA;
                else if (rel == kPolyRelApart || rel == kPolyRelTouch || rel == kPolyRelAdjacent)
                    area = o.kind == 0 ? areaA + areaB : o.kind == 1 ? 0 : areaA;
            }
            areas[o.kind] = area;
            EXPECT_NEAR(area, Area(expected), tolerance)
                << "round " << round << " op " << o.kind << " relation " << rel << " result " << result;
            ok &= std::fabs(area - Area(expected)) < tolerance;
        }
        EXPECT_NEAR(areas[0] + areas[1], areaA + areaB, tolerance) << "round " << round;
        compared += ok;
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_GT(compared, 200);
}

TEST_F(Polygons, RelationsAgreeWithBoostRelate)
{
    struct Case {
        std::vector<Pt> a, b;
        int16_t relation;
    } cases[] = {
        {Rect(0, 0, 4, 4), Rect(1, 1, 2, 2), kPolyRelBInA},
        {Rect(1, 1, 2, 2), Rect(0, 0, 4, 4), kPolyRelAInB},
        {Rect(0, 0, 2, 2), Rect(1, 1, 3, 3), kPolyRelCross},
        {Rect(0, 0, 1, 1), Rect(1, 0, 2, 1), kPolyRelAdjacent},
        {Rect(0, 0, 1, 1), Rect(1, 1, 2, 2), kPolyRelTouch},
        {Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), kPolyRelSame},
        {Rect(0, 0, 1, 1), {{1.5, -1}, {3, 0.5}, {1.5, 2}}, kPolyRelApart},
    };
    for (const Case& c : cases) {
        Vertices().clear();
        const PolyOpRec a = Add({c.a}), b = Add({c.b});
        int16_t rel = -1;
        ASSERT_EQ(PolyRelation(&a, Vertex, Arc, &b, Vertex, Arc, &rel), 0);
        EXPECT_EQ(rel, c.relation);
        const BPolygon ba = ToBoost({c.a}), bb = ToBoost({c.b});
        switch (rel) {
        case kPolyRelBInA: EXPECT_TRUE(bg::within(bb, ba)); break;
        case kPolyRelAInB: EXPECT_TRUE(bg::within(ba, bb)); break;
        case kPolyRelCross: EXPECT_TRUE(bg::overlaps(ba, bb)); break;
        case kPolyRelSame: EXPECT_TRUE(bg::equals(ba, bb)); break;
        case kPolyRelApart: EXPECT_TRUE(bg::disjoint(ba, bb)); break;
        default: EXPECT_TRUE(bg::touches(ba, bb)); break;
        }
    }
}

TEST_F(Polygons, PointPositionsAgreeWithBoost)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-3, 3);
    const std::vector<std::vector<Pt>> rings = {Star(random, 0, 0, 2.5, 11, 0.25, false), Rect(-0.5, -0.5, 0.5, 0.5, true)};
    const PolyOpRec p = Add(rings);
    const BPolygon bp = ToBoost(rings);
    for (int k = 0; k < 2000; ++k) {
        const Coord q = {std::round(coordinate(random) * 8) / 8, std::round(coordinate(random) * 8) / 8};
        const BPoint bq(q.x, q.y);
        const int16_t at = PolyPointPosition(&p, Vertex, q, false);
        const int16_t expected = bg::within(bq, bp) ? 0 : bg::covered_by(bq, bp) ? 2 : 1;
        EXPECT_EQ(at, expected) << q.x << " " << q.y;
    }
    // Inside the hole: outside the polygon, inside its outer contour.
    EXPECT_EQ(PolyPointPosition(&p, Vertex, Coord{0, 0}, false), 1);
    EXPECT_EQ(PolyPointPosition(&p, Vertex, Coord{0, 0}, true), 0);
}

TEST_F(Polygons, Areas)
{
    const PolyOpRec square = Add({Rect(0, 0, 1, 1)});
    EXPECT_DOUBLE_EQ(PolyArea(&square, Vertex, nullptr), 2.0);
    const PolyOpRec holed = Add({Rect(0, 0, 1, 1), Rect(0.25, 0.25, 0.75, 0.75, true)});
    double holes = 0;
    EXPECT_DOUBLE_EQ(PolyArea(&holed, Vertex, &holes), 1.5);
    EXPECT_DOUBLE_EQ(holes, 0.5);
    const PolyOpRec reversed = Add({Rect(0, 0, 1, 1), Rect(0.25, 0.25, 0.75, 0.75, true)}, 1);
    EXPECT_DOUBLE_EQ(PolyArea(&reversed, Vertex, &holes), -1.5);
    EXPECT_DOUBLE_EQ(holes, -0.5);
}

}  // namespace
