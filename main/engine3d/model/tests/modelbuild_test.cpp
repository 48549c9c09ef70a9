// Building bodies: appends, index rules, closed bodies, topology sharing,
// element links and the small edge utilities.
#include "modelfixture.h"

#include <map>
#include <utility>

namespace {

using modeltest::BuildPrism;
using modeltest::Engine;
using modeltest::Rect;

BODY Body(int32_t i)
{
    BODY* b = nullptr;
    GetBodyPtr(&b, i);
    return *b;
}

using Building = Engine;

// Every polygon-edge entry names an edge of the body, each edge is used
// once in each direction, consecutive entries of a contour join, and the
// faces obey the Euler-Poincare formula V - E + F - R = 2 (S - G).
void ExpectClosed(int32_t body, int genus)
{
    const BODY b = Body(body);
    std::map<int32_t, int> uses;  // signed edge number -> count
    int rings = 0;
    for (int32_t p = b.fpgon; p <= b.lpgon; ++p) {
        PGON* pg = nullptr;
        GetPgonPtr(&pg, p);
        const PGON poly = *pg;
        std::vector<int32_t> contour;
        auto close = [&] {
            for (size_t k = 0; k < contour.size(); ++k) {
                int32_t s1, e1, s2, e2;
                ASSERT_EQ(GetSignedEdgeVerts(b.fedge, b.ledge, contour[k], &s1, &e1), 0);
                ASSERT_EQ(GetSignedEdgeVerts(b.fedge, b.ledge, contour[(k + 1) % contour.size()], &s2, &e2), 0);
                EXPECT_EQ(e1, s2) << "polygon " << p;
            }
            contour.clear();
        };
        for (int32_t k = poly.fpedg; k <= poly.lpedg; ++k) {
            int32_t* e = nullptr;
            GetPedgPtr(&e, b.fpedg + k);
            if (*e == 0) {
                ++rings;
                close();
                continue;
            }
            ++uses[*e];
            contour.push_back(*e);
        }
        close();
    }
    const int32_t edges = b.ledge - b.fedge + 1;
    for (int32_t k = 1; k <= edges; ++k) {
        EXPECT_EQ(uses[k], 1) << "edge " << k;
        EXPECT_EQ(uses[-k], 1) << "edge -" << k;
    }
    const int32_t v = b.lvert - b.fvert + 1, f = b.lpgon - b.fpgon + 1;
    EXPECT_EQ(v - edges + f - rings, 2 * (1 - genus));
}

TEST_F(Building, PrismsAreClosedAndObeyEulersFormula)
{
    const int32_t box = BuildPrism(Rect(0, 0, 4, 0.3), {}, 0, 3);
    const int32_t wall = BuildPrism(Rect(0, 0, 4, 0.3), Rect(1, 0.05, 2, 0.25), 0, 3);
    const int32_t hexagon = BuildPrism({{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}, {-1, 1}}, {}, 1, 2);
    ASSERT_EQ(box, 1);
    ASSERT_EQ(wall, 2);
    ASSERT_EQ(hexagon, 3);
    ExpectClosed(box, 0);
    ExpectClosed(wall, 1);
    ExpectClosed(hexagon, 0);
    const BODY b = Body(wall);
    EXPECT_EQ(b.type, 13);
    EXPECT_TRUE(b.status & kBodyHasPolygons);
    EXPECT_FLOAT_EQ(b.box[3], 4.0f);  // computed from the vertices
    EXPECT_FLOAT_EQ(b.box[5], 3.0f);
    PGON* top = nullptr;
    GetPgonPtr(&top, b.fpgon + 1);
    EXPECT_EQ(top->status & kPgonHasHole, kPgonHasHole);
}

TEST_F(Building, FlatEdgesJoinPolygonsOfOneNormal)
{
    // A prism whose outline has a straight angle: the vertical edge at it
    // joins two side polygons of the same normal.
    const int32_t body = BuildPrism({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, {}, 0, 1);
    const BODY b = Body(body);
    BodyBuildRec r = {};
    r.fpgon = b.fpgon, r.lpgon = b.lpgon, r.fpedg = b.fpedg, r.lpedg = b.lpedg;
    r.fedge = b.fedge, r.ledge = b.ledge, r.fvect = b.fvect, r.lvect = b.lvect;
    MarkFlatEdges(&r);
    int flat = 0;
    for (int32_t e = b.fedge; e <= b.ledge; ++e) {
        EDGE* edge = nullptr;
        GetEdgePtr(&edge, e);
        if (edge->status & 1) {
            ++flat;
            EXPECT_EQ(e - b.fedge, 2 * 5 + 1);  // the vertical edge at vertex 1
        }
    }
    EXPECT_EQ(flat, 1);
}

TEST_F(Building, IdenticalConsecutiveBodiesShareTopology)
{
    const int32_t first = BuildPrism(Rect(0, 0, 4, 0.3), {}, 0, 3);
    const int32_t pgons = GetPgonCount(), pedgs = GetPedgCount(), edges = GetEdgeCount();
    const int32_t second = BuildPrism(Rect(5, 0, 9, 0.3), {}, 0, 3);
    EXPECT_EQ(GetPgonCount(), pgons);  // the second body's own copies were dropped
    EXPECT_EQ(GetPedgCount(), pedgs);
    EXPECT_EQ(GetEdgeCount(), edges);
    EXPECT_EQ(GetVertCount(), 16);  // vertices stay its own
    const BODY a = Body(first), b = Body(second);
    EXPECT_EQ(a.status & (kBodySharedByLater | kBodySharesTopology), kBodySharedByLater | kBodySharesTopology);
    EXPECT_TRUE(b.status & kBodySharesTopology);
    EXPECT_EQ(b.fpgon, a.fpgon);
    EXPECT_EQ(b.fedge, a.fedge);
    EXPECT_EQ(b.gpgon, 6);
    EXPECT_EQ(b.gedge, 12);
    const int32_t third = BuildPrism(Rect(10, 0, 14, 0.3), {}, 0, 3);
    EXPECT_TRUE(Body(third).status & kBodySharesTopology);
    EXPECT_EQ(Body(first).status, a.status);  // unchanged by the third
    int32_t counts[8];
    GetSharedCounts(counts);
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[3], 12);
    ExpectClosed(third, 0);
}

TEST_F(Building, BodiesThatDifferDoNotShare)
{
    BuildPrism(Rect(0, 0, 4, 0.3), {}, 0, 3);
    // One vertex more: never shared although the first polygons agree.
    const int32_t five = BuildPrism({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, {}, 0, 1);
    EXPECT_FALSE(Body(five).status & kBodySharesTopology);
    // Another kind.
    const int32_t column = BuildPrism({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, {}, 0, 1, 12);
    EXPECT_FALSE(Body(column).status & kBodySharesTopology);
    // Another pen changes the edge records.
    const int32_t pen = BuildPrism({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, {}, 0, 1, 12, 7);
    EXPECT_FALSE(Body(pen).status & kBodySharesTopology);
}

TEST_F(Building, VectorsAreNormalisedOrRefused)
{
    struct Case {
        double s;
        bool stored;
        bool unchanged;
    } cases[] = {{0.99999, true, true}, {1.00001, true, true}, {0.999989, true, false}, {4.0, true, false},
                 {0.0000099, false, false}, {NAN, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        const int32_t i = AddVect(std::sqrt(c.s), 0, 0);
        if (!c.stored) {
            EXPECT_EQ(i, kModelFailed);
            continue;
        }
        VECT* v = nullptr;
        GetVectPtr(&v, i);
        EXPECT_EQ(v->x, c.unchanged ? std::sqrt(c.s) : 1.0);
    }
}

TEST_F(Building, MirroringTransformationsAreRefused)
{
    TRAN t;
    TMIdentity(&t);
    t.tmx[kTm11] = -1;
    EXPECT_EQ(AddTran(&t), kModelStopped);
    EXPECT_EQ(GetTranCount(), 0);
    TMTranslation(&t, 1, 2, 3);
    EXPECT_EQ(AddTran(&t), 1);
    TRAN scale;
    TMIdentity(&scale);
    scale.tmx[kTm11] = 2;
    CombineTran(1, &scale, nullptr);
    TRAN* stored = nullptr;
    GetTranPtr(&stored, 1);
    EXPECT_EQ(stored->tmx[kTmTx], 2);  // scale x translation
}

TEST_F(Building, EdgesOnlyModeStoresNoPolygons)
{
    SetBuildMode(0);
    const int32_t e = AddEdge(3, 0, 1, 4, 5, 0);
    EDGE* edge = nullptr;
    GetEdgePtr(&edge, e);
    EXPECT_EQ(edge->pgon1, -1);
    EXPECT_EQ(edge->pgon2, -1);
    EXPECT_EQ(AddEdge(3, -1, 1, 0, 0, 0), kModelFailed);
    const int32_t pgonsBefore = GetPgonCount();
    ASSERT_EQ(ReserveBodyRoom(4, 4, 4, 100, 100), 0);
    EXPECT_EQ(GetPgonCount(), pgonsBefore);
    EXPECT_EQ(AddPedgs(0, nullptr), kModelFailed);
    EXPECT_EQ(AddPgon(1, 0, 1, -1, 3, 0), kModelFailed);
}

TEST_F(Building, ElementLinks)
{
    SetCurVoca(1, 2, 3, 13, 44, 55, 0xABCD);
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 2);
    EXPECT_EQ(CopyVoca(1, 3), 3);
    int16_t kind = 0, changed = -1;
    uint32_t id = 0;
    ASSERT_EQ(GetVoca(1, nullptr, &kind, nullptr, nullptr, nullptr, nullptr, &id, &changed), 0);
    EXPECT_EQ(changed, 1);  // entry 1 always reports a change
    EXPECT_EQ(kind, 13);
    EXPECT_EQ(id, 0xABCDu);
    ASSERT_EQ(GetVoca(2, nullptr, &kind, nullptr, nullptr, nullptr, nullptr, nullptr, &changed), 0);
    EXPECT_EQ(changed, 0);
    ASSERT_EQ(GetVoca(3, nullptr, &kind, nullptr, nullptr, nullptr, nullptr, nullptr, &changed), 0);
    EXPECT_EQ(kind, 113);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(AddVoca(7), kModelFailed);
    EXPECT_EQ(ModelArrayDesc(kArrVoca)->count, 3);
    // Without model part 17 the links are not read.
    SetModelPartState(17, 0);
    EXPECT_EQ(GetVocaElem(1, &kind, &id, nullptr), kModelFailed);
}

TEST_F(Building, EdgeUtilitiesCheckTheirEdgeNumbers)
{
    const int32_t body = BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    const BODY b = Body(body);
    int32_t s, e, c;
    EXPECT_EQ(GetSignedEdgeVerts(b.fedge, b.ledge, -1, &s, &e), 0);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(GetSignedEdgeVerts(b.fedge, b.ledge, 0, &s, &e), kModelFailed);
    EXPECT_EQ(GetSignedEdgeVerts(b.fedge, b.ledge, 13, &s, &e), kModelFailed);
    EXPECT_EQ(GetEdgeVert(b.fedge, 0), kModelFailed);
    EXPECT_EQ(JoinEdgeVerts(b.fedge, 1, 2, 10, &s, &c, &e), 0);
    EXPECT_EQ(s, 10);
    EXPECT_EQ(c, 11);
    EXPECT_EQ(e, 12);
    EXPECT_EQ(JoinEdgeVerts(b.fedge, 1, 3, 0, &s, &c, &e), kModelFailed);
    EXPECT_EQ(GetPedgStartVert(b.fedge, b.ledge, b.fpedg), 0);  // the bottom runs edge 4 backwards
    EXPECT_EQ(GetPedgStartVert(b.fedge, b.ledge, GetPedgCount() + 5), kModelFailed);
}

TEST_F(Building, FailedBodiesAreNotStored)
{
    BodyBuildRec r = {};
    r.mode = 1;
    InitBodyRec(&r);
    r.flags |= kBuildFailed;
    EXPECT_EQ(StoreBody(&r, nullptr), kModelFailed);
    EXPECT_EQ(GetBodyCount(), 0);
    EXPECT_EQ(ModelArrayDesc(kArrVoca)->count, 0);
}

TEST_F(Building, TextureSystemVertices)
{
    BodyBuildRec r = {};
    r.mode = 1;
    InitBodyRec(&r);
    r.fvert = AddVert(5, 5, 5);
    r.lvert = r.fvert;
    r.texSys[1] = 1;
    const double box[6] = {0, 0, 0, 2, 3, 4};
    ASSERT_EQ(AddTexSysVerts(&r, box), 0);
    EXPECT_EQ(r.texMapping, 99);
    EXPECT_EQ(r.lvert, 4);
    EXPECT_EQ(r.texSys[0], -2);
    VERT* v = nullptr;
    GetVertPtr(&v, r.fvert + 1);
    EXPECT_EQ(v->z, 0);
    ResetTexSysVerts(&r);
    EXPECT_EQ(r.texSys[0], 0);
    GetVertPtr(&v, r.lvert);
    EXPECT_EQ(v->x, 5);  // moved onto the body's first vertex
}

}  // namespace
