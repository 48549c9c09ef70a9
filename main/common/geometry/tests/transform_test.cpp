#include "transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

constexpr double kTol = 1e-12;

TRAN Matrix(std::initializer_list<double> rows)
{
    TRAN t = {};
    int i = 0;
    for (double v : rows)
        t.tmx[i++] = v;
    return t;
}

TRAN Filled(std::initializer_list<double> rows)
{
    TRAN t = Matrix(rows);
    TMFillStatus(&t);
    return t;
}

Coord3D Point(const TRAN* t, Coord3D p)
{
    TMPoint(t, &p.x, &p.y, &p.z);
    return p;
}

void ExpectCoord(const Coord3D& got, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(got.x, x, tol);
    EXPECT_NEAR(got.y, y, tol);
    EXPECT_NEAR(got.z, z, tol);
}

TEST(Transform, RecordLayout)
{
    EXPECT_EQ(offsetof(TRAN, tmx) + kTmTx * sizeof(double), 32u);
    EXPECT_EQ(offsetof(TRAN, tmx) + kTmTz * sizeof(double), 96u);
}

TEST(Transform, ConstructorStatuses)
{
    TRAN t;
    TMIdentity(&t);
    EXPECT_EQ(t.status, 139);
    EXPECT_EQ(TMFillStatus(&t), 11);
    TMTranslation(&t, 0, 0, 0);
    EXPECT_EQ(t.status, 139);
    TMTranslation(&t, 1, 0, 0);
    EXPECT_EQ(t.status, 138);
    EXPECT_EQ(TMFillStatus(&t), 138);

    TMRotation_Z(&t, 0);
    EXPECT_EQ(t.status, 139);
    TMRotation_Z(&t, kHalfPi);
    EXPECT_EQ(t.status, 32);
    EXPECT_NEAR(t.tmx[kTm11], 0, kTol);
    EXPECT_EQ(t.tmx[kTm12], -1);
    EXPECT_EQ(t.tmx[kTm21], 1);
    EXPECT_EQ(TMFillStatus(&t) & ~kTranDetOne, kTranPureRotation | kTranRotated);
    TMRotation_X(nullptr, 1);  // nothing for a null record

    struct Case {
        void (*make)(TRAN*, double);
        Coord3D in, out;
    } rotations[] = {
        {TMRotation_X, {0, 1, 0}, {0, 0, 1}},
        {TMRotation_Y, {0, 0, 1}, {1, 0, 0}},
        {TMRotation_Z, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : rotations) {
        c.make(&t, kHalfPi);
        ExpectCoord(Point(&t, c.in), c.out.x, c.out.y, c.out.z);
    }
}

TEST(Transform, FillStatusClassifies)
{
    struct Case {
        TRAN t;
        int16_t status;
    } cases[] = {
        {Matrix({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0}), kTranPureScale | kTranScaled},
        {Matrix({2, 0, 0, 1, 0, 2, 0, 0, 0, 0, 2, 0}), kTranTranslation | kTranScaled},
        {Matrix({-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}), kTranPureRotation | kTranMirror | kTranRotated},
        {Matrix({5e-11, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}), kTranSingular | kTranPureScale | kTranScaled},
        {Matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}), kTranIdentity | kTranDetOne | kTranUnitMatrix},
        {Matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -3}), kTranDetOne | kTranUnitMatrix | kTranTranslation},
        {Matrix({0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}), kTranDetOne | kTranPureRotation | kTranRotated},
        {Matrix({0, -2, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0}), kTranScaled | kTranRotated},
    };
    for (Case& c : cases) {
        c.t.spare[1] = 7;
        EXPECT_EQ(TMFillStatus(&c.t), c.status) << c.t.tmx[0];
        EXPECT_EQ(c.t.spare[1], 0);
    }
}

TEST(Transform, ApplicationSkipsIdentityAndNull)
{
    TRAN flagged = Matrix({2, 0, 0, 5, 0, 2, 0, 0, 0, 0, 2, 0});
    flagged.status = kTranIdentity;
    ExpectCoord(Point(&flagged, {1, 2, 3}), 1, 2, 3);
    ExpectCoord(Point(nullptr, {1, 2, 3}), 1, 2, 3);
    double x = 1, y = 2;
    TM2dPoint(&flagged, &x, &y);
    EXPECT_EQ(x, 1);

    TRAN t = Filled({0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30});
    ExpectCoord(Point(&t, {1, 0, 0}), 10, 21, 30);
    TM2dPoint(&t, &x, &y);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 21);
}

TEST(Transform, NormalsAndDirections)
{
    TRAN stretch = Filled({2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
    // The plane x + y = 0 becomes x + 2y = 0 when x is doubled.
    double x = 1, y = 1, z = 0;
    TMVector(&stretch, &x, &y, &z);
    ExpectCoord({x, y, z}, 1 / std::sqrt(5.0), 2 / std::sqrt(5.0), 0);
    x = 1, y = 1, z = 0;
    TMDirVector(&stretch, &x, &y, &z);
    ExpectCoord({x, y, z}, 2 / std::sqrt(5.0), 1 / std::sqrt(5.0), 0);

    TRAN flat = Filled({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
    x = 0, y = 0, z = 1;
    TMDirVector(&flat, &x, &y, &z);
    ExpectCoord({x, y, z}, 0, 0, 1);  // zero result gives the fixed up vector
    x = 1, y = 0, z = 0;
    TMVector(&flat, &x, &y, &z);
    ExpectCoord({x, y, z}, 0, 0, 1);

    // Back vector: the normal in the source of the transformation.
    x = 1 / std::sqrt(5.0), y = 2 / std::sqrt(5.0), z = 0;
    TMBackVector(&stretch, &x, &y, &z);
    ExpectCoord({x, y, z}, 1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0);
}

TEST(Transform, BackPointUndoesPoint)
{
    TRAN t = Filled({0, -2, 0, 10, 1, 0, 0, 20, 0, 0, 3, 30});
    Coord3D p = Point(&t, {1, 2, 3});
    TMBackPoint(&t, &p.x, &p.y, &p.z);
    ExpectCoord(p, 1, 2, 3);

    TRAN singular = Filled({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0});
    p = {1, 2, 3};
    TMBackPoint(&singular, &p.x, &p.y, &p.z);
    ExpectCoord(p, 1, 2, 3, 0);
}

TEST(Transform, ProductsAndInverses)
{
    TRAN A = Filled({0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3});
    TRAN B = Filled({2, 0, 0, -5, 0, 3, 0, 0, 0, 0, 1, 4});
    TRAN AB;
    TMMatProduct(&AB, &A, &B);
    EXPECT_EQ(AB.status, 0);
    Coord3D p = {1, -2, 0.5};
    Coord3D expected = Point(&A, Point(&B, p));
    ExpectCoord(Point(&AB, p), expected.x, expected.y, expected.z);

    TRAN inv;
    ASSERT_FALSE(TMInvert(&inv, &AB));
    ExpectCoord(Point(&inv, Point(&AB, p)), p.x, p.y, p.z);

    TRAN id;
    TMIdentity(&id);
    std::memset(&inv, 0, sizeof inv);
    EXPECT_FALSE(TMInvert(&inv, &id));
    EXPECT_EQ(std::memcmp(&inv, &id, sizeof id), 0);

    // Singular, also when rounding leaves no exactly dependent row.
    TRAN singulars[] = {Filled({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}), Filled({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}),
                        Filled({0.1, 0.2, 0.3, 0, 0.4, 0.5, 0.6, 0, 0.7, 0.8, 0.9, 0})};
    for (const TRAN& s : singulars) {
        TRAN dst = A;
        EXPECT_TRUE(TMInvert(&dst, &s));
        EXPECT_EQ(std::memcmp(&dst, &A, sizeof A), 0);
    }

    // dst = A⁻¹·B and A·B⁻¹.
    TRAN c1, c2;
    ASSERT_FALSE(TMComplementer(&c1, &A, &B, true));
    expected = Point(&B, p);
    TMBackPoint(&A, &expected.x, &expected.y, &expected.z);
    ExpectCoord(Point(&c1, p), expected.x, expected.y, expected.z);
    ASSERT_FALSE(TMComplementer(&c2, &A, &B, false));
    ExpectCoord(Point(&c2, Point(&B, p)), Point(&A, p).x, Point(&A, p).y, Point(&A, p).z);
    EXPECT_TRUE(TMComplementer(&c1, &singulars[0], &B, true));
    ASSERT_FALSE(TMComplementer(&c1, &id, &B, true));
    EXPECT_EQ(std::memcmp(&c1, &B, sizeof B), 0);

    // Conjugate: A⁻¹·(B·A) maps A⁻¹(q) to A⁻¹(B(q)).
    TRAN conj;
    ASSERT_FALSE(TMConjugate(&conj, &A, &B, true));
    expected = Point(&B, Point(&A, p));
    TMBackPoint(&A, &expected.x, &expected.y, &expected.z);
    ExpectCoord(Point(&conj, p), expected.x, expected.y, expected.z);
    ASSERT_FALSE(TMConjugate(&conj, &A, &B, false));
    Coord3D q = p;
    TMBackPoint(&A, &q.x, &q.y, &q.z);
    expected = Point(&A, Point(&B, q));
    ExpectCoord(Point(&conj, p), expected.x, expected.y, expected.z);
    EXPECT_TRUE(TMConjugate(&conj, &singulars[1], &B, false));
}

TEST(Transform, BackPlanes)
{
    TRAN lift;
    TMTranslation(&lift, 0, 0, 5);
    double a = 0, b = 0, c = 1, d = 0;  // z = 0 → z = 5
    TMBackPlane(&lift, &a, &b, &c, &d);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(d, 5);

    TRAN id;
    TMIdentity(&id);
    a = 1, b = 0, c = 0, d = -2;
    TMBackPlane(&id, &a, &b, &c, &d);
    EXPECT_EQ(d, 2);

    // The orthonormal form maps the normal with Mᵀ, M's inverse: a quarter
    // turn about z takes x = 1 back to y = -1.
    TRAN quarter = Filled({0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    double o[4] = {1, 0, 0, -1};
    TMBackPlaneOrtho(&quarter, &o[0], &o[1], &o[2], &o[3]);
    const double expected[4] = {0, -1, 0, 1};
    for (int i = 0; i < 4; i++)
        EXPECT_NEAR(o[i], expected[i], kTol) << i;

    // With a translation the moved plane holds the moved points of the
    // original plane.
    TRAN turn = Filled({0, -1, 0, 3, 1, 0, 0, 1, 0, 0, 1, 2});
    double p[4] = {0.6, 0.8, 0, -1};
    TMBackPlane(&turn, &p[0], &p[1], &p[2], &p[3]);
    Coord3D onPlane = Point(&turn, {1 / 0.6, 0, 7});
    EXPECT_NEAR(p[0] * onPlane.x + p[1] * onPlane.y + p[2] * onPlane.z, p[3], 1e-9);
}

TEST(Transform, ComposedSteps)
{
    const int16_t codes[] = {1, 6};
    const double values[] = {5, kHalfPi};
    TRAN t;
    TMComposeTrans(&t, 2, codes, values);
    ExpectCoord(Point(&t, {1, 0, 0}), 5, 1, 0);

    const int16_t more[] = {7, 2, 4, 99, 5};
    const double moreValues[] = {3, 1, kHalfPi, 123, kHalfPi};
    int16_t status = TMComposeTrans(&t, 5, more, moreValues);
    EXPECT_EQ(status, t.status);
    // (1, 0, 0) → about y: (0, 0, -1) → about x: (0, 1, 0) → y + 1 → x·3.
    ExpectCoord(Point(&t, {1, 0, 0}), 0, 2, 0);
}

TEST(Transform, ArcPolygons)
{
    struct Case {
        int32_t n;
        double a1, a2;
        int32_t segments;
    } cases[] = {
        {36, 0, kHalfPi, 9},
        {36, 1, 1, 1},
        {36, kHalfPi, 0, 27},       // sweep a2 - a1 + 2π
        {8, 0, 4 * kPi, 8},          // more than a turn: never more than asked
        {0, 0, kPi, 1},
    };
    for (const Case& c : cases) {
        Coord out[64];
        for (Coord& o : out)
            o = {99, 99};
        int32_t n = c.n;
        TMCalcArc(&n, nullptr, 1, 2, 3, 3, c.a1, c.a2, out);
        EXPECT_EQ(n, c.segments) << c.n << " " << c.a2;
        EXPECT_NEAR(out[0].x, 1 + 3 * std::cos(c.a1), kTol);
        EXPECT_NEAR(out[n].y, 2 + 3 * std::sin(c.a2), kTol);
        EXPECT_EQ(out[n + 1].x, 99);  // nothing beyond n + 1 points
    }
    // Inner points lie outside the arc, so that the polygon runs on both sides.
    int32_t n = 4;
    Coord out[5];
    TRAN shift;
    TMTranslation(&shift, 10, 0, 0);
    TMCalcArc(&n, &shift, 0, 0, 1, 1, 0, kTwoPi, out);
    ASSERT_EQ(n, 4);
    const double k = 1.5 - 0.5 * std::cos(kPi / 4);
    EXPECT_NEAR(out[1].x, 10, kTol);
    EXPECT_NEAR(out[1].y, k, kTol);
    EXPECT_NEAR(out[4].x, 11, kTol);
}

TEST(Transform, DirectionsAndPlacement)
{
    struct Case {
        Coord3D v;
        double cosA, sinA, sinB, cosB;
    } coeffs[] = {
        {{0, 0, 0}, -1, 0, -1, 0},
        {{0, 0, 5}, 1, 0, 1, 0},
        {{3, 4, 0}, 0.6, 0.8, 0, 1},
        {{0, 3, 4}, 0, 1, 0.8, 0.6},
    };
    for (const Case& c : coeffs) {
        double cosA, sinA, sinB, cosB;
        TMDirCoeffs(&cosA, &sinA, c.v.x, c.v.y, c.v.z, &sinB, &cosB);
        EXPECT_NEAR(cosA, c.cosA, kTol);
        EXPECT_NEAR(sinA, c.sinA, kTol);
        EXPECT_NEAR(sinB, c.sinB, kTol);
        EXPECT_NEAR(cosB, c.cosB, kTol);
    }

    struct Angles {
        Coord3D v;
        double A, B;
    } angles[] = {{{0, 0, 1}, 0, 0}, {{1, 0, 0}, kHalfPi, 0}, {{-1, 0, 0}, -kHalfPi, 0}, {{0, 1, 0}, 0, kHalfPi},
                  {{0, -1, 0}, kPi, -kHalfPi}, {{0, 0, 0}, 0, 0}, {{1e-300, 0, 1}, 0, 0}};
    for (const Angles& c : angles) {
        double A, B;
        TMDir2Angles(&A, &B, c.v.x, c.v.y, c.v.z);
        EXPECT_NEAR(A, c.A, kTol) << c.v.x << "," << c.v.y << "," << c.v.z;
        EXPECT_NEAR(B, c.B, kTol);
    }

    TRAN t;
    TMPosDir2Tran(1, &t, {1, 2, 3}, {0, 2, 0});  // local x along +y
    ExpectCoord(Point(&t, {1, 0, 0}), 1, 3, 3);
    ExpectCoord(Point(&t, {0, 1, 0}), 0, 2, 3);
    TMPosDir2Tran(3, &t, {0, 0, 0}, {1, 0, 0});  // local z along +x
    ExpectCoord(Point(&t, {0, 0, 1}), 1, 0, 0);
    TMPosDir2Tran(2, &t, {4, 5, 6}, {1, 0, 0});
    EXPECT_EQ(t.status, kTranDetOne | kTranUnitMatrix | kTranTranslation);

    Coord3D e1 = {0, 1, 0}, e2 = {-1, 0, 0}, e3 = {0, 0, 1};
    TMCoorTran(&t, &e1, &e2, &e3);
    ExpectCoord(Point(&t, {1, 0, 0}), 0, 1, 0);
    EXPECT_EQ(t.status & kTranPureRotation, kTranPureRotation);
}

TEST(Transform, SweepFramesKeepTheirOrientation)
{
    TRAN t;
    double side[3] = {1, 0, 0}, prev[3] = {0, 0, 1};
    TMSweep(&t, &side[0], 0, 1, 1, 2, 3, &side[1], &side[2], &prev[0], &prev[1], &prev[2], 0, 0, 1);
    EXPECT_EQ(t.status, kTranDetOne | kTranUnitMatrix | kTranTranslation);

    TMSweep(&t, &side[0], 0, 1, 0, 0, 0, &side[1], &side[2], &prev[0], &prev[1], &prev[2], 1, 0, 0);
    ExpectCoord({side[0], side[1], side[2]}, 0, 1, 0);
    ExpectCoord({prev[0], prev[1], prev[2]}, 1, 0, 0);
    ExpectCoord(Point(&t, {0, 0, 1}), 1, 0, 0);  // the third axis follows the path
    ExpectCoord(Point(&t, {1, 0, 0}), 0, 1, 0);

    // A twist of a quarter turn with scale 2.
    TMSweep(&t, &side[0], kHalfPi, 2, 0, 0, 0, &side[1], &side[2], &prev[0], &prev[1], &prev[2], 1, 0, 0);
    ExpectCoord(Point(&t, {1, 0, 0}), 0, 0, 2);
    ExpectCoord(Point(&t, {0, 0, 1}), 2, 0, 0);
}

TEST(Transform, BaseMatrixRotations)
{
    Coord3D zAxis = {0, 0, 1};
    BaseMat r;
    TMBCalcRottran(&zAxis, &r, kHalfPi);
    Coord3D v = {1, 0, 0}, out;
    TMBVect(&r, &v, &out);
    ExpectCoord(out, 0, 1, 0);
    TMBVect(&r, &out, &out);  // in place
    ExpectCoord(out, -1, 0, 0);

    Coord3D e1 = {2, 0, 0}, e2 = {0, 1, 0}, e3 = {0, 0, 1};
    BaseMat m;
    TMBSet(&m, &e1, &e2, &e3);
    TMBRotate(&m, &zAxis, kHalfPi);  // scale x, then turn
    double x = 1, y = 0, z = 0;
    TMPoint0(&m, &x, &y, &z);
    ExpectCoord({x, y, z}, 0, 2, 0);
    x = 1, y = 1, z = 0;
    TMVector0(&m, &x, &y, &z);
    // Plane x + y = 0 → scaled: x + 2y = 0 → turned: 2x - y = 0 (normal (-2, 1) / √5 up to sign).
    EXPECT_NEAR(std::fabs(x), 2 / std::sqrt(5.0), kTol);
    EXPECT_NEAR(x * y, -2.0 / 5.0, kTol);

    x = 1, y = 0, z = 0;
    TMRotateVect(&x, &y, 0, 0, 7, kHalfPi, &z);
    ExpectCoord({x, y, z}, 0, 1, 0);
    TMRotateVect(&x, &y, 0, 0, 1e-6, kHalfPi, &z);  // no axis: unchanged
    ExpectCoord({x, y, z}, 0, 1, 0);

    x = 2, y = 1, z = 5;
    TMRotatePoint(&x, &y, 1, 1, 0, 0, 0, 3, kPi, &z);
    ExpectCoord({x, y, z}, 0, 1, 5);
    TMRotatePoint(&x, &y, 1, 1, 0, 0, 0, 0.001, kPi, &z);
    ExpectCoord({x, y, z}, 0, 1, 5);

    x = 1, y = 2, z = 3;
    RotateQuarterX(&x, &y, &z);
    ExpectCoord({x, y, z}, 1, -3, 2, 0);
}

TEST(Transform, PlaneStatusAndDecomposition)
{
    struct StatusCase {
        TRAN t;
        int16_t status;
    } statuses[] = {
        {Matrix({1, 0, 0, 0, 0, 1, 0, 0}), kTranIdentity | kTranDetOne | kTranUnitMatrix},
        {Matrix({1, 0, 0, 2, 0, 1, 0, 0}), kTranDetOne | kTranUnitMatrix | kTranTranslation},
        {Matrix({0, -1, 0, 0, 1, 0, 0, 0}), kTranDetOne | kTranPureRotation | kTranRotated},
        {Matrix({2, 0, 0, 3, 0, 2, 0, 0}), kTranPureScale | kTranScaled | kTranTranslation},
        {Matrix({-1, 0, 0, 0, 0, 1, 0, 0}), kTranMirror},  // the negative scale carries the mirror
        {Matrix({0, 0, 0, 0, 0, 1, 0, 0}), kTranSingular | kTranScaled | kTranPureScale},
    };
    for (StatusCase& c : statuses)
        EXPECT_EQ(TM2dFillStatus(&c.t), c.status) << c.t.tmx[0] << "," << c.t.tmx[3];

    TRAN scale = Filled({0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    TM2dScale(&scale, 2, 3, 1, 1);
    EXPECT_EQ(scale.status & (kTranPureRotation | kTranRotated), 0);
    EXPECT_EQ(scale.tmx[kTmTx], 2);
    EXPECT_EQ(scale.tmx[kTmTy], 3);
    EXPECT_EQ(scale.tmx[kTm12], 0);

    const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
    struct DecCase {
        TRAN t;
        double angle, sx, sy;
    } decs[] = {
        {Matrix({2 * c30, -3 * s30, 0, 7, 2 * s30, 3 * c30, 0, 8}), kPi / 6, 2, 3},
        {Matrix({-2, 0, 0, 0, 0, 3, 0, 0}), 0, -2, 3},  // mirrored: negative x scale
        {Matrix({0, 0, 0, 0, 0, 0, 0, 0}), 0, 1, 1},      // singular
        {Matrix({c30, s30, 0, 0, s30, -c30, 0, 0}), 7 * kPi / 6, -1, 1},  // reflection across 15°
    };
    for (const DecCase& c : decs) {
        double angle, sx, sy, tx, ty;
        TM2dDecompose(&c.t, &angle, &sx, &sy, &tx, &ty);
        EXPECT_NEAR(angle, c.angle, 1e-9);
        EXPECT_NEAR(sx, c.sx, 1e-9);
        EXPECT_NEAR(sy, c.sy, 1e-9);
        EXPECT_EQ(tx, c.t.tmx[kTmTx]);
        EXPECT_EQ(ty, c.t.tmx[kTmTy]);
    }
}

// A = R(angle2)·R(angle1)·diag(s1, s2)·R(-angle1).
void Rebuild(double s1, double s2, double a1, double a2, double out[4])
{
    auto mul = [](const double a[4], const double b[4], double r[4]) {
        double t[4] = {a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
                       a[2] * b[1] + a[3] * b[3]};
        for (int i = 0; i < 4; i++)
            r[i] = t[i];
    };
    double r2[4] = {std::cos(a2), -std::sin(a2), std::sin(a2), std::cos(a2)};
    double r1[4] = {std::cos(a1), -std::sin(a1), std::sin(a1), std::cos(a1)};
    double d[4] = {s1, 0, 0, s2};
    double back[4] = {std::cos(a1), std::sin(a1), -std::sin(a1), std::cos(a1)};
    mul(r2, r1, out);
    mul(out, d, out);
    mul(out, back, out);
}

TEST(Transform, DecomposeMat2)
{
    const double a = kPi / 6, c = std::cos(a), s = std::sin(a);
    struct Case {
        TRAN t;
        int16_t result;
        double s1, s2, a1, a2;
    } cases[] = {
        {Filled({c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0}), 0, 1, 1, 0, a},
        {Filled({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0}), 0, 2, 3, 0, 0},
        {Filled({2 * c, -3 * s, 0, 0, 2 * s, 3 * c, 0, 0, 0, 0, 1, 0}), 0, 2, 3, 0, a},
        {Filled({1, 0, 0.001, 0, 0, 1, 0, 0, 0, 0, 1, 0}), -2, 1, 1, 0, 0},
        {Filled({1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0}), -1, 1, 1, 0, 0},
    };
    for (const Case& k : cases) {
        double s1, s2, a1, a2;
        ASSERT_EQ(TMDecomposeMat2(&k.t, &s1, &s2, &a1, &a2), k.result);
        EXPECT_NEAR(s1, k.s1, 1e-9);
        EXPECT_NEAR(s2, k.s2, 1e-9);
        EXPECT_NEAR(a1, k.a1, 1e-9);
        EXPECT_NEAR(a2, k.a2, 1e-9);
    }
    // General matrices come back from their parts.
    const double general[][4] = {{1, 2, 3, 4}, {2, 0.5, -1, 1.5}, {-1, 0.3, 0.2, 2}, {0.5, -2, 3, 0.1}};
    for (const auto& m : general) {
        TRAN t = Filled({m[0], m[1], 0, 0, m[2], m[3], 0, 0, 0, 0, 1, 0});
        double s1, s2, a1, a2, back[4];
        ASSERT_EQ(TMDecomposeMat2(&t, &s1, &s2, &a1, &a2), 0);
        Rebuild(s1, s2, a1, a2, back);
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(back[i], m[i], 1e-9) << m[0] << " element " << i;
    }
}

TEST(Transform, LastTransformationIsKept)
{
    TRAN t = Filled({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), got = {};
    TMStoreLastTranMat(&t);
    TMGetLastTranMat(&got);
    EXPECT_EQ(std::memcmp(&t, &got, sizeof t), 0);
}

}  // namespace
