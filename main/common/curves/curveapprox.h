// Elliptic arcs and splines turned into chains of points, or of circular
// arcs and straight pieces, by halving the curve parameter range until each
// piece is good enough.
#pragma once

#include <cstdint>
#include <vector>

#include "coords.h"
#include "genarc.h"
#include "splineintersect.h"

// Points of a polyline within tol of the arc, from its beginning or its end;
// the start point itself is not appended, the far end is appended last.
// Returns the number of points appended; when the list cannot grow the
// count so far, with *cutShort set when given.
int32_t ArcChordPoints(const ArcElemGeom* arc, bool fromBeg, double tol, std::vector<Coord>* out,
                       bool* cutShort = nullptr);

// The ends of pieces each within tol of one tangent-matching circular arc
// or straight piece.
int32_t ArcFitPoints(const ArcElemGeom* arc, bool fromBeg, double tol, std::vector<Coord>* out,
                     bool* cutShort = nullptr);

// True when the piece of the arc from p to q is close enough to one arc
// (centre out, isArc 1) or to a straight piece (isArc 0), judged against
// CurveFitTolerance.
bool ArcFitTest(const ArcElemGeom* arc, const Coord* p, const Coord* q, Coord* centre,
                uint8_t* isArc);

// The same for the spline span from parameter a (point p) to b (point q).
bool SplineFitTest(const SplineData* spline, double a, double b, const Coord* p, const Coord* q,
                   Coord* centre, uint8_t* isArc);

// Parameters of the ends of the fitted pieces of a spline, walking from its
// beginning or its end; pieces also end at inflections, corners and, for a
// closed spline, at its middle.
int32_t SplineFitParams(const SplineData* spline, bool closed, bool fromBeg, double tol,
                        std::vector<double>* out, bool* cutShort = nullptr);

// Up to two inflection parameters of segment segNo (offset by segNo - 1),
// ascending, with a found flag each.
void SplineInflections(const SplineData* spline, int32_t segNo, bool* found1, bool* found2,
                       double* t1, double* t2);
