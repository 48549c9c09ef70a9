#include "memohost.h"
#include "memokinds.h"
#include "polyedit.h"
#include "polyfixture.h"
#include "polypieces.h"
#include "vertexids.h"

namespace {

// Stores a test polygon as an element's memo and describes it.
PolyDesc Element(const TestPoly& t)
{
    EditPoly p(t);
    PolyDesc d = p.desc;
    d.polyMemo = NewMemo();
    EXPECT_TRUE(PutMemoPolygonData(d.polyMemo, p.C(), p.E(), p.A(), d.nCoords, d.nSubPolys,
                                   d.nArcs, 0));
    return d;
}

double MemoArea(int32_t memo)
{
    const int32_t* e = GetMemoPends(memo);
    double area = 0.0;
    for (int32_t k = 1; k <= GetMemoNSubPolys(memo); ++k)
        area += ContourArea(GetMemoCoords(memo), GetMemoArcs(memo), e[k - 1] + 1, e[k], GetMemoNArcs(memo));
    return area;
}

const TestPoly kSquare{{Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}})}, {}};

struct EditHandles {
    Handle c = nullptr, e = nullptr, a = nullptr;
    ~EditHandles() { DisposePolygonHandles(&c, &e, &a); }
};

}  // namespace

class PolyEditTest : public PolyTest {
protected:
    void TearDown() override
    {
        PolyEditCleanup(7);
        MemDisposeHandle(&VertexDestinations);
        DisposePieceVertexMaps();
        MemDisposeHandle(&OldVertexIds);
        MemDisposeHandle(&memoList);
        PolyTest::TearDown();
    }
    Handle memoList = nullptr;
};

TEST_F(PolyEditTest, ArcChangesAndVertexMoves)
{
    TestPoly arced = kSquare;
    arced.arcs = {{2, 3, 0.7}};
    PolyDesc d = Element(arced);
    ASSERT_EQ(PolyEditPrepare(&d, 1, 1), 0);
    {
        EditHandles h;
        EXPECT_EQ(PolyEditSetArc(&d, 2, 0.00005, &h.c, &h.e, &h.a, false), 0);
        EXPECT_EQ(d.nArcs, 0) << "a tiny angle removes the arc";
    }
    {
        // Inserting a vertex on the arc edge 2-3: the arc stays on the edge
        // before the new vertex; the arc on edge 3-4 moves to 4-5.
        TestPoly two = kSquare;
        two.arcs = {{2, 3, 0.5}, {3, 4, -0.3}};
        PolyDesc t = Element(two);
        EditHandles h;
        ASSERT_EQ(PolyEditSetVertex(&t, 3, Coord{12, 5}, true, &h.c, &h.e, &h.a, false), 0);
        EXPECT_EQ(t.nCoords, 6);
        ASSERT_EQ(t.nArcs, 2);
        const PolyArc* a = HandleData<PolyArc>(h.a);
        EXPECT_EQ(PolyEdgeArc(a, 2, 2), 0);
        EXPECT_EQ(a[0].arcAngle, 0.5);
        EXPECT_GE(PolyEdgeArc(a, 2, 4), 0);
    }
    {
        // Moving the first vertex moves the closing coordinate with it.
        EditHandles h;
        ASSERT_EQ(PolyEditSetVertex(&d, 1, Coord{-1, -1}, false, &h.c, &h.e, &h.a, false), 0);
        const Coord* c = HandleData<Coord>(h.c);
        EXPECT_EQ(c[d.nCoords].x, c[1].x);
        EXPECT_EQ(c[d.nCoords].y, c[1].y);
        EXPECT_NEAR(ContourArea(c, nullptr, 1, d.nCoords, 0), 110.0, 1e-9);
    }
}

TEST_F(PolyEditTest, QuickModeRefusesLargePolygons)
{
    std::vector<Coord> ring;
    for (int i = 0; i < 41; ++i)
        ring.push_back({10 * std::cos(i * kTwoPi / 41), 10 * std::sin(i * kTwoPi / 41)});
    ring.push_back(ring.front());
    PolyDesc d = Element(TestPoly{{ring}, {}});
    ASSERT_EQ(PolyEditPrepare(&d, 3, 1), 0);
    EditHandles h;
    EXPECT_EQ(PolyEditSetArc(&d, 1, 0.5, &h.c, &h.e, &h.a, false), kPolyTooBig);
    EXPECT_EQ(PolyEditSetVertex(&d, 2, Coord{0, 0}, false, &h.c, &h.e, &h.a, false), kPolyTooBig);
    EXPECT_EQ(PolyEditOffset(&d, 1, true, 0.05, &h.c, &h.e, &h.a, false, false), kPolyTooBig);
}

TEST_F(PolyEditTest, OffsetsAgreeWithBoostBuffers)
{
    struct Case {
        TestPoly poly;
        double distance;  // positive: outwards
    };
    const Case cases[] = {
        {kSquare, 1.0},
        {TestPoly{{Ring({{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 5}, {0, 5}})}, {}}, 0.5},
        {TestPoly{{Ring({{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 5}, {0, 5}})}, {}}, -0.5},
    };
    for (const Case& c : cases) {
        PolyDesc d = Element(c.poly);
        ASSERT_EQ(PolyEditPrepare(&d, 7, 1), 0);
        int32_t pieces = 0;
        ASSERT_EQ(PolyEditOffsetCmd(&d, 1, false, c.distance, &pieces, &memoList), 0);
        EXPECT_EQ(pieces, 1);
        EditPoly in(c.poly);
        BMulti expected;
        bg::buffer(ToBoost(in), expected, bg::strategy::buffer::distance_symmetric<double>(c.distance),
                   bg::strategy::buffer::side_straight(), bg::strategy::buffer::join_miter(10),
                   bg::strategy::buffer::end_flat(), bg::strategy::buffer::point_square());
        EXPECT_NEAR(std::fabs(MemoArea(d.polyMemo)), bg::area(expected), 1e-9) << c.distance;
        PolyEditCleanup(7);
        MemDisposeHandle(&VertexDestinations);
        DisposePieceVertexMaps();
    }
}

TEST_F(PolyEditTest, OffsetsThatReverseOrDoNothing)
{
    PolyDesc d = Element(kSquare);
    ASSERT_EQ(PolyEditPrepare(&d, 7, 1), 0);
    EditHandles h;
    EXPECT_EQ(PolyEditOffset(&d, 1, true, 0.00009, &h.c, &h.e, &h.a, false, true), kPolyAsIs);
    EXPECT_EQ(PolyEditOffset(&d, 1, false, -6.0, &h.c, &h.e, &h.a, false, true), kPolyRejected)
        << "every edge of the square turns round";
    EXPECT_NEAR(MemoArea(d.polyMemo), 100.0, 1e-12) << "the memo is untouched";
    // One edge moved out by 2.
    ASSERT_EQ(PolyEditOffset(&d, 2, true, 2.0, &h.c, &h.e, &h.a, false, true), 0);
    EXPECT_NEAR(ContourArea(HandleData<Coord>(h.c), nullptr, 1, d.nCoords, 0), 120.0, 1e-9);

    // A chain: open ends move perpendicular to their edges.
    Coord chain[4] = {{0, 0}, {0, 0}, {4, 0}, {4, 3}};
    ASSERT_EQ(OffsetPolyChain(3, chain, 0, nullptr, 1.0), 0);
    EXPECT_NEAR(chain[1].x, 0, 1e-12);
    EXPECT_NEAR(chain[1].y, 1, 1e-12);
    EXPECT_NEAR(chain[2].x, 3, 1e-12);
    EXPECT_NEAR(chain[2].y, 1, 1e-12);
    EXPECT_NEAR(chain[3].x, 3, 1e-12);
}

// The top edge of a trapezoid moved up past the apex of its sides (y = 5)
// runs the other way while every other edge keeps its direction: the
// offset is refused, not regularised into the two triangles of a bow-tie.
TEST_F(PolyEditTest, OffsetEdgeThatAloneTurnsRoundIsRejected)
{
    const TestPoly trapezoid{{Ring({{0, 0}, {10, 0}, {7, 3}, {3, 3}})}, {}};
    struct Case {
        double distance;
        int16_t result;
        double area;
    } const cases[] = {
        {1.0, 0, 24.0},             // top edge from x 4 to 6 at y 4
        {3.0, kPolyRejected, 0.0},  // top edge from x 4 to 6 at y 6, reversed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        PolyDesc d = Element(trapezoid);
        ASSERT_EQ(PolyEditPrepare(&d, 3, 3), 0);
        EditHandles h;
        EXPECT_EQ(PolyEditOffset(&d, 3, true, c.distance, &h.c, &h.e, &h.a, false, true), c.result);
        if (c.result == 0) {
            EXPECT_EQ(d.nSubPolys, 1);
            EXPECT_NEAR(ContourArea(HandleData<Coord>(h.c), nullptr, 1, d.nCoords, 0), c.area, 1e-9);
        } else {
            EXPECT_EQ(d.nCoords, 5);
            EXPECT_EQ(d.nSubPolys, 1);
            EXPECT_NEAR(MemoArea(d.polyMemo), 21.0, 1e-12) << "the memo is untouched";
        }
        PolyEditCleanup(3);
    }
}

// A bow-tie falls apart into two triangles: the second becomes a piece of
// its own and every old vertex knows where it went.
TEST_F(PolyEditTest, PolygonThatFallsApartIsSplitIntoPieces)
{
    PolyDesc d = Element(TestPoly{{Ring({{0, 0}, {10, 10}, {10, 0}, {0, 10}})}, {}});
    ASSERT_EQ(PolyEditPrepare(&d, 1, 1), 0);
    int32_t pieces = 0;
    ASSERT_EQ(PolyEditFinish(&d, &pieces, &memoList), kPolySplit);
    ASSERT_EQ(pieces, 2);
    const int32_t* memos = HandleData<int32_t>(memoList);
    EXPECT_EQ(memos[0], d.polyMemo);
    EXPECT_NEAR(std::fabs(MemoArea(memos[0])), 25.0, 1e-9);
    EXPECT_NEAR(std::fabs(MemoArea(memos[1])), 25.0, 1e-9);
    EXPECT_EQ(d.nSubPolys, 1);
    for (int32_t v = 0; v < 5; ++v) {
        const VertexDestination* dest = VertexDestinationAt(v);
        ASSERT_NE(dest, nullptr);
        int32_t memo = -dest->destination;
        ASSERT_TRUE(memo == memos[0] || memo == memos[1]) << v;
        Coord c;
        ASSERT_TRUE(GetMemoCoord(memo, dest->index, &c)) << v;
        const Coord expected[] = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}};
        EXPECT_EQ(c.x, expected[v].x) << v;
        EXPECT_EQ(c.y, expected[v].y) << v;
    }
    EXPECT_NE(PieceVertexMap(1), nullptr);
}

// Holes moved wholly out of the outer square: each outermost one becomes a
// new piece that takes the holes it holds, and every vertex, with its id,
// goes where its coordinate went.
TEST_F(PolyEditTest, HolesMovedOutsideBecomePiecesWithTheirVertexIds)
{
    const std::vector<Coord> outer = Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const std::vector<Coord> inside = Ring({{2, 2}, {2, 4}, {4, 4}, {4, 2}});
    auto hole = [](double x0, double x1) { return Ring({{x0, x0 - 20}, {x0, x1 - 20}, {x1, x1 - 20}, {x1, x0 - 20}}); };
    struct Case {
        const char* what;
        TestPoly poly;
        std::vector<int32_t> contoursPerPiece;
    } const cases[] = {
        {"one of two holes outside", {{outer, inside, hole(20, 25)}, {}}, {2, 1}},
        {"two nested holes outside", {{outer, hole(20, 30), hole(22, 24)}, {}}, {1, 2}},
        {"three nested contours outside", {{outer, hole(20, 30), hole(21, 29), hole(22, 28)}, {}}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PolyDesc d = Element(c.poly);
        ASSERT_TRUE(NewVertexIdMemo(&d));
        const int32_t* stored = GetVxidMemoData(d.vertexIdMemo);
        const std::vector<int32_t> oldIds(stored, stored + d.nCoords + 1);
        std::vector<Coord> oldCoords{{0, 0}};
        std::vector<bool> closing{false};
        for (const auto& contour : c.poly.contours) {
            oldCoords.insert(oldCoords.end(), contour.begin(), contour.end());
            closing.resize(oldCoords.size(), false);
            closing.back() = true;
        }
        ASSERT_EQ(PolyEditPrepare(&d, 1, 1), 0);
        int32_t pieces = 0;
        ASSERT_EQ(PolyEditFinish(&d, &pieces, &memoList), kPolySplit);
        ASSERT_EQ(pieces, int32_t(c.contoursPerPiece.size()));
        const std::vector<int32_t> memos(HandleData<int32_t>(memoList), HandleData<int32_t>(memoList) + pieces);
        EXPECT_EQ(memos[0], d.polyMemo);

        // Every old vertex lands on its own coordinate in some piece (a
        // closing coordinate is not traced; its contour closes itself).
        for (int32_t v = 1; v < int32_t(oldCoords.size()); ++v) {
            if (closing[size_t(v)])
                continue;
            const VertexDestination* dest = VertexDestinationAt(v - 1);
            ASSERT_NE(dest, nullptr);
            Coord at;
            ASSERT_TRUE(GetMemoCoord(-dest->destination, dest->index, &at)) << v;
            EXPECT_EQ(at.x, oldCoords[size_t(v)].x) << v;
            EXPECT_EQ(at.y, oldCoords[size_t(v)].y) << v;
        }
        for (int32_t f = 0; f < pieces; ++f) {
            SCOPED_TRACE(f);
            PolyDesc piece{};
            piece.polyMemo = memos[size_t(f)];
            piece.vertexIdMemo = f == 0 ? d.vertexIdMemo : 0;
            piece.nCoords = GetMemoNCoords(piece.polyMemo);
            piece.nSubPolys = GetMemoNSubPolys(piece.polyMemo);
            EXPECT_EQ(piece.nSubPolys, c.contoursPerPiece[size_t(f)]);
            ASSERT_TRUE(PolyUpdateVertexIds(&piece));
            const int32_t* ids = GetVxidMemoData(piece.vertexIdMemo);
            ASSERT_NE(ids, nullptr);
            EXPECT_EQ(ids[0], oldIds[0]) << "no vertex is new";
            const Coord* pc = GetMemoCoords(piece.polyMemo);
            for (int32_t i = 1; i <= piece.nCoords; ++i) {
                int32_t v = 1;
                while (v < int32_t(oldCoords.size()) && !EqualCoordPtr(&oldCoords[size_t(v)], &pc[i]))
                    ++v;
                ASSERT_LT(v, int32_t(oldCoords.size())) << i;
                EXPECT_EQ(ids[i], oldIds[size_t(v)]) << i;
            }
        }
        PolyEditCleanup(1);
        MemDisposeHandle(&VertexDestinations);
        DisposePieceVertexMaps();
        MemDisposeHandle(&OldVertexIds);
        MemDisposeHandle(&memoList);
    }
}

TEST_F(PolyEditTest, VertexIdsSurviveAnEdit)
{
    // A square with a repeated corner: the repeat vanishes, ids stay.
    PolyDesc d = Element(TestPoly{{Ring({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}})}, {}});
    ASSERT_TRUE(NewVertexIdMemo(&d));
    const std::vector<int32_t> before(GetVxidMemoData(d.vertexIdMemo), GetVxidMemoData(d.vertexIdMemo) + 7);
    EXPECT_EQ(before, (std::vector<int32_t>{5, 1, 2, 3, 4, 5, 1}));
    ASSERT_EQ(PolyEditPrepare(&d, 1, 1), 0);
    int32_t pieces = 0;
    ASSERT_EQ(PolyEditFinish(&d, &pieces, &memoList), 0);
    ASSERT_EQ(d.nCoords, 5);
    ASSERT_TRUE(PolyUpdateVertexIds(&d));
    const int32_t* ids = GetVxidMemoData(d.vertexIdMemo);
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids[0], 5) << "no new id was needed";
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], 3) << "the surviving copy of the repeated corner";
    EXPECT_EQ(ids[5], 1);
}

TEST_F(PolyEditTest, BooleanResultMapsVerticesAndEdges)
{
    PolyDesc d = Element(kSquare);
    // The result of a union with a square to the right that keeps every
    // vertex of the element.
    TestPoly united{{Ring({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}})}, {}};
    EditPoly u(united);
    int32_t piece = NewMemo();
    ASSERT_TRUE(PutMemoPolygonData(piece, u.C(), u.E(), nullptr, u.desc.nCoords, 1, 0, 0));
    memoList = MemHandleFromBytes(&piece, 4);
    Handle maps = nullptr, dest = nullptr;
    ASSERT_EQ(PolyMapBooleanResult(&d, 1, memoList, &maps, &dest), 0);
    VertexDestinations = dest;
    PieceVertexMaps = maps;
    EXPECT_EQ(d.nCoords, 7);
    for (int32_t v = 0; v < 5; ++v)
        EXPECT_EQ(VertexDestinationAt(v)->destination, -d.polyMemo) << v;
    const int32_t* origin = HandleData<int32_t>(PieceVertexMap(0));
    // The square runs counterclockwise: its edges are entered negated.
    EXPECT_EQ(origin[1], -1);
    EXPECT_EQ(origin[2], 0) << "the new edge lies on no old edge";
    EXPECT_EQ(origin[5], -3);
    EXPECT_EQ(origin[6], -4);
    EXPECT_EQ(GetMemoHeader(piece), nullptr) << "the piece memo was taken over";
}
