// Small square systems (at most 6 × 6, row order), plane fitting,
// coplanarity and polygon centroids.
#pragma once

#include <cstdint>

#include "space3d.h"

inline constexpr int16_t kSmallMatrixMax = 6;
inline constexpr int16_t kMatrixError = -1111;  // unusable size or singular system

// True when the four points lie in one plane (determinant below 1e-10).
bool COCoplan(Coord3D p1, Coord3D p2, Coord3D p3, Coord3D p4);

// Least-squares plane a·x + b·y + c·z = d with unit normal, oriented so that
// the points run counter-clockwise seen from the side the normal points to.
// 0, or -1111 when the chosen system cannot be solved.
int16_t COPointsOnPlane(int32_t n, const double x[], const double y[], const double z[], uint8_t* allOnPlane,
                        uint8_t* degenerate, double* a, double* b, double* c, double* d);

// Centroid and signed area (positive counter-clockwise; area may be null).
// 0, 1 for fewer than 3 points, 2 for an area below 1e-10.
int16_t COPolyCentroid(int32_t n, const double x[], const double y[], double* cx, double* cy, double* area);

// Solves A·x = b; A and b are destroyed. 0 or -1111.
int16_t COSolveLinEq(int16_t n, double A[], double b[], double x[]);
// Inverse of A (destroyed); 0, -1111 for a bad size, -(i + 1) when row i has
// no non-zero element left.
int16_t COInvMat(int16_t n, double A[], double Ainv[]);
// out = A·v (out may be v); nothing for a size outside 1 to 6.
void COMatProdVect(int16_t n, const double A[], const double v[], double out[]);
