// Cubic Bezier segments of splines: control points, polynomial coefficients,
// evaluation, and the distances of a span from its chord.
#pragma once

#include <cstdint>

#include "coords.h"
#include "splineeval.h"

// P(t) = c0 + c1 t + c2 t^2 + c3 t^3.
struct CubicSeg {
    Coord c0;
    Coord c1;
    Coord c2;
    Coord c3;
};

// Polynomial coefficients of the segment with control points p[0..3].
CubicSeg BezierCoeffs(const Coord p[4]);

// Control points of the spline segment from point a to point b.
void GetSplineSegCtrlPts(const Coord* points, const SplineDirRec* dirs, int32_t a, int32_t b,
                         Coord p[4]);

Coord EvalCubicSeg(const CubicSeg* seg, double t);

// Roots of a t^2 + b t + c = 0 into roots[0] <= roots[1]; a slot without a
// root holds 1.1e9. A double root is not reported; an equation with all
// coefficients below 1e-6 gives the two roots 0 and 1.
int32_t SolveQuadratic(double a, double b, double c, double roots[2]);

// The largest (*maxDist) and smallest (*minDist) signed distance of the
// curve over [t0, t1] from the line p -> q, found where the curve runs
// parallel to it; both 0 when it never does inside the span.
void CubicSegSideExtent(const CubicSeg* seg, double t0, double t1, const Coord* p,
                        const Coord* q, double* maxDist, double* minDist);
