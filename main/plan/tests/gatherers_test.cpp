// The gatherers over real element records of a fresh plan database, and
// the contour traced over what they gather.
#include "../gatherers.h"

#include <cmath>
#include <initializer_list>
#include <set>

#include "../../elements/tests/elemfixture.h"
#include "arcgeometry.h"
#include "boundary.h"
#include "contourtrace.h"
#include "memokinds.h"
#include "memostore.h"
#include "selection.h"
#include "splineeval.h"

namespace {

ElemTypeCode NeigToType(uint8_t neig) { return neig > 100 ? ElemTypeCode(neig - 100) : 0; }
uint8_t TypeToNeig(ElemTypeCode type) { return uint8_t(type + 100); }

template <typename T>
void Put(void* rec, int32_t offset, T value)
{
    std::memcpy(static_cast<char*>(rec) + offset, &value, sizeof value);
}

// A polygon memo of one contour per list, each closed by repeating its
// first point; the descriptor as records hold it.
PolyDesc PolygonMemo(std::initializer_list<std::vector<Coord>> contours)
{
    std::vector<Coord> coords{{0, 0}};
    std::vector<int32_t> ends{0};
    for (const auto& c : contours) {
        coords.insert(coords.end(), c.begin(), c.end());
        coords.push_back(c.front());
        ends.push_back(int32_t(coords.size()) - 1);
    }
    PolyDesc d{};
    d.polyMemo = NewMemo();
    d.nCoords = int32_t(coords.size()) - 1;
    d.nSubPolys = int32_t(contours.size());
    EXPECT_TRUE(PutMemoPolygonData(d.polyMemo, coords.data(), ends.data(), nullptr, d.nCoords,
                                   d.nSubPolys, 0, 0));
    return d;
}

std::vector<Coord> Square(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

class Gatherers : public ElemTest {
protected:
    void SetUp() override
    {
        ElemTest::SetUp();
        const NeigTypeMap map{NeigToType, TypeToNeig};
        SetNeigTypeMap(&map);
        ASSERT_EQ(ResetSelection(), 0);
        ASSERT_TRUE(StartBoundaryPieces());
    }
    void TearDown() override
    {
        DisposeBoundaryPieces();
        DisposeTraceChain();
        DisposeSelection();
        SetNeigTypeMap(nullptr);
        ElemTest::TearDown();
    }

    template <typename Rec>
    int32_t Store(ElemTypeCode type, Rec& r, int8_t status = 1)
    {
        r.head.status = status;
        const int32_t index = NewElemRec(type, false);
        EXPECT_GT(index, 0);
        PutElemRec(type, index, &r);
        return index;
    }
    int32_t Line(Coord a, Coord b, uint8_t zoneBoundary = 1, int8_t status = 1, int16_t story = 0)
    {
        LineRec r{};
        r.head.story = story;
        r.begC = a;
        r.endC = b;
        Put<uint8_t>(&r, 109, zoneBoundary);
        return Store(kTypeLine, r, status);
    }
    int32_t Circle(Coord c, double radius, double axisAng, double ratio, uint8_t reflected = 0)
    {
        ArcRec r{};
        r.geom.origC = c;
        r.geom.radius = radius;
        r.geom.axisAng = axisAng;
        r.geom.ratio = ratio;
        r.geom.elliptical = ratio != 1.0;
        r.geom.reflected = reflected;
        r.geom.full = 1;
        r.geom.endAng = kTwoPi;
        Put<uint8_t>(&r, 228, 1);
        return Store(kTypeCirc, r);
    }
    // A wall whose outline is the polygon.
    int32_t Wall(const PolyDesc& outline, uint8_t zoneExcluded = 0)
    {
        Wall2Rec r{};
        Put(&r, 344, outline);
        Put<uint8_t>(&r, 496, zoneExcluded);
        return Store(kTypeWall2, r);
    }
    // The rectangle (0,0)-(10,8) of four lines.
    void Room()
    {
        Line({0, 0}, {10, 0});
        Line({10, 0}, {10, 8});
        Line({10, 8}, {0, 8});
        Line({0, 8}, {0, 0});
    }
    std::set<ElemTypeCode> PieceTypes()
    {
        std::set<ElemTypeCode> types;
        for (int32_t i = 0; i < BoundaryPieceCount; ++i)
            types.insert(BoundaryPieceAt(i)->elemType);
        return types;
    }
};

TEST_F(Gatherers, PointInsideFourLinesTracesClosedChainOfThem)
{
    Room();
    Line({20, 0}, {30, 0});  // far away, bounds nothing here
    ASSERT_TRUE(TraceContour({3, 2}));
    ASSERT_EQ(TraceStepCount, 4);
    const Coord a = TraceStepAt(0)->firstC, b = TraceStepAt(3)->lastC;
    EXPECT_TRUE(EqualCoordPtr(&a, &b));
    std::set<int32_t> lines;
    for (int32_t i = 0; i < TraceStepCount; ++i) {
        EXPECT_EQ(TraceStepAt(i)->elemType, kTypeLine);
        lines.insert(TraceStepAt(i)->elemIndex);
    }
    EXPECT_EQ(lines, (std::set<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(BoundaryPieces, nullptr);  // the array lives only for the trace
}

TEST_F(Gatherers, CircleGivesTwoHalvesAndTracesClosedInsideAnEllipse)
{
    // A circle tilted 30 degrees, and an ellipse with semi-axes 4 and 2.
    Circle({0, 0}, 2, kPi / 6, 1.0);
    const int32_t ellipse = Circle({20, 0}, 4, 0.0, 2.0);
    ASSERT_TRUE(CollectCirclePieces(0));
    ASSERT_EQ(BoundaryPieceCount, 4);
    const BoundaryPiece* h1 = BoundaryPieceAt(0);
    const BoundaryPiece* h2 = BoundaryPieceAt(1);
    EXPECT_EQ(h1->pieceKind, kPieceArc);
    EXPECT_EQ(h1->part, 1);
    EXPECT_EQ(h2->part, 2);
    EXPECT_NEAR(h1->begC.x, 2 * std::cos(kPi / 6), 1e-12);
    EXPECT_NEAR(h1->begC.y, 1.0, 1e-12);
    EXPECT_TRUE(EqualCoordPtr(&h1->endC, &h2->begC));
    EXPECT_TRUE(EqualCoordPtr(&h2->endC, &h1->begC));
    EXPECT_DOUBLE_EQ(h1->sweep, kPi);
    EXPECT_NEAR(h1->box.yMax, 2.0, 1e-9);  // the upper half reaches the top
    EXPECT_NEAR(h1->box.yMin, -1.0, 1e-9);
    const BoundaryPiece* e1 = BoundaryPieceAt(2);
    EXPECT_EQ(e1->pieceKind, kPieceEllipseArc);
    EXPECT_EQ(e1->elemIndex, ellipse);
    EXPECT_NEAR(e1->box.xMin, 16, 1e-9);
    EXPECT_NEAR(e1->box.xMax, 24, 1e-9);
    EXPECT_NEAR(e1->box.yMin, 0, 1e-9);
    EXPECT_NEAR(e1->box.yMax, 2, 1e-9);
    EXPECT_NEAR(BoundaryPieceAt(3)->box.yMin, -2, 1e-9);

    ASSERT_TRUE(TraceContour({21, 0.5}));
    ASSERT_EQ(TraceStepCount, 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(TraceStepAt(i)->elemIndex, ellipse);
        EXPECT_EQ(TraceStepAt(i)->pieceKind, kPieceEllipseArc);
    }
    const Coord a = TraceStepAt(0)->firstC, b = TraceStepAt(1)->lastC;
    EXPECT_TRUE(EqualCoordPtr(&a, &b));
}

// The halves of a full circle or ellipse run in its sense, clockwise when
// it is reflected, and each half's box is that of the half it runs over: a
// rectangle of lines dipping into the ellipse's lower half closes on it.
TEST_F(Gatherers, CircleHalvesRunInTheElementsSense)
{
    for (uint8_t reflected : {0, 1}) {
        SCOPED_TRACE(int(reflected));
        DisposeBoundaryPieces();
        ASSERT_TRUE(StartBoundaryPieces());
        // Semi-axes 4 and 2 about (20, 0); a unit circle about the origin.
        const int32_t ellipse = Circle({20, 0}, 4, 0.0, 2.0, reflected);
        const int32_t circle = Circle({0, 0}, 1, 0.0, 1.0, reflected);
        ASSERT_TRUE(CollectCirclePieces(0));
        ASSERT_EQ(BoundaryPieceCount, 4);
        // Part 1 runs from the main axis's positive end over the top, or
        // over the bottom when reflected.
        const double top = reflected ? 0.0 : 2.0, bottom = reflected ? -2.0 : 0.0;
        EXPECT_NEAR(BoundaryPieceAt(0)->box.yMax, top, 1e-9);
        EXPECT_NEAR(BoundaryPieceAt(0)->box.yMin, bottom, 1e-9);
        EXPECT_NEAR(BoundaryPieceAt(1)->box.yMax, 2.0 - top, 1e-9);
        EXPECT_NEAR(BoundaryPieceAt(1)->box.yMin, -2.0 - bottom, 1e-9);
        const BoundaryPiece* c1 = BoundaryPieceAt(2);
        EXPECT_DOUBLE_EQ(c1->sweep, reflected ? -kPi : kPi);
        EXPECT_NEAR(c1->box.yMax, top / 2, 1e-9);
        EXPECT_NEAR(c1->box.yMin, bottom / 2, 1e-9);

        // Inside either, the chain closes on its two halves.
        for (const Coord inside : {Coord{21, 0.5}, Coord{0.2, -0.3}}) {
            ASSERT_TRUE(TraceContour(inside));
            ASSERT_EQ(TraceStepCount, 2);
            EXPECT_EQ(TraceStepAt(0)->elemIndex, inside.x > 10 ? ellipse : circle);
            EXPECT_NE(TraceStepAt(0)->part, TraceStepAt(1)->part);
            const Coord first = TraceStepAt(0)->firstC, last = TraceStepAt(1)->lastC;
            EXPECT_TRUE(EqualCoordPtr(&first, &last));
        }

        Line({18, -3}, {22, -3});
        Line({22, -3}, {22, -1});
        Line({22, -1}, {18, -1});
        Line({18, -1}, {18, -3});
        ASSERT_TRUE(TraceContour({20, -1.4}));
        ASSERT_EQ(TraceStepCount, 4);
        int32_t onEllipse = 0;
        for (int32_t i = 0; i < TraceStepCount; ++i)
            if (TraceStepAt(i)->elemType == kTypeCirc && TraceStepAt(i)->elemIndex == ellipse)
                ++onEllipse;
        EXPECT_EQ(onEllipse, 1);
        const Coord a = TraceStepAt(0)->firstC, b = TraceStepAt(3)->lastC;
        EXPECT_TRUE(EqualCoordPtr(&a, &b));
        GetCircPtr(ellipse)->head.status = 0;
        GetCircPtr(circle)->head.status = 0;
        for (int32_t i = 1; i <= GetElemCount(kTypeLine); ++i)
            GetLinePtr(i)->head.status = 0;
    }
}

TEST_F(Gatherers, ArcsByTheirSense)
{
    struct Case {
        uint8_t elliptical, reflected;
        double begAng, endAng, ratio;
        uint8_t kind;
        double sweep;
        BoxType box;
    };
    // Radius 2 about the origin; elliptic ones have semi-axis 1 across.
    const Case cases[] = {
        {0, 0, 0, kHalfPi, 1, kPieceArc, kHalfPi, {0, 0, 2, 2}},
        {0, 1, 0, kHalfPi, 1, kPieceArc, -3 * kHalfPi, {-2, -2, 2, 2}},
        {1, 0, 0, kHalfPi, 2, kPieceEllipseArc, kHalfPi, {0, 0, 2, 1}},
        {1, 1, 0, kHalfPi, 2, kPieceEllipseArc, 3 * kHalfPi, {-2, -1, 2, 1}},
    };
    for (const Case& c : cases) {
        DisposeBoundaryPieces();
        ASSERT_TRUE(StartBoundaryPieces());
        ArcRec r{};
        r.geom.radius = 2;
        r.geom.ratio = c.ratio;
        r.geom.begAng = c.begAng;
        r.geom.endAng = c.endAng;
        r.geom.elliptical = c.elliptical;
        r.geom.reflected = c.reflected;
        UpdateArcEndPoints(&r.geom);
        Put<uint8_t>(&r, 228, 1);
        const int32_t arc = Store(kTypeArc, r);
        ASSERT_TRUE(CollectArcPieces(0));
        ASSERT_EQ(BoundaryPieceCount, 1);
        const BoundaryPiece* p = BoundaryPieceAt(0);
        SCOPED_TRACE(testing::Message() << int(c.elliptical) << int(c.reflected));
        EXPECT_EQ(p->elemIndex, arc);
        EXPECT_EQ(p->pieceKind, c.kind);
        EXPECT_NEAR(p->sweep, c.sweep, 1e-9);
        EXPECT_NEAR(p->radiusOrLength, 2, 1e-9);
        EXPECT_NEAR(p->box.xMin, c.box.xMin, 1e-9);
        EXPECT_NEAR(p->box.yMin, c.box.yMin, 1e-9);
        EXPECT_NEAR(p->box.xMax, c.box.xMax, 1e-9);
        EXPECT_NEAR(p->box.yMax, c.box.yMax, 1e-9);
        GetArcPtr(arc)->head.status = 0;  // leave the next case alone
    }
}

TEST_F(Gatherers, ClosedSplineGivesCurveAndClosingSegment)
{
    const Coord pts[3] = {{0, 0}, {4, 3}, {8, 0}};
    const SplineDirRec dirs[3] = {{1, 1, kHalfPi / 2}, {1, 1, 0}, {1, 1, -kHalfPi / 2}};
    const int32_t memo = NewMemo();
    ASSERT_TRUE(PutBeziMemoData(memo, pts, dirs, sizeof pts, sizeof dirs));
    for (uint8_t closed : {0, 1}) {
        DisposeBoundaryPieces();
        ASSERT_TRUE(StartBoundaryPieces());
        SplineRec r{};
        Put<int32_t>(&r, 96, memo);
        Put<uint8_t>(&r, 136, closed);
        Put<uint8_t>(&r, 141, 1);
        const int32_t spline = Store(kTypeSpline, r);
        ASSERT_TRUE(CollectSplinePieces(0));
        ASSERT_EQ(BoundaryPieceCount, closed ? 2 : 1);
        const BoundaryPiece* curve = BoundaryPieceAt(0);
        EXPECT_EQ(curve->pieceKind, kPieceSpline);
        EXPECT_EQ(curve->part, 0);
        EXPECT_TRUE(EqualCoordPtr(&curve->begC, &pts[0]));
        EXPECT_TRUE(EqualCoordPtr(&curve->endC, &pts[2]));
        EXPECT_EQ(curve->sweep, 2);
        EXPECT_EQ(curve->radiusOrLength, 2);
        // The box holds the whole curve (closing part too) and no more.
        BoxType sampled;
        InitBoundBox(&sampled);
        const int32_t steps = 3000;
        for (int32_t k = 0; k <= steps; ++k) {
            Coord q;
            SplinePointAt(pts, dirs, 3, &q, (closed ? 3.0 : 2.0) * k / steps);
            BoxAddCoord(&sampled, &q);
        }
        EXPECT_NEAR(curve->box.xMin, sampled.xMin, 1e-4);
        EXPECT_NEAR(curve->box.yMin, sampled.yMin, 1e-4);
        EXPECT_NEAR(curve->box.xMax, sampled.xMax, 1e-4);
        EXPECT_NEAR(curve->box.yMax, sampled.yMax, 1e-4);
        if (closed) {
            const BoundaryPiece* closing = BoundaryPieceAt(1);
            EXPECT_EQ(closing->part, 1);
            EXPECT_EQ(closing->sweep, 1);
            EXPECT_TRUE(EqualCoordPtr(&closing->begC, &pts[2]));
            EXPECT_TRUE(EqualCoordPtr(&closing->endC, &pts[0]));
        }
        GetSplinePtr(spline)->head.status = 0;
    }
}

TEST_F(Gatherers, WallOutlinesReferenceLinesAndReferenceEdges)
{
    // Outline mode: the four edges of the outline.
    Wall(PolygonMemo({Square(0, 0, 10, 1)}));
    ASSERT_TRUE(CollectWallPieces(0, 0));
    EXPECT_EQ(BoundaryPieceCount, 4);

    // Reference mode: a straight wall, a curved one, one with coincident
    // reference points, and a polygonal one whose reference run wraps.
    DisposeBoundaryPieces();
    ASSERT_TRUE(StartBoundaryPieces());
    GetWall2Ptr(1)->head.status = 0;
    Wall2Rec straight{};
    straight.begC = {0, 0};
    straight.endC = {5, 0};
    const int32_t s = Store(kTypeWall2, straight);
    Wall2Rec curved = straight;
    Put<double>(&curved, 424, kHalfPi);
    const int32_t c = Store(kTypeWall2, curved);
    Wall2Rec point{};
    point.begC = point.endC = {3, 3};
    Store(kTypeWall2, point);
    Wall2Rec poly{};
    Put(&poly, 152, PolygonMemo({{{0, 0}, {4, 0}, {4, 4}, {2, 6}, {0, 4}}}));  // edges 1..5
    Put<uint8_t>(&poly, 433, 3);
    Put<int32_t>(&poly, 208, 4);
    Put<int32_t>(&poly, 212, 2);
    const int32_t w = Store(kTypeWall2, poly);
    ASSERT_TRUE(CollectWallPieces(0, 1));
    ASSERT_EQ(BoundaryPieceCount, 5);
    EXPECT_EQ(BoundaryPieceAt(0)->elemIndex, s);
    EXPECT_EQ(BoundaryPieceAt(0)->part, 1);
    EXPECT_EQ(BoundaryPieceAt(0)->pieceKind, kPieceSegment);
    EXPECT_EQ(BoundaryPieceAt(1)->elemIndex, c);
    EXPECT_EQ(BoundaryPieceAt(1)->pieceKind, kPieceArc);
    EXPECT_NEAR(BoundaryPieceAt(1)->centre.x, 2.5, 1e-9);
    EXPECT_NEAR(BoundaryPieceAt(1)->centre.y, 2.5, 1e-9);
    // Edges 4, 5 and 1 of the polygonal wall, the run wrapping at the
    // contour's end.
    const int32_t run[3] = {4, 5, 1};
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(BoundaryPieceAt(2 + k)->elemIndex, w);
        EXPECT_EQ(BoundaryPieceAt(2 + k)->part, run[k]);
    }
}

TEST_F(Gatherers, BeamSidesAndPolygonKindsAtTheirOffsets)
{
    BeamRec beam{};
    const Coord corners[4] = {{0, 0}, {6, 0}, {6, 1}, {0, 1}};
    std::memcpy(reinterpret_cast<char*>(&beam) + 240, corners, sizeof corners);
    Store(kTypeBeam, beam);
    ASSERT_TRUE(CollectBeamPieces());
    ASSERT_EQ(BoundaryPieceCount, 4);
    for (int32_t j = 1; j <= 4; ++j) {
        const BoundaryPiece* p = BoundaryPieceAt(j - 1);
        EXPECT_EQ(p->part, j);
        EXPECT_EQ(p->elemType, kTypeBeam);
        EXPECT_TRUE(EqualCoordPtr(&p->begC, &corners[j - 1]));
        EXPECT_TRUE(EqualCoordPtr(&p->endC, &corners[j % 4]));
    }

    struct Kind {
        ElemTypeCode type;
        int32_t offset;
        bool (*collect)();
    };
    const Kind kinds[] = {{kTypeCeil, 128, CollectSlabPieces},
                          {kTypeNewRoof, 176, CollectRoofPieces},
                          {kTypeMesh, 120, CollectMeshPieces},
                          {kTypeHatch, 96, CollectFillPieces}};
    for (const Kind& k : kinds) {
        DisposeBoundaryPieces();
        ASSERT_TRUE(StartBoundaryPieces());
        std::vector<char> rec(size_t(GetElemRecSize(k.type)), 0);
        reinterpret_cast<ElemHead*>(rec.data())->status = 1;
        // An outer square with a triangular hole.
        const PolyDesc d = PolygonMemo({Square(0, 0, 5, 5), {{1, 1}, {2, 1}, {1, 2}}});
        std::memcpy(rec.data() + k.offset, &d, sizeof d);
        const int32_t index = NewElemRec(k.type, false);
        PutElemRec(k.type, index, rec.data());
        ASSERT_TRUE(k.collect());
        EXPECT_EQ(BoundaryPieceCount, 7) << k.type;
        EXPECT_EQ(PieceTypes(), std::set<ElemTypeCode>{k.type});
    }
}

TEST_F(Gatherers, FilterLeavesOutDeadOtherStoryAndZoneExcludedElements)
{
    const int32_t live = Line({0, 0}, {1, 0}, 1);
    Line({0, 2}, {1, 2}, 1, -1);      // deleted
    Line({0, 3}, {1, 3}, 1, 1, 2);    // another story
    Line({5, 5}, {5, 5}, 1);          // no length
    const int32_t notBoundary = Line({0, 4}, {1, 4}, 0);
    Line({0, 1}, {1, 1}, 1, 0);       // freed
    ASSERT_TRUE(CollectLinePieces(0));
    ASSERT_EQ(BoundaryPieceCount, 2);
    EXPECT_EQ(BoundaryPieceAt(0)->elemIndex, live);
    EXPECT_EQ(BoundaryPieceAt(1)->elemIndex, notBoundary);

    // Zone gathering: no non-boundary lines, no walls excluded from zones.
    Wall(PolygonMemo({Square(0, 0, 10, 1)}), 1);
    const int32_t kept = Wall(PolygonMemo({Square(0, 5, 10, 6)}), 0);
    ASSERT_TRUE(CollectZonePieces(0));
    ASSERT_EQ(BoundaryPieceCount, 5);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(BoundaryPieceAt(i)->elemIndex, kept);
    EXPECT_EQ(BoundaryPieceAt(4)->elemIndex, live);
    DisposeBoundaryPieces();
}

TEST_F(Gatherers, DrawingElementsBoundNothingInThe3DWindow)
{
    Room();
    Circle({5, 4}, 1, 0, 1);
    HatchRec fill{};
    Put(&fill, 96, PolygonMemo({Square(0, 0, 10, 8)}));
    Store(kTypeHatch, fill);
    SetFront(28);
    EXPECT_FALSE(TraceContour({3, 2}));
    EXPECT_TRUE(CollectLinePieces(0) && CollectCirclePieces(0) && CollectFillPieces());
    EXPECT_EQ(BoundaryPieceCount, 0);
    SetFront(0);
    ASSERT_TRUE(StartBoundaryPieces());
    EXPECT_TRUE(CollectLinePieces(0) && CollectCirclePieces(0) && CollectFillPieces());
    EXPECT_EQ(BoundaryPieceCount, 10);
}

TEST_F(Gatherers, SelectionRestrictsTracingButNotZones)
{
    Room();
    // A line splitting the room, which alone would cut the trace short.
    const int32_t split = Line({5, 0}, {5, 8});
    EXPECT_FALSE(SelectionLimitsTrace());
    ASSERT_TRUE(TraceContour({3, 2}));
    EXPECT_EQ(TraceStepCount, 4);
    std::set<int32_t> lines;
    for (int32_t i = 0; i < TraceStepCount; ++i)
        lines.insert(TraceStepAt(i)->elemIndex);
    EXPECT_TRUE(lines.count(split));

    // Only the room's lines selected: the split line no longer bounds.
    for (int32_t i = 1; i <= 4; ++i)
        ASSERT_EQ(AddSelEntry(TypeToNeig(kTypeLine), i, 1), 0);
    ASSERT_EQ(AddSelEntry(TypeToNeig(kTypeWall2), split, 1), 0);  // another kind's index
    EXPECT_TRUE(SelectionLimitsTrace());
    ASSERT_TRUE(TraceContour({3, 2}));
    lines.clear();
    for (int32_t i = 0; i < TraceStepCount; ++i)
        lines.insert(TraceStepAt(i)->elemIndex);
    EXPECT_EQ(lines, (std::set<int32_t>{1, 2, 3, 4}));

    // The zone tool ignores the selection.
    ASSERT_TRUE(CollectZonePieces(0));
    EXPECT_EQ(BoundaryPieceCount, 5);
    DisposeBoundaryPieces();
}

TEST_F(Gatherers, GatherersFailWhenThePieceArrayCannotGrow)
{
    Line({0, 0}, {1, 0});
    Circle({0, 0}, 1, 0, 1);
    Wall(PolygonMemo({Square(0, 0, 10, 1)}));
    BeamRec beam{};
    Put(&beam, 256, Coord{1, 0});
    Store(kTypeBeam, beam);
    CeilRec slab{};
    Put(&slab, 128, PolygonMemo({Square(0, 0, 5, 5)}));
    Store(kTypeCeil, slab);
    DisposeBoundaryPieces();  // no array: the first piece cannot be added
    EXPECT_FALSE(CollectLinePieces(0));
    EXPECT_FALSE(CollectCirclePieces(0));
    EXPECT_FALSE(CollectWallPieces(0, 0));
    EXPECT_FALSE(CollectBeamPieces());
    EXPECT_FALSE(CollectSlabPieces());
    EXPECT_TRUE(CollectArcPieces(0));  // no arcs: nothing to add, no failure
}

TEST_F(Gatherers, ZoneTraceStartsOutsideWallsAroundThePoint)
{
    Room();
    // A wall whose outline holds the point, inside the room.
    Wall(PolygonMemo({Square(2, 1, 6, 3)}));
    ASSERT_TRUE(TraceContour({3, 2}));
    for (int32_t i = 0; i < TraceStepCount; ++i)  // the plain tracer stays inside the wall
        EXPECT_EQ(TraceStepAt(i)->elemType, kTypeWall2);

    ASSERT_TRUE(CollectZonePieces(0));
    bool closed = false;
    const Coord p{3, 2};
    ASSERT_TRUE(TraceFrom(&p, true, &closed));
    DisposeBoundaryPieces();
    EXPECT_TRUE(closed);
    for (int32_t i = 0; i < TraceStepCount; ++i)
        EXPECT_EQ(TraceStepAt(i)->elemType, kTypeLine);
}

}  // namespace
