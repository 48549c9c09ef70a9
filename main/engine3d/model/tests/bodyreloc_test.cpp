// Transforming, reversing and relocating body records.
#include "modelfixture.h"

#include "bodyreloc.h"

namespace {

using modeltest::BuildPrism;
using modeltest::Engine;
using modeltest::Rect;

using Relocation = Engine;

TEST_F(Relocation, ContoursAreReadBackwardsWithFlippedSigns)
{
    struct Case {
        std::vector<int32_t> in, out;
    } cases[] = {{{1, 2, 3, 0, 4, 5}, {-3, -2, -1, 0, -5, -4}}, {{7}, {-7}}, {{1, 2, 0}, {-2, -1, 0}}, {{}, {}}};
    for (Case& c : cases) {
        ReverseContours(int32_t(c.in.size()), c.in.data());
        EXPECT_EQ(c.in, c.out);
    }
}

TEST_F(Relocation, ReversingPolygonsTwiceRestoresThem)
{
    const int32_t body = BuildPrism(Rect(0, 0, 1, 1), Rect(0.2, 0.2, 0.4, 0.4), 0, 1);
    BODY* b = nullptr;
    GetBodyPtr(&b, body);
    const BODY rec = *b;
    std::vector<int32_t> before;
    for (int32_t i = 1; i <= GetPedgCount(); ++i) {
        int32_t* e = nullptr;
        GetPedgPtr(&e, i);
        before.push_back(*e);
    }
    ReversePgons(rec.fpgon, kModelFailed, rec.fpedg);
    ReversePgons(rec.fpgon, rec.fpgon, rec.fpedg);
    PGON* p = nullptr;
    GetPgonPtr(&p, rec.fpgon);
    EXPECT_EQ(p->ivect, -1);
    int32_t* e = nullptr;
    GetPedgPtr(&e, rec.fpedg);
    EXPECT_EQ(*e, 1);  // the bottom's first contour (-4 -3 -2 -1) read backwards
    ReversePgons(rec.fpgon, rec.fpgon, rec.fpedg);
    std::vector<int32_t> after;
    for (int32_t i = 1; i <= GetPedgCount(); ++i) {
        GetPedgPtr(&e, i);
        after.push_back(*e);
    }
    EXPECT_EQ(after, before);
}

TEST_F(Relocation, TranslationsMoveVerticesOnly)
{
    const int32_t body = BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    BODY* b = nullptr;
    GetBodyPtr(&b, body);
    const BODY rec = *b;
    TRAN t;
    TMTranslation(&t, 5, 0, 0);
    TMFillStatus(&t);
    TransformBodyPart(rec.fvert, rec.lvert, rec.fvect, rec.lvect, &t);
    VERT* v = nullptr;
    GetVertPtr(&v, rec.fvert);
    EXPECT_EQ(v->x, 5);
    VECT* n = nullptr;
    GetVectPtr(&n, rec.fvect + 2);
    EXPECT_EQ(n->x, 0);
    EXPECT_EQ(n->y, -1);
    TransformBodyPart(rec.fvert, kModelFailed, rec.fvect, rec.lvect, &t);
    GetVertPtr(&v, rec.fvert);
    EXPECT_EQ(v->x, 5);
}

TEST_F(Relocation, MaterialsAndTexturesAreMapped)
{
    const int16_t map[3] = {40, 41, 42};
    const BodyOffsets o = {10, 100, 200, 300, 400, 500, 7, 3, 0};
    BODY b = {};
    b.fpgon = 1, b.lpgon = 2, b.fedge = 1, b.ledge = 0, b.itran = 1;
    for (auto [material, mapped] : {std::pair<int16_t, int16_t>{7, 40}, {0, 40}, {2, 41}}) {
        b.iumat = material;
        BODY c = b;
        RelocateBody(o, &c, 0, map, 3);
        EXPECT_EQ(c.iumat, mapped);
        EXPECT_EQ(c.fpgon, 101);
        EXPECT_EQ(c.fedge, 1);  // an empty range stays
        EXPECT_EQ(c.itran, 8);
    }
    // The block's polygons: texture 1 is raised by the texture count, 5
    // lies beyond a map of two and stays.
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    SetPgonAccessMode(kModelReadWrite);
    PGON* p = nullptr;
    GetPgonPtr(&p, 1);
    p->irtxt = 1;
    GetPgonPtr(&p, 2);
    p->irtxt = 5;
    SetPgonAccessMode(kModelRead);
    const int32_t textures[2] = {70, 71};
    const BodyOffsets none = {0, 0, 0, 0, 0, 0, 0, 3, 0};
    ASSERT_EQ(RelocatePgons(none, 2, nullptr, 0, textures, 2), 0);
    GetPgonPtr(&p, 1);
    EXPECT_EQ(p->irtxt, 4);
    GetPgonPtr(&p, 2);
    EXPECT_EQ(p->irtxt, 5);
    // A block beyond the arrays is refused and nothing is written.
    EXPECT_EQ(RelocatePgons(none, 100, nullptr, 0, nullptr, 0), kModelFailed);
    EXPECT_EQ(RelocateAppended(none, {1, 100, 0, 0, 0}, 3, nullptr, nullptr), kModelFailed);
    GetPgonPtr(&p, 1);
    EXPECT_EQ(p->irtxt, 4);
}

TEST_F(Relocation, BodiesKeepOnlyTheirEdges)
{
    const int32_t body = BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    BODY* b = nullptr;
    GetBodyPtr(&b, body);
    const BODY rec = *b;
    DropBodyPolygons(body, body, rec.fedge, rec.ledge);
    SetBodyEdgePen(body, 9);
    GetBodyPtr(&b, body);
    EXPECT_EQ(b->lpgon, -1);
    EXPECT_EQ(b->fteve, -1);
    EDGE* e = nullptr;
    GetEdgePtr(&e, rec.ledge);
    EXPECT_EQ(e->pgon1, -1);
    EXPECT_EQ(e->color, 9);
}

}  // namespace
