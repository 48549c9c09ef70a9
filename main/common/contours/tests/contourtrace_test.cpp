// Contour tracing over hand-built piece sets: rooms of walls and lines,
// arc, ellipse and spline edges, open outlines and nested rooms.
#include <gtest/gtest.h>

// Boost's rescaling policy trips GCC's flow analysis; the warning is not ours.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop

#include <cmath>
#include <string>
#include <vector>

#include "arcgeometry.h"
#include "bezier.h"
#include "client.h"
#include "contourtrace.h"
#include "memohost.h"
#include "tracepieces.h"

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BMulti = bg::model::multi_polygon<BPolygon>;

namespace {

constexpr uint8_t kWall = 45, kLine = 31, kCircleType = 33, kSplineType = 34;

// The curves behind the elliptic and spline pieces, by element index.
std::vector<ArcElemGeom> gEllipses;
struct TestSpline {
    std::vector<Coord> points;
    std::vector<SplineDirRec> dirs;
    bool closed;
};
std::vector<TestSpline> gSplines;
std::vector<std::string> gDebug;

bool EllipseOf(const BoundaryPiece* p, ArcElemGeom* arc)
{
    if (p->elemIndex < 1 || p->elemIndex > int32_t(gEllipses.size()))
        return false;
    *arc = gEllipses[p->elemIndex - 1];
    return true;
}

bool SplineOf(const BoundaryPiece* p, SplineData* s, bool* closed)
{
    if (p->elemIndex < 1 || p->elemIndex > int32_t(gSplines.size()))
        return false;
    const TestSpline& t = gSplines[p->elemIndex - 1];
    *s = SplineData{t.points.data(), t.dirs.data(), int32_t(t.points.size())};
    *closed = t.closed;
    return true;
}

void Segment(Coord a, Coord b, uint8_t type = kLine, int32_t elem = 1)
{
    BoundaryPiece p{};
    p.elemIndex = elem;
    p.elemType = type;
    p.begC = a;
    p.endC = b;
    ASSERT_TRUE(FinishPiece(p));
}

void Arc(Coord a, Coord b, double sweep)
{
    BoundaryPiece p{};
    p.elemIndex = 1;
    p.elemType = 32;
    p.pieceKind = kPieceArc;
    p.begC = a;
    p.endC = b;
    p.sweep = sweep;
    ASSERT_TRUE(FinishPiece(p));
}

void Square(double x0, double y0, double x1, double y1, double overhang = 0.0)
{
    const double o = overhang;
    Segment({x0 - o, y0}, {x1 + o, y0});
    Segment({x1, y0 - o}, {x1, y1 + o});
    Segment({x1 + o, y1}, {x0 - o, y1});
    Segment({x0, y1 + o}, {x0, y0 - o});
}

// An ellipse element (semi-axes a along axisAng, b across) as its two halves.
void EllipseHalves(Coord c, double a, double b, double axisAng)
{
    ArcElemGeom e{};
    e.origC = c;
    e.radius = a;
    e.ratio = a / b;
    e.axisAng = axisAng;
    e.elliptical = a != b;
    e.full = 1;
    e.endAng = kTwoPi;
    gEllipses.push_back(e);
    const Coord d{a * std::cos(axisAng), a * std::sin(axisAng)};
    const Coord ends[2] = {{c.x + d.x, c.y + d.y}, {c.x - d.x, c.y - d.y}};
    const double r = std::max(a, b);
    for (int part = 1; part <= 2; ++part) {
        BoundaryPiece p{};
        p.elemIndex = int32_t(gEllipses.size());
        p.part = part;
        p.elemType = kCircleType;
        p.pieceKind = kPieceEllipseArc;
        p.sweep = p.radiusOrLength = kPi;
        p.radiusOrLength = a;
        p.begC = ends[part - 1];
        p.endC = ends[2 - part];
        p.centre = c;
        SetBox(&p.box, c.x - r, c.y - r, c.x + r, c.y + r);
        ASSERT_TRUE(AddPiece(p));
    }
}

void SplinePieces(const TestSpline& s)
{
    gSplines.push_back(s);
    const int32_t n = int32_t(s.points.size());
    BoxType box;
    InitBoundBox(&box);
    for (int i = 0; i <= 400 * n; ++i) {
        Coord q;
        SplinePointAt(s.points.data(), s.dirs.data(), n, &q, double(i) / 400.0 * (n - (s.closed ? 0 : 1)) / n);
        BoxAddCoord(&box, &q);
    }
    for (int part = 0; part <= (s.closed ? 1 : 0); ++part) {
        BoundaryPiece p{};
        p.elemIndex = int32_t(gSplines.size());
        p.part = part;
        p.elemType = kSplineType;
        p.pieceKind = kPieceSpline;
        p.begC = part ? s.points.back() : s.points.front();
        p.endC = part ? s.points.front() : s.points.back();
        p.sweep = p.radiusOrLength = part ? 1.0 : n - 1;
        p.box = box;
        ASSERT_TRUE(AddPiece(p));
    }
}

// The chain as a polygon, each step sampled from its firstC to its lastC.
std::vector<Coord> ChainOutline()
{
    std::vector<Coord> out;
    for (int32_t i = 0; i < TraceStepCount; ++i) {
        const TraceStep* s = TraceStepAt(i);
        PieceGeom g;
        EXPECT_TRUE(ResolvePiece(BoundaryPieceAt(s->pieceIndex), &g));
        const double t0 = s->forward ? s->paramLow : s->paramHigh;
        const double t1 = s->forward ? s->paramHigh : s->paramLow;
        const int k = s->pieceKind == kPieceSegment ? 1 : 200;
        for (int j = 0; j < k; ++j) {
            const double t = t0 + (t1 - t0) * j / k;
            Coord q = s->firstC;
            if (j > 0 && (s->pieceKind == kPieceArc || s->pieceKind == kPieceEllipseArc)) {
                const double a0 = ArcAngleOfPoint(&g.arc, &s->begC);
                ArcPointAtAngle(&g.arc, &q, g.clockwise ? a0 - t : a0 + t);
            } else if (j > 0 && s->pieceKind == kPieceSpline) {
                SplinePointAt(g.spline.points, g.spline.dirs, g.spline.nPoints, &q,
                              t + (g.closing ? g.splineLength : 0.0));
            }
            out.push_back(q);
        }
    }
    return out;
}

double OutlineArea(const std::vector<Coord>& pts)
{
    double a = 0.0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Coord& p = pts[i];
        const Coord& q = pts[(i + 1) % pts.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) / 2.0;
}

class ContourTrace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0);
        ASSERT_TRUE(StartBoundaryPieces());
        const PieceSource source{EllipseOf, SplineOf, nullptr};
        SetPieceSource(&source);
        MemoHost host{};
        host.debugMessage = [](const char* text) { gDebug.push_back(text); };
        SetMemoHost(&host);
        gEllipses.clear();
        gSplines.clear();
        gDebug.clear();
    }
    void TearDown() override
    {
        DisposeBoundaryPieces();
        DisposeTraceChain();
        SetPieceSource(nullptr);
        SetMemoHost(nullptr);
    }
    // Traces from p; expects a chain and returns its closed flag.
    bool Trace(Coord p)
    {
        bool closed = false;
        EXPECT_TRUE(TraceFrom(&p, false, &closed));
        if (closed) {
            const Coord a = TraceStepAt(0)->firstC, b = TraceStepAt(TraceStepCount - 1)->lastC;
            EXPECT_TRUE(EqualCoordPtr(&a, &b));
        }
        return closed;
    }
};

TEST_F(ContourTrace, ChainInsertsRemovesAndFindsEnds)
{
    const Coord origin{0, 0};
    EXPECT_EQ(ChainFindPoint(1, &origin), -1);
    for (int i = 0; i < 4; ++i) {
        TraceStep s{};
        s.pieceIndex = i;
        s.firstC = {double(i), 0};
        s.lastC = {double(i + 1), 0};
        ASSERT_TRUE(ChainInsert(s, i != 3));  // the last one goes to the front
    }
    ASSERT_EQ(TraceStepCount, 4);
    EXPECT_EQ(TraceStepAt(0)->pieceIndex, 3);
    EXPECT_EQ(TraceStepAt(3)->pieceIndex, 2);
    struct Case {
        uint8_t which;
        Coord p;
        int32_t want;
    };
    const Case cases[] = {
        {1, {1, 0}, 1},   // lastC of step 1 (piece 0)
        {1, {3, 0}, -1},  // only the last step ends there
        {0, {3, 0}, -1},  // only step 0 begins there
        {0, {0, 0}, 1},
        {0, {2, 0}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChainFindPoint(c.which, &c.p), c.want) << int(c.which) << " " << c.p.x;
    ChainRemoveFirst(1);
    EXPECT_EQ(TraceStepAt(0)->pieceIndex, 0);
    ChainSetCount(1);
    EXPECT_EQ(TraceStepCount, 1);
    EXPECT_EQ(ChainFindPoint(1, &TraceStepAt(0)->lastC), -1);
    ChainRemoveFirst(5);
    EXPECT_EQ(TraceStepCount, 0);
}

TEST_F(ContourTrace, CrossingsOfPiecePairs)
{
    Segment({0, 0}, {10, 0});   // 0
    Segment({4, -2}, {4, 2});   // 1 crosses 0 at 4
    Segment({6, 0}, {15, 0});   // 2 overlaps 0 from 6 to 10
    Segment({-5, 0}, {3, 0});   // 3 overlaps 0 from 0 to 3
    Segment({11, 0}, {14, 0});  // 4 collinear, beyond 0
    Arc({8, 0}, {12, 0}, kPi);   // 5 lower half circle about (10,0), begins on 0
    Arc({8, 0}, {12, 0}, -kPi);  // 6 upper half of the same circle: meets 5 at both ends
    Segment({50, 50}, {60, 50});  // 7 far away
    struct Case {
        int a, b;
        bool forward;
        std::vector<Coord> points;
        std::vector<double> paramA;
    };
    const Case cases[] = {
        {0, 1, true, {{4, 0}}, {4}},
        {0, 2, true, {{10, 0}}, {10}},  // the far end of the overlap
        {0, 2, false, {{6, 0}}, {6}},
        {0, 3, true, {{3, 0}}, {3}},
        {0, 3, false, {{0, 0}}, {0}},
        {0, 4, true, {}, {}},
        {0, 5, true, {{8, 0}}, {8}},
        {5, 0, true, {{8, 0}}, {0}},
        {5, 6, true, {{8, 0}, {12, 0}}, {0, kPi}},
        {0, 7, true, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<PieceCrossing> out;
        const int32_t n = PieceIntersections(BoundaryPieceAt(c.a), BoundaryPieceAt(c.b), &out, c.forward);
        ASSERT_EQ(n, int32_t(c.points.size())) << c.a << "x" << c.b;
        for (int32_t i = 0; i < n; ++i) {
            bool found = false;
            for (size_t j = 0; j < c.points.size(); ++j)
                if (EqualCoordPtr(&out[i].point, &c.points[j])) {
                    found = true;
                    EXPECT_NEAR(out[i].paramA, c.paramA[j], 1e-6) << c.a << "x" << c.b;
                }
            EXPECT_TRUE(found) << c.a << "x" << c.b << " " << out[i].point.x;
        }
    }
    // A piece of a kind the tracer does not know gives nothing, and says so.
    BoundaryPiece odd = *BoundaryPieceAt(1);
    odd.pieceKind = 9;
    std::vector<PieceCrossing> out;
    EXPECT_EQ(PieceIntersections(BoundaryPieceAt(0), &odd, &out, true), 0);
    ASSERT_EQ(gDebug.size(), 1u);
    EXPECT_EQ(gDebug[0], "### BAD complexity");
}

TEST_F(ContourTrace, ArcParameterJustBeforeItsBeginningIsNotAFullTurn)
{
    Arc({10, 0}, {0, 10}, kHalfPi);
    PieceGeom g;
    ASSERT_TRUE(ResolvePiece(BoundaryPieceAt(0), &g));
    struct Case {
        double angle, want;
    };
    const Case cases[] = {{0.5, 0.5}, {kHalfPi, kHalfPi}, {-1e-5, -1e-5}, {-0.3, -0.3}, {3.0, 3.0}};
    for (const Case& c : cases) {
        const Coord x{10 * std::cos(c.angle), 10 * std::sin(c.angle)};
        EXPECT_NEAR(CalcParameter(&g, &x), c.want, 1e-9) << c.angle;
    }
}

struct RoomCase {
    const char* name;
    void (*build)();
    Coord click;
    bool closed;
    int32_t steps;
    double area;
};

const RoomCase kRooms[] = {
    {"four lines running past the corners", [] { Square(0, 0, 10, 10, 3); }, {2, 7}, true, 4, 100},
    {"four lines meeting at the corners", [] { Square(0, 0, 10, 10); }, {9, 9}, true, 4, 100},
    {"a line splitting the square: the clicked half",
     [] {
         Square(0, 0, 10, 10);
         Segment({4, -5}, {4, 15});
     },
     {6, 5}, true, 4, 60},
    {"the other half", [] {
         Square(0, 0, 10, 10);
         Segment({4, -5}, {4, 15});
     },
     {1, 5}, true, 4, 40},
    {"arc-edged room: half circle outward on the right",
     [] {
         Segment({0, 0}, {10, 0});
         Arc({10, 0}, {10, 10}, kPi);
         Segment({10, 10}, {0, 10});
         Segment({0, 10}, {0, 0});
     },
     {13, 5}, true, 4, 100 + kPi * 12.5},
    {"arc-edged room: clockwise arc bulging inward",
     [] {
         Square(0, 0, 10, 10);
         Arc({10, 0}, {10, 10}, -kHalfPi);  // about (15,5)
     },
     {2, 5}, true, 4, 100 - (kPi * 50 / 4 - 25)},
    {"circle of two arc halves", [] {
         Arc({5, 0}, {-5, 0}, kPi);
         Arc({-5, 0}, {5, 0}, kPi);
     },
     {1, 1}, true, 2, kPi * 25},
    {"ellipse of two halves", [] { EllipseHalves({3, 2}, 6, 2, 0.5); }, {3.5, 2.5}, true, 2, kPi * 12},
    {"gap that must not close",
     [] {
         Segment({0, 0}, {10, 0});
         Segment({10, 0}, {10, 10});
         Segment({10, 10}, {0, 10});
         Segment({0, 10}, {0, 6});
         Segment({0, 4}, {0, 0});
     },
     {5, 9}, false, 5, 0},
    {"nested rooms: inside the inner one",
     [] {
         Square(0, 0, 20, 20);
         Square(5, 5, 15, 15);
     },
     {10, 11}, true, 4, 100},
    {"nested rooms: in the ring, nearer the outer one",
     [] {
         Square(0, 0, 20, 20);
         Square(5, 5, 15, 15);
     },
     {1, 10}, true, 4, 400},
};

TEST_F(ContourTrace, RoomsGiveTheirOutlines)
{
    for (const RoomCase& c : kRooms) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartBoundaryPieces());
        gEllipses.clear();
        c.build();
        EXPECT_EQ(Trace(c.click), c.closed);
        EXPECT_EQ(TraceStepCount, c.steps);
        if (c.closed) {
            EXPECT_NEAR(OutlineArea(ChainOutline()), c.area, c.area * 2e-4);
        }
    }
}

TEST_F(ContourTrace, OpenChainEndsAtTheLooseEnds)
{
    Segment({0, 0}, {10, 0});
    Segment({10, 0}, {10, 10});
    Segment({10, 10}, {0, 10});
    bool closed = true;
    const Coord p{5, 1};
    ASSERT_TRUE(TraceFrom(&p, false, &closed));
    EXPECT_FALSE(closed);
    ASSERT_EQ(TraceStepCount, 3);
    const Coord first = TraceStepAt(0)->firstC, last = TraceStepAt(2)->lastC;
    EXPECT_TRUE(EqualCoordPtr(&first, &BoundaryPieceAt(0)->begC) || EqualCoordPtr(&first, &BoundaryPieceAt(2)->endC));
    EXPECT_TRUE(EqualCoordPtr(&last, &BoundaryPieceAt(0)->begC) || EqualCoordPtr(&last, &BoundaryPieceAt(2)->endC));
    EXPECT_FALSE(EqualCoordPtr(&first, &last));
    // Nothing to start on: no chain.
    ASSERT_TRUE(StartBoundaryPieces());
    EXPECT_FALSE(TraceFrom(&p, false, &closed));
}

// Walls drawn as their outline rectangles overlapping at the corners, and
// a line running on past one corner: the room is the hole in the walls.
TEST_F(ContourTrace, RoomOfWallsIsTheHoleInTheirUnion)
{
    const double t = 0.3;
    const double walls[4][4] = {{0, 0, 12, t}, {12 - t, 0, 12, 8}, {0, 8 - t, 12, 8}, {0, 0, t, 8}};
    BMulti all;
    for (const auto& w : walls) {
        Square(w[0], w[1], w[2], w[3]);
        for (int32_t i = BoundaryPieceCount - 4; i < BoundaryPieceCount; ++i)
            HandleData<BoundaryPiece>(BoundaryPieces)[i].elemType = kWall;
        BPolygon r;
        bg::read_wkt("POLYGON((" + std::to_string(w[0]) + " " + std::to_string(w[1]) + "," +
                         std::to_string(w[0]) + " " + std::to_string(w[3]) + "," + std::to_string(w[2]) +
                         " " + std::to_string(w[3]) + "," + std::to_string(w[2]) + " " +
                         std::to_string(w[1]) + "," + std::to_string(w[0]) + " " + std::to_string(w[1]) + "))",
                     r);
        BMulti u;
        bg::union_(all, r, u);
        all = u;
    }
    Segment({12 - t, 8 - t}, {20, 8 - t});  // runs on along the inner face of the top wall
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0].inners().size(), 1u);
    const double room = std::fabs(bg::area(all[0].inners()[0]));
    for (Coord click : {Coord{6, 4}, Coord{11, 7}, Coord{1, 1}}) {
        EXPECT_TRUE(Trace(click));
        EXPECT_EQ(TraceStepCount, 4);
        EXPECT_NEAR(OutlineArea(ChainOutline()), room, 1e-4);
    }
}

// Two circles touching inside at (10, 0) with the same tangent there.
TEST_F(ContourTrace, TouchingArcsAreToldApartByTheirBending)
{
    Arc({10, 0}, {-10, 0}, kPi);
    Arc({-10, 0}, {10, 0}, kPi);
    Arc({10, 0}, {4, 0}, kPi);
    Arc({4, 0}, {10, 0}, kPi);
    EXPECT_TRUE(Trace({8, 0.5}));  // inside the small circle
    EXPECT_EQ(TraceStepCount, 2);
    EXPECT_NEAR(OutlineArea(ChainOutline()), kPi * 9, 0.01);
    // Back at (10, 0) the small circle's first half and the big circle's
    // leave with one tangent; only the probe shows the small one bends
    // tighter toward the point.
    EXPECT_EQ(TraceStepAt(0)->pieceIndex + TraceStepAt(1)->pieceIndex, 2 + 3);
}

// A room whose lower edge is a spline sagging below the x axis.
TEST_F(ContourTrace, SplineEdgedRoom)
{
    TestSpline s;
    s.points = {{0, 0}, {5, -2}, {10, 0}};
    s.dirs = {{0, 2, -0.4}, {2, 2, 0}, {2, 0, 0.4}};
    s.closed = false;
    SplinePieces(s);
    Segment({10, 0}, {10, 6});
    Segment({10, 6}, {0, 6});
    Segment({0, 6}, {0, 0});
    // The expected area from the Bezier control polygons, densely sampled.
    BPolygon expected;
    for (int seg = 0; seg < 2; ++seg) {
        Coord c[4];
        GetSplineSegCtrlPts(s.points.data(), s.dirs.data(), seg, seg + 1, c);
        for (int i = 0; i < 2000; ++i) {
            const double u = i / 2000.0, v = 1 - u;
            const double x = v * v * v * c[0].x + 3 * v * v * u * c[1].x + 3 * v * u * u * c[2].x + u * u * u * c[3].x;
            const double y = v * v * v * c[0].y + 3 * v * v * u * c[1].y + 3 * v * u * u * c[2].y + u * u * u * c[3].y;
            bg::append(expected.outer(), BPoint(x, y));
        }
    }
    for (Coord q : {Coord{10, 0}, Coord{10, 6}, Coord{0, 6}, Coord{0, 0}})
        bg::append(expected.outer(), BPoint(q.x, q.y));
    const double area = std::fabs(bg::area(expected));
    for (Coord click : {Coord{5, -1}, Coord{5, 5}}) {
        EXPECT_TRUE(Trace(click));
        EXPECT_EQ(TraceStepCount, 4);
        EXPECT_NEAR(OutlineArea(ChainOutline()), area, 1e-3);
    }
}

// A closed spline (a rounded blob) with a line through it: the clicked part.
TEST_F(ContourTrace, ClosedSplineCutByALine)
{
    TestSpline s;
    s.points = {{5, 0}, {0, 5}, {-5, 0}, {0, -5}};
    const double h = 5 * 0.5523;  // handles that make a near circle
    s.dirs = {{h, h, kHalfPi}, {h, h, kPi}, {h, h, 3 * kHalfPi}, {h, h, 0}};
    s.closed = true;
    SplinePieces(s);
    Segment({-8, 1}, {8, 1});
    EXPECT_TRUE(Trace({0, 3}));
    // The cap above y = 1 of a circle of radius about 5.
    const double r = 5.0, d = 1.0;
    const double cap = r * r * std::acos(d / r) - d * std::sqrt(r * r - d * d);
    EXPECT_NEAR(OutlineArea(ChainOutline()), cap, cap * 0.01);
    EXPECT_EQ(TraceStepCount, 2);
    EXPECT_TRUE(Trace({0, -3}));
    EXPECT_NEAR(OutlineArea(ChainOutline()), kPi * 25 - cap, cap * 0.03);
    // Down the curve, the closing segment, up the curve again, the line.
    EXPECT_EQ(TraceStepCount, 4);
}

bool GatherSquare(void* context)
{
    const double* size = static_cast<const double*>(context);
    Square(0, 0, *size, *size);
    return true;
}

TEST_F(ContourTrace, TraceOverGatheredPiecesDisposesOfThem)
{
    double size = 4;
    bool closed = false;
    const Coord p{1, 1};
    ASSERT_TRUE(TraceContourWith(&p, GatherSquare, &size, &closed));
    EXPECT_TRUE(closed);
    EXPECT_EQ(TraceStepCount, 4);
    EXPECT_EQ(BoundaryPieces, nullptr);
    EXPECT_EQ(BoundaryPieceCount, 0);
    EXPECT_FALSE(TraceContourWith(&p, [](void*) { return false; }, nullptr, &closed));
    EXPECT_FALSE(closed);
}

}  // namespace
