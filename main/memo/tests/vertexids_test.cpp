#include <vector>

#include "memofixture.h"
#include "memokinds.h"
#include "vertexids.h"

namespace {

// A polygon element with the given coordinates (entry 0 included) and
// contour ends.
PolyDesc MakePolygon(const std::vector<Coord>& coords, const std::vector<int32_t>& ends)
{
    PolyDesc d{};
    d.polyMemo = NewMemo();
    d.nCoords = int32_t(coords.size()) - 1;
    d.nSubPolys = int32_t(ends.size()) - 1;
    EXPECT_TRUE(PutMemoPolygonData(d.polyMemo, coords.data(), ends.data(), nullptr, d.nCoords,
                                   d.nSubPolys, 0, 0));
    return d;
}

const std::vector<Coord> kSquare = {{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

std::vector<int32_t> Ids(const PolyDesc& d)
{
    const int32_t* ids = GetVxidMemoData(d.vertexIdMemo);
    return ids ? std::vector<int32_t>(ids, ids + d.nCoords + 1) : std::vector<int32_t>{};
}

}  // namespace

TEST_F(MemoTest, SquareIsNumberedAndWalked)
{
    PolyDesc d = MakePolygon(kSquare, {0, 5});
    ASSERT_TRUE(NewVertexIdMemo(&d));
    EXPECT_EQ(Ids(d), (std::vector<int32_t>{4, 1, 2, 3, 4, 1}));
    int32_t v = 0;
    ASSERT_TRUE(FindVertexById(&d, 3, &v));
    EXPECT_EQ(v, 3);
    EXPECT_FALSE(FindVertexById(&d, 9, &v));

    struct Case {
        int32_t (*op)(const PolyDesc*, int32_t, int32_t);
        int32_t a, b, expected;
    };
    auto next = [](const PolyDesc* p, int32_t a, int32_t) { return NextVertexInContour(a, p); };
    auto prev = [](const PolyDesc* p, int32_t a, int32_t) { return PrevVertexInContour(a, p); };
    auto edge = [](const PolyDesc* p, int32_t a, int32_t b) { return EdgeOfVertexPair(p, a, b); };
    const Case cases[] = {
        {next, 4, 0, 1}, {next, 2, 0, 3}, {prev, 1, 0, 4}, {prev, 3, 0, 2},
        {edge, 5, 2, 1}, {edge, 2, 4, 0}, {edge, 2, 3, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.op(&d, c.a, c.b), c.expected) << c.a << "," << c.b;

    PolyDesc none{};
    EXPECT_EQ(ContourOfVertex(&none, 3), 1);

    // Contour ends from a damaged file that do not grow (the first at the
    // largest index) give plain steps instead of a contour walk.
    PolyDesc damaged = MakePolygon(kSquare, {0, 5});
    const int32_t ends[2] = {INT32_MAX, 5};
    ASSERT_TRUE(ReplaceMemoPolygon(damaged.polyMemo, kSquare.data(), ends, nullptr, 5, 1, 0));
    EXPECT_EQ(NextVertexInContour(3, &damaged), 4);
    EXPECT_EQ(PrevVertexInContour(3, &damaged), 2);
}

TEST_F(MemoTest, AddedVerticesGetNewIds)
{
    PolyDesc d = MakePolygon(kSquare, {0, 5});
    ASSERT_TRUE(NewVertexIdMemo(&d));

    // A hole of four distinct vertices appended after vertex 5.
    std::vector<Coord> holed = kSquare;
    for (Coord c : {Coord{2, 2}, Coord{2, 4}, Coord{4, 4}, Coord{4, 2}, Coord{2, 2}})
        holed.push_back(c);
    ASSERT_TRUE(ReplaceMemoPolygon(d.polyMemo, holed.data(), std::vector<int32_t>{0, 5, 10}.data(),
                                   nullptr, 10, 2, 0));
    d.nCoords = 10;
    d.nSubPolys = 2;
    ASSERT_TRUE(UpdateVertexIdMemo(&d, 5, false, true));
    EXPECT_EQ(Ids(d), (std::vector<int32_t>{8, 1, 2, 3, 4, 1, 5, 6, 7, 8, 5}));
    EXPECT_EQ(ContourOfVertex(&d, 7), 2);
    EXPECT_EQ(NextVertexInContour(9, &d), 6);

    // One vertex inserted at the end of the last contour (before its
    // closing vertex), into a new memo.
    int32_t old = d.vertexIdMemo;
    holed.insert(holed.end() - 1, Coord{3, 1});
    ASSERT_TRUE(ReplaceMemoPolygon(d.polyMemo, holed.data(), std::vector<int32_t>{0, 5, 11}.data(),
                                   nullptr, 11, 2, 0));
    d.nCoords = 11;
    ASSERT_TRUE(UpdateVertexIdMemo(&d, 10, true, false));
    EXPECT_NE(d.vertexIdMemo, old);
    EXPECT_NE(GetVxidMemoData(old), nullptr) << "the old memo stays when a new one was asked";
    EXPECT_EQ(Ids(d), (std::vector<int32_t>{9, 1, 2, 3, 4, 1, 5, 6, 7, 8, 9, 5}));
}

TEST_F(MemoTest, NumberingRefusesMismatchedMemos)
{
    PolyDesc d = MakePolygon(kSquare, {0, 5});
    d.vertexIdMemo = NewMemo();
    const int32_t ids[4] = {0, 0, 0, 0};
    ASSERT_TRUE(PutVxidMemoData(d.vertexIdMemo, ids, 3));
    EXPECT_FALSE(FillVertexIds(&d)) << "three ids for five coordinates";
    d.vertexIdMemo = 0;
    EXPECT_FALSE(UpdateVertexIdMemo(&d, 1, false, true));
    EXPECT_EQ(d.vertexIdMemo, 0);
}

// Bad positions are refused without reading past the ids, and a memo
// number taken for a new memo goes back when nothing could be stored.
TEST_F(MemoTest, UpdateRefusesPositionsWithoutAddedVerticesAndGivesBackItsNumber)
{
    PolyDesc d = MakePolygon(kSquare, {0, 5});
    ASSERT_TRUE(NewVertexIdMemo(&d));
    struct Case {
        int32_t a;
        bool newContour;
    };
    // A new contour behind the last vertex (or behind the one before it)
    // has no vertex of its own.
    for (const Case& c : {Case{5, true}, Case{4, true}, Case{0, false}, Case{6, false}}) {
        SCOPED_TRACE(c.a);
        PolyDesc copy = d;
        int32_t next = NewMemo();   // the number a new memo would take
        DeleteMemo(next);
        EXPECT_FALSE(UpdateVertexIdMemo(&copy, c.a, true, c.newContour));
        EXPECT_EQ(copy.vertexIdMemo, 0);
        EXPECT_EQ(NewMemo(), next) << "no memo number is lost";
        DeleteMemo(next);
    }
    // A failed read of the old memo after the new number was taken.
    PolyDesc lost = d;
    lost.vertexIdMemo = 0;
    int32_t next = NewMemo();
    DeleteMemo(next);
    EXPECT_FALSE(UpdateVertexIdMemo(&lost, 1, true, false));
    EXPECT_EQ(NewMemo(), next);
}

TEST_F(MemoTest, MeshLevelIndexSearch)
{
    int32_t m = NewMemo();
    char levels[32] = {};
    const int32_t idx[4] = {3, 5, 5, 9};
    ASSERT_TRUE(PutMslvMemoData(m, levels, idx, 1, 4));
    EXPECT_EQ(MslvIndexOfValue(m, 4, 4), 1);
    EXPECT_EQ(MslvIndexOfValue(m, 4, 5), 3);
    EXPECT_EQ(MslvIndexOfValue(m, 4, 9), 0);
    EXPECT_EQ(MslvIndexOfValue(0, 4, 0), 0);
}
