// Crossings of the boundary pieces that the contour tracer follows:
// straight pieces, circular arcs given by their ends and sweep, elliptic
// arcs of arc and circle elements, and splines. Counted results pack the
// crossing points to the front.
#pragma once

#include <cstdint>
#include <vector>

#include "coords.h"
#include "genarc.h"
#include "splineintersect.h"

// The arc record of a circular-arc piece: zeroed, the centre from its ends
// and signed sweep; withAngles also stores the angles of its ends.
ArcElemGeom CircularPieceArc(const Coord* begC, const Coord* endC, double sweep, bool withAngles);

// The arc record of an elliptic piece of an arc or circle element: the
// element's geometry with full cleared and the piece's ends.
ArcElemGeom EllipticPieceArc(const ArcElemGeom* elem, const Coord* begC, const Coord* endC);

int32_t StraightArcPieceCrossings(const Sector* s, const ArcElemGeom* arc, Coord out[2]);
// Two circular arcs; arcs of one circle meet at the ends of their overlap.
int32_t ArcPiecesCrossings(const ArcElemGeom* arc1, const ArcElemGeom* arc2, Coord out[2]);
int32_t EllipseStraightPieceCrossings(const ArcElemGeom* ellipse, const Sector* s, Coord out[2]);
// An elliptic arc and a circular or elliptic one; arcs of one ellipse meet
// at the ends of their overlap.
int32_t EllipseArcPiecesCrossings(const ArcElemGeom* ellipse, const ArcElemGeom* other,
                                  Coord out[4]);

// Of the parameters found on a spline (searched whole, as closed when it
// is), those that belong to one of its pieces: for a closed spline of n
// points the curve piece keeps parameters up to n - 1 and the closing piece
// those from n - 1 on. Appends them with their points; returns the count.
int32_t KeepSplinePieceParams(const SplineData* spline, bool closed, bool closingPiece,
                              const std::vector<double>& found, std::vector<double>* params,
                              std::vector<Coord>* points);

// The curve piece and the closing piece of one closed spline meet at the
// spline's ends only: at parameters 0 and n - 1 on the curve, n and n - 1
// on the closing piece.
int32_t SameSplinePiecesCrossings(const SplineData* spline, std::vector<double>* curveParams,
                                  std::vector<double>* closingParams, std::vector<Coord>* points);
