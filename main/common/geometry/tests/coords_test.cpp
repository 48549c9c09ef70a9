// Coordinates, boxes, vectors and angles: tolerances at their thresholds.
#include "coords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct EqCase {
    double dx, dy;
    bool equal, strict;
};

TEST(Coords, EqualityTolerancesAreStrict)
{
    const EqCase cases[] = {
        {0.0, 0.0, true, true},       {0.0001, 0.0, false, false}, {0.00009, 0.0, true, false},
        {0.0, -0.00009, true, false}, {0.0, 0.0001, false, false}, {1e-12, 0.0, true, false},
        {9e-13, 9e-13, true, true},   {0.00009, 0.00011, false, false},
    };
    for (const EqCase& c : cases) {
        // Differences taken from the origin are exact.
        const Coord a{0.0, 0.0};
        const Coord b{c.dx, c.dy};
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        EXPECT_EQ(EqualCoord(a.x, a.y, b.x, b.y), c.equal);
        EXPECT_EQ(EqualCoordPtr(&a, &b), c.equal);
        EXPECT_EQ(StrictEqualCoordPtr(&a, &b), c.strict);
        const BoxType ba{a.x, a.y, 20.0, 20.0};
        const BoxType bb{b.x, b.y, 20.0, 20.0};
        EXPECT_EQ(EqualBox(&ba, &bb), c.equal);
        EXPECT_EQ(StrictEqualBox(&ba, &bb), c.strict);
    }
}

TEST(Coords, ConstructionAndStorageForms)
{
    Coord c;
    EXPECT_EQ(SetCoordPtr(&c, 1.5, -2.0), &c);
    EXPECT_EQ(c.x, 1.5);
    EXPECT_EQ(c.y, -2.0);
    const Coord centre{1.0, 1.0};
    const Coord p = PolarCoord(&centre, 2.0, kHalfPi);
    EXPECT_NEAR(p.x, 1.0, 1e-15);
    EXPECT_DOUBLE_EQ(p.y, 3.0);
    const Coord a{0.0, 0.0}, b{3.0, -4.0};
    const Coord m = MidCoord(&a, &b);
    EXPECT_EQ(m.x, 1.5);
    EXPECT_EQ(m.y, -2.0);
    const Sector s = SetSectorCPtr(&a, &b);
    EXPECT_EQ(LenSector(s), 5.0);

    // Narrowing rounds to nearest float; widening is exact.
    const Coord d{0.1, 1e10 + 1.0};
    F_Coord f;
    CoordToFCoord(&f, &d);
    EXPECT_EQ(f.x, 0.1f);
    EXPECT_EQ(f.y, 1e10f);
    Coord back;
    FCoordToCoord(&back, &f);
    EXPECT_EQ(back.x, static_cast<double>(0.1f));
    const BoxType box{-1.25, 0.1, 2.5, 3.0};
    F_BoxType fb;
    BoxToFBox(&fb, &box);
    BoxType wide;
    FBoxToBox(&wide, &fb);
    EXPECT_EQ(wide.xMin, -1.25);
    EXPECT_EQ(wide.yMin, static_cast<double>(0.1f));
    EXPECT_EQ(wide.yMax, 3.0);
}

TEST(Boxes, InvertedEmptyAndBoundingBoxes)
{
    BoxType box;
    InitBoundBox(&box);
    EXPECT_EQ(box.xMin, 1e35);
    EXPECT_EQ(box.yMax, -1e35);
    EXPECT_TRUE(IsEmptyBox(&box));
    const Coord c{2.0, -3.0};
    BoxAddCoord(&box, &c);
    EXPECT_EQ(box.xMin, 2.0);
    EXPECT_EQ(box.xMax, 2.0);
    EXPECT_EQ(box.yMin, -3.0);
    EXPECT_EQ(box.yMax, -3.0);

    const BoxType thin{0.0, 0.0, 5e-13, 1.0};
    EXPECT_TRUE(IsEmptyBox(&thin));
    const BoxType narrow{0.0, 0.0, 2e-12, 1.0};
    EXPECT_FALSE(IsEmptyBox(&narrow));

    const Coord pts[] = {{1.0, 2.0}, {-1.0, 5.0}, {3.0, 0.0}};
    BoxType b{100.0, 100.0, 100.0, 100.0};
    BoxOfCoords(1, pts, &b, true);
    box = BoxType{1.0, 2.0, 1.0, 2.0};
    EXPECT_TRUE(StrictEqualBox(&b, &box));
    BoxOfCoords(0, pts, &b, false);
    EXPECT_TRUE(StrictEqualBox(&b, &box));
    BoxOfCoords(0, pts, &b, true);  // nothing to take: unchanged, no read
    EXPECT_TRUE(StrictEqualBox(&b, &box));
    BoxOfCoords(3, pts, &b, false);
    const BoxType all{-1.0, 0.0, 3.0, 5.0};
    EXPECT_TRUE(StrictEqualBox(&b, &all));

    BoxBoundR(&b, &pts[0], -10.0);
    const BoxType grown{-9.0, -8.0, 11.0, 12.0};
    EXPECT_TRUE(StrictEqualBox(&b, &grown));

    const Sector s = SetSector(4.0, -1.0, -2.0, 3.0);
    const BoxType sb = SectorBox(&s);
    const BoxType sorted{-2.0, -1.0, 4.0, 3.0};
    EXPECT_TRUE(StrictEqualBox(&sb, &sorted));
    BoxType unsorted;
    SetBox(&unsorted, 4.0, 3.0, -2.0, -1.0);
    EXPECT_EQ(unsorted.xMin, 4.0);
    EXPECT_EQ(unsorted.yMax, -1.0);
}

TEST(Boxes, InsetOffsetUnionAndIntersection)
{
    BoxType b{0.0, 0.0, 4.0, 2.0};
    InsetBox(&b, 1.0, -1.0);
    const BoxType inset{1.0, -1.0, 3.0, 3.0};
    EXPECT_TRUE(StrictEqualBox(&b, &inset));
    OffsetBox(&b, 10.0, -5.0);
    const BoxType moved{11.0, -6.0, 13.0, -2.0};
    EXPECT_TRUE(StrictEqualBox(&b, &moved));

    const BoxType a{0.0, 0.0, 2.0, 2.0};
    const BoxType c{1.0, -1.0, 3.0, 1.5};
    BoxType u;
    UnionOfBoxes(&a, &c, &u);
    const BoxType expectUnion{0.0, -1.0, 3.0, 2.0};
    EXPECT_TRUE(StrictEqualBox(&u, &expectUnion));
    BoxType d = a;
    UnionBox(&c, &d);
    EXPECT_TRUE(StrictEqualBox(&d, &expectUnion));

    BoxType x{9.0, 9.0, 9.0, 9.0};
    EXPECT_TRUE(SectBox(&a, &c, &x));
    const BoxType overlap{1.0, 0.0, 2.0, 1.5};
    EXPECT_TRUE(StrictEqualBox(&x, &overlap));

    // Touching along an edge: empty, destination cleared.
    const BoxType touching{2.0, 0.0, 5.0, 2.0};
    x = overlap;
    EXPECT_FALSE(SectBox(&a, &touching, &x));
    const BoxType zero{0.0, 0.0, 0.0, 0.0};
    EXPECT_TRUE(StrictEqualBox(&x, &zero));
}

TEST(Boxes, PointInBoxMargins)
{
    const BoxType b{0.0, 0.0, 1.0, 1.0};
    struct Case {
        Coord c;
        bool in, inEps;
    } const cases[] = {
        {{0.0, 0.5}, true, true},         {{1.0, 0.5}, true, true},
        {{0.5, 0.0}, true, true},         {{0.5, 1.0}, true, true},
        {{1.0 + 9e-7, 0.5}, false, true}, {{0.5, -9e-7}, false, true},
        {{1.0 + 2e-6, 0.5}, false, false}, {{0.5, -2e-6}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c.x << ", " << c.c.y);
        EXPECT_EQ(CoordInBox(&c.c, &b), c.in);
        EXPECT_EQ(CoordInBoxEps(&c.c, &b), c.inEps);
    }
    const Coord out{1.05, 0.5};
    EXPECT_TRUE(CoordInBoxEPS(&out, &b, 0.06));
    EXPECT_FALSE(CoordInBoxEPS(&out, &b, 0.04));
}

TEST(Vectors, ArithmeticAndAliasedDestinations)
{
    const Coord u1 = UnitVector(1e-13, 0.0);
    EXPECT_EQ(u1.x, 1.0);
    EXPECT_EQ(u1.y, 0.0);
    const Coord u2 = UnitVector(0.0, -2e-12);
    EXPECT_EQ(u2.x, 0.0);
    EXPECT_EQ(u2.y, -1.0);
    Coord v{3.0, 4.0};
    EXPECT_EQ(LenVectorPtr(&v), 5.0);
    EXPECT_EQ(UnitVectorPtr(&v, &v), &v);
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.y, 0.8);

    Coord a{1.0, 2.0};
    const Coord b{5.0, -1.0};
    AddVectorPtr(&a, &a, &b);
    EXPECT_EQ(a.x, 6.0);
    EXPECT_EQ(a.y, 1.0);
    SubVectorPtr(&a, &b, &a);  // b - a
    EXPECT_EQ(a.x, -1.0);
    EXPECT_EQ(a.y, -2.0);
    EXPECT_EQ(MulVectorPtr(&a, -2.0), &a);
    EXPECT_EQ(a.x, 2.0);
    EXPECT_EQ(a.y, 4.0);

    EXPECT_EQ(MulsVectors(1.0, 2.0, 3.0, 4.0), 11.0);
    EXPECT_GT(MulvVectors(1.0, 0.0, 0.0, 1.0), 0.0);  // second is counter-clockwise
    EXPECT_EQ(MulvVectors(1.0, 2.0, 3.0, 4.0), -2.0);
    const Coord p = PerpVector(2.0, 1.0);
    EXPECT_EQ(p.x, -1.0);
    EXPECT_EQ(p.y, 2.0);
    const Coord cv = CoordsToVector(1.0, 1.0, 4.0, -1.0);
    EXPECT_EQ(cv.x, 3.0);
    EXPECT_EQ(cv.y, -2.0);
}

TEST(Vectors, RotationAndProjection)
{
    const Coord centre{1.0, 1.0}, pt{2.0, 1.0};
    const Coord r = RotCoord(&centre, &pt, 1.0, 0.0);
    EXPECT_EQ(r.x, 1.0);
    EXPECT_EQ(r.y, 2.0);
    // The cos, sin order of RotCoordAround.
    const Coord v{1.0, 0.0};
    const Coord r2 = RotCoordAround(&centre, &v, 0.0, 1.0);
    EXPECT_EQ(r2.x, 1.0);
    EXPECT_EQ(r2.y, 2.0);
    Coord s{3.0, -1.0};
    ScaleCoordAround(&centre, &s, 0.5);
    EXPECT_EQ(s.x, 2.0);
    EXPECT_EQ(s.y, 0.0);

    const Sector line = SetSector(0.0, 0.0, 4.0, 4.0);
    const Coord foot = CoordProjSector(Coord{4.0, 0.0}, line);
    EXPECT_DOUBLE_EQ(foot.x, 2.0);
    EXPECT_DOUBLE_EQ(foot.y, 2.0);
    EXPECT_DOUBLE_EQ(DistSectorCoord(line, Coord{4.0, 0.0}), std::sqrt(8.0));
    const Coord m = MirrorCoordSector(line, Coord{4.0, 0.0});
    EXPECT_NEAR(m.x, 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(m.y, 4.0);
    // A zero-length sector projects along (1, 0).
    const Sector point = SetSector(1.0, 1.0, 1.0, 1.0);
    const Coord f0 = CoordProjSector(Coord{3.0, 7.0}, point);
    EXPECT_EQ(f0.x, 3.0);
    EXPECT_EQ(f0.y, 1.0);
}

TEST(Directions, ComputeFiThresholds)
{
    const Coord o{0.0, 0.0};
    struct Case {
        Coord to;
        double fi;
    } const cases[] = {
        {{0.00005, -0.00005}, 0.0}, {{-1.0, 0.0}, kPi},  {{0.0, -1.0}, 3 * kHalfPi},
        {{1.0, -1e-9}, 0.0},        {{1.0, -1e-6}, kTwoPi - 1e-6}, {{0.0, 0.0001}, kHalfPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << ", " << c.to.y);
        EXPECT_DOUBLE_EQ(ComputeFiPtr(&o, &c.to), c.fi);
        EXPECT_DOUBLE_EQ(ComputeFi(o, c.to), c.fi);
    }
}

TEST(Directions, CmpFiAndVectorsAngle)
{
    struct Case {
        double f1, f2;
        bool cw;
        double expect;
    } const cases[] = {
        {1.0, 1.0 + 5e-7, false, 0.0}, {1.0, 1.0 + 5e-7, true, 0.0},
        {6.0, 0.5, false, 0.5 + kTwoPi - 6.0}, {0.5, 6.0, true, 6.0 - (0.5 + kTwoPi)},
        {0.5, 6.0, false, 5.5}, {6.0, 0.5, true, -5.5},
        {1.0, 1.0 + 2e-6, false, 2e-6}, {1.0, 1.0 + 2e-6, true, 2e-6 - kTwoPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.f1 << " " << c.f2 << " " << c.cw);
        EXPECT_NEAR(CmpFi(c.f1, c.f2, c.cw), c.expect, 1e-12);
    }
    const Coord centre{1.0, 1.0}, p1{2.0, 1.0}, p2{1.0, 2.0};
    EXPECT_DOUBLE_EQ(CmpFiFromCoord(&centre, &p1, &p2, false), kHalfPi);
    EXPECT_DOUBLE_EQ(CmpFiFromCoord(&centre, &p1, &p2, true), kHalfPi - kTwoPi);

    EXPECT_DOUBLE_EQ(VectorsAngle(1, 0, 0, 1), kHalfPi);
    EXPECT_DOUBLE_EQ(VectorsAngle(1, 0, 0, -1), -kHalfPi);
    EXPECT_DOUBLE_EQ(VectorsAngle(1, 0, -1, 0), kPi);
    EXPECT_EQ(VectorsAngle(1, 0, 0.00009, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(VectorsAngleAt(Coord{1, 1}, Coord{2, 1}, Coord{1, 0}), kHalfPi);
}

TEST(Directions, ParallelAndCollinearThresholds)
{
    // cos of the angle between (1, 0) and (1, t) is 1/sqrt(1 + t^2);
    // 0.9999 is reached at t of about 0.014143.
    EXPECT_TRUE(IsParallelVectors(Coord{1, 0}, Coord{1, 0.0141}));
    EXPECT_FALSE(IsParallelVectors(Coord{1, 0}, Coord{1, 0.0142}));
    EXPECT_TRUE(IsParallelVectors(Coord{1, 0}, Coord{-1, 0.0141}));
    EXPECT_TRUE(IsParallelVectors(Coord{0.0001, 0}, Coord{0, 1}));
    EXPECT_FALSE(IsParallelVectors(Coord{0.00011, 0}, Coord{0, 1}));
    const Coord o{5, 5};
    EXPECT_TRUE(IsCollinear(o, Coord{5.0001, 5}, Coord{5, 9}));
    EXPECT_FALSE(IsCollinear(o, Coord{5.00011, 5}, Coord{5, 9}));
    EXPECT_TRUE(IsCollinear(o, Coord{6, 5}, Coord{3, 5.0282}));
    EXPECT_FALSE(IsCollinear(o, Coord{6, 5}, Coord{3, 5.0286}));
}

TEST(Angles, NormFi02PiSnapsToQuarterTurns)
{
    struct Case {
        double in, out;
    } const cases[] = {
        {-1e-8, 0.0},           {kTwoPi - 5e-8, 0.0},         {kHalfPi + 5e-8, kHalfPi},
        {-kHalfPi, 3 * kHalfPi}, {7.0, 7.0 - kTwoPi},          {kPi - 9e-8, kPi},
        {kHalfPi + 2e-7, kHalfPi + 2e-7}, {-3 * kTwoPi + 1.0, 1.0}, {kTwoPi, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const double r = NormFi02Pi(c.in);
        if (c.out == 0.0 || c.out == kHalfPi || c.out == kPi || c.out == 3 * kHalfPi)
            EXPECT_EQ(r, c.out);  // snapped exactly
        else
            EXPECT_NEAR(r, c.out, 1e-12);
    }
    EXPECT_TRUE(std::isnan(NormFi02Pi(INFINITY)));
}

TEST(Angles, AddSubAndReflex)
{
    EXPECT_DOUBLE_EQ(AddAngle(4, 4), 8 - kTwoPi);
    EXPECT_EQ(AddAngle(-1, 0.5), -0.5);
    EXPECT_EQ(AddAngle(kPi, kPi), kTwoPi);  // not above 2 pi: unchanged
    struct Case {
        double a, b, out;
    } const cases[] = {
        {0.1, 0.1 + 5e-8, 0.0},     {0.1, 0.2, kTwoPi - 0.1}, {0.1 + 5e-8, 0.1, 0.0},
        {0.1 + 2e-7, 0.1, 2e-7},    {0.3, 0.1, 0.2},          {0.0, 2e-7, kTwoPi - 2e-7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        EXPECT_NEAR(SubAngle(c.a, c.b), c.out, 1e-15);
    }
    EXPECT_FALSE(IsReflexTurn(0.5, 3.0));
    EXPECT_TRUE(IsReflexTurn(0.5, 4.0));
    EXPECT_TRUE(IsReflexTurn(3.0, 2.0));
}

TEST(Angles, ChordAngleAndClampedInverses)
{
    EXPECT_EQ(ChordAngle(2, 1), kPi);
    EXPECT_DOUBLE_EQ(ChordAngle(1, 1), kPi / 3);
    EXPECT_EQ(ChordAngle(1.99981, 1), kPi);  // ratio 0.999905
    EXPECT_LT(ChordAngle(1.99979, 1), kPi);  // ratio 0.999895
    EXPECT_EQ(SafeArcSin(1.5), kHalfPi);
    EXPECT_EQ(SafeArcSin(-1.5), -kHalfPi);
    EXPECT_EQ(SafeArcCos(1.0000001), 0.0);
    EXPECT_EQ(SafeArcCos(-2), kPi);
    EXPECT_DOUBLE_EQ(SafeArcCos(0.5), kPi / 3);
}

TEST(Angles, RangesAndBisectors)
{
    struct Case {
        double f, b, e;
        int16_t in;
    } const cases[] = {
        {0.5, 6, 1, 1}, {3, 6, 1, 0}, {1, 0, 1, 0}, {0, 0, 1, 1},
        {0, 2, 2, 0},   {2, 2, 2, 0}, {5, 2, 2, 0}, {6.2, 6, 1, 1}, {6, 6, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.f << " in " << c.b << ".." << c.e);
        EXPECT_EQ(FiInRange(c.f, c.b, c.e), c.in);
    }
    EXPECT_EQ(MidAngle(3 * kHalfPi, kHalfPi), kTwoPi);
    EXPECT_DOUBLE_EQ(MidAngle(5, 1), 3 + kPi);
    EXPECT_EQ(MidAngle(1, 5), 3.0);
    EXPECT_DOUBLE_EQ(MidAngle(6, 2), 4 + kPi - kTwoPi);
    EXPECT_DOUBLE_EQ(MidAngleDir(true, 1, 5), 3 + kPi);
    EXPECT_EQ(MidAngleDir(false, 1, 5), 3.0);
    // Opposite of the bisector of 1..2 (about 4.64) lies in 1..5, not in 1..4.
    EXPECT_TRUE(OppositeMidInRange(1, 2, 5));
    EXPECT_FALSE(OppositeMidInRange(1, 2, 4));
}

}  // namespace
