#include "smallmatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(SmallMatrix, InverseOfKnownMatrices)
{
    struct Case {
        int16_t n;
        std::vector<double> a, inverse;
    } cases[] = {
        {1, {4}, {0.25}},
        {2, {4, 7, 2, 6}, {0.6, -0.7, -0.2, 0.4}},
        {3, {0, 1, 0, 0, 0, 1, 1, 0, 0}, {0, 0, 1, 1, 0, 0, 0, 1, 0}},  // permutation: pivots move
        {3, {2, 0, 0, 0, 0, 4, 0, 5, 0}, {0.5, 0, 0, 0, 0, 0.2, 0, 0.25, 0}},
    };
    for (Case& c : cases) {
        std::vector<double> inv(c.a.size(), 99);
        ASSERT_EQ(COInvMat(c.n, c.a.data(), inv.data()), 0) << c.n;
        for (size_t i = 0; i < inv.size(); i++)
            EXPECT_NEAR(inv[i], c.inverse[i], 1e-12) << c.n << " element " << i;
    }
}

TEST(SmallMatrix, SixBySixInverseGivesTheUnitMatrix)
{
    double a[36], copy[36], inv[36];
    for (int i = 0; i < 6; i++)
        for (int j = 0; j < 6; j++)
            a[i * 6 + j] = copy[i * 6 + j] = (i == j ? 10.0 : 0.0) + std::sin(1.0 + i * 7 + j * 3);
    ASSERT_EQ(COInvMat(6, a, inv), 0);
    for (int i = 0; i < 6; i++)
        for (int j = 0; j < 6; j++) {
            double s = 0;
            for (int k = 0; k < 6; k++)
                s += copy[i * 6 + k] * inv[k * 6 + j];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12);
        }
}

TEST(SmallMatrix, BadSizesAndZeroRows)
{
    double a[49] = {}, inv[49];
    EXPECT_EQ(COInvMat(7, a, inv), kMatrixError);
    EXPECT_EQ(COInvMat(0, a, inv), kMatrixError);
    double b[7] = {}, x[7];
    EXPECT_EQ(COSolveLinEq(7, a, b, x), kMatrixError);
    EXPECT_EQ(COSolveLinEq(-1, a, b, x), kMatrixError);

    double zeroSecond[9] = {1, 2, 3, 0, 0, 0, 4, 5, 7};
    EXPECT_EQ(COInvMat(3, zeroSecond, inv), -2);
    double dependent[4] = {1, 2, 2, 4};  // the second row becomes zero
    EXPECT_EQ(COInvMat(2, dependent, inv), -2);
    double rhs[2] = {1, 1};
    double dependent2[4] = {1, 2, 2, 4};
    EXPECT_EQ(COSolveLinEq(2, dependent2, rhs, x), kMatrixError);
}

TEST(SmallMatrix, SolveAndMultiply)
{
    double a[4] = {2, 1, 1, -1}, b[2] = {5, 1}, x[2];
    ASSERT_EQ(COSolveLinEq(2, a, b, x), 0);
    EXPECT_NEAR(x[0], 2, 1e-12);
    EXPECT_NEAR(x[1], 1, 1e-12);

    double a3[9] = {0, 0, 2, 1, 0, 0, 0, 3, 0}, b3[3] = {4, 5, 9}, x3[3];
    ASSERT_EQ(COSolveLinEq(3, a3, b3, x3), 0);
    EXPECT_NEAR(x3[0], 5, 1e-12);
    EXPECT_NEAR(x3[1], 3, 1e-12);
    EXPECT_NEAR(x3[2], 2, 1e-12);

    const double m[4] = {1, 2, 3, 4};
    double v[2] = {1, -1};
    COMatProdVect(2, m, v, v);  // in place
    EXPECT_EQ(v[0], -1);
    EXPECT_EQ(v[1], -1);
}

TEST(SmallMatrix, PolygonCentroid)
{
    struct Case {
        std::vector<double> x, y;
        int16_t result;
        double cx, cy, area;
    } cases[] = {
        {{0, 1, 1, 0}, {0, 0, 1, 1}, 0, 0.5, 0.5, 1},
        {{0, 0, 1, 1}, {0, 1, 1, 0}, 0, 0.5, 0.5, -1},
        {{0, 3, 0}, {0, 0, 3}, 0, 1, 1, 4.5},
        {{10, 12, 12, 10}, {5, 5, 6, 6}, 0, 11, 5.5, 2},
        {{0, 1}, {0, 1}, 1, 0, 0, 0},
        {{0, 1, 2}, {0, 1, 2}, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        double cx = -9, cy = -9, area = -9;
        ASSERT_EQ(COPolyCentroid(int32_t(c.x.size()), c.x.data(), c.y.data(), &cx, &cy, &area), c.result);
        if (c.result != 0)
            continue;
        EXPECT_NEAR(cx, c.cx, 1e-12);
        EXPECT_NEAR(cy, c.cy, 1e-12);
        EXPECT_NEAR(area, c.area, 1e-12);
        EXPECT_EQ(COPolyCentroid(int32_t(c.x.size()), c.x.data(), c.y.data(), &cx, &cy, nullptr), 0);
    }
}

TEST(SmallMatrix, PlaneThroughPoints)
{
    struct Case {
        std::vector<double> x, y, z;
        uint8_t allOnPlane, degenerate;
        double a, b, c, d;
    } cases[] = {
        // Counter-clockwise seen from above: normal up.
        {{0, 1, 1, 0}, {0, 0, 1, 1}, {2, 2, 2, 2}, 1, 0, 0, 0, 1, 2},
        {{0, 0, 1, 1}, {0, 1, 1, 0}, {2, 2, 2, 2}, 1, 0, 0, 0, -1, -2},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1, 0, 1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0),
         1 / std::sqrt(3.0)},
        {{5, 5, 5, 5}, {0, 1, 1, 0}, {0, 0, 1, 1}, 1, 0, 1, 0, 0, 5},  // the plane x = 5
        {{0, 1, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 1}, 0, 0, NAN, NAN, NAN, NAN},  // one point lifted
        {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, 1, 1, NAN, NAN, NAN, NAN},  // collinear
        {{0, 1}, {0, 1}, {0, 1}, 1, 1, NAN, NAN, NAN, NAN},
    };
    for (const Case& c : cases) {
        uint8_t all = 9, degenerate = 9;
        double a = 0, b = 0, cc = 0, d = 0;
        ASSERT_EQ(COPointsOnPlane(int32_t(c.x.size()), c.x.data(), c.y.data(), c.z.data(), &all, &degenerate, &a,
                                  &b, &cc, &d),
                  0);
        EXPECT_EQ(all, c.allOnPlane) << c.x.size() << " points, first z " << c.z[0];
        EXPECT_EQ(degenerate, c.degenerate);
        if (std::isnan(c.a))
            continue;
        EXPECT_NEAR(a, c.a, 1e-9);
        EXPECT_NEAR(b, c.b, 1e-9);
        EXPECT_NEAR(cc, c.c, 1e-9);
        EXPECT_NEAR(d, c.d, 1e-9);
    }
}

TEST(SmallMatrix, Coplanarity)
{
    EXPECT_TRUE(COCoplan({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 7, 0}));
    EXPECT_TRUE(COCoplan({0, 0, 1}, {1, 0, 2}, {0, 1, 1}, {1, 1, 2}));
    EXPECT_FALSE(COCoplan({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0.001}));
}

}  // namespace
