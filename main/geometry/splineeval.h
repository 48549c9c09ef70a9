// Points and tangent directions of splines at a curve parameter, and the
// project's curve approximation tolerance.
#pragma once

#include <cstdint>

#include "coords.h"

// Per spline point: the two Bezier handles along one direction. Stored in
// the spline memo, 24 bytes.
struct SplineDirRec {
    double lenPrev;  // handle length towards the previous point
    double lenNext;  // handle length towards the next point
    double dirAng;   // tangent direction, radians
};
static_assert(sizeof(SplineDirRec) == 24 && offsetof(SplineDirRec, lenNext) == 8 &&
              offsetof(SplineDirRec, dirAng) == 16);

// The curve approximation tolerance of the project, read by the fit tests.
// Projects stored before version 4240 get 0.01; a stored value below 0.001
// is raised to 0.05.
extern double CurveFitTolerance;

// The point of a spline of n points at t = segment index + fraction; the
// segment from point i runs to point (i + 1) mod n.
void SplinePointAt(const Coord* points, const SplineDirRec* dirs, int32_t n, Coord* out, double t);

// The curve direction at t, taken from the segment that leaves t (forward)
// or arrives at it; a direction shorter than 0.01 is replaced by the chord
// over 0.001 of parameter. With unit set the result is normalised.
Coord SplineDirAt(const Coord* points, const SplineDirRec* dirs, int32_t n, Coord* out, double t,
                  bool forward, bool unit);
