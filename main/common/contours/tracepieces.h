// Boundary pieces as the contour tracer sees them: their parameters, their
// crossings with each other and their directions at a point. Elliptic and
// spline pieces keep their curve in the source element, which the element
// layer hands over through a PieceSource.
#pragma once

#include <cstdint>
#include <vector>

#include "boundary.h"
#include "genarc.h"
#include "splineintersect.h"

// Where the tracer reads the geometry that a piece does not hold itself.
// Members may be null: such pieces then have no curve (no crossings, no
// start) and zone tracing skips no wall.
struct PieceSource {
    // The ellipse of an elliptic piece (its arc or circle element's
    // geometry); reflected when the piece runs clockwise from begC to endC.
    bool (*ellipseOf)(const BoundaryPiece* piece, ArcElemGeom* arc);
    // The Bezier data of a spline piece's spline and whether it is closed.
    bool (*splineOf)(const BoundaryPiece* piece, SplineData* spline, bool* closed);
    // p lies inside the outline polygon of the wall the piece comes from.
    bool (*insideWallOutline)(const BoundaryPiece* piece, const Coord* p);
};

const PieceSource& CurrentPieceSource();
// Installs source (copied); null clears it.
void SetPieceSource(const PieceSource* source);

// A piece with the curve it runs on.
struct PieceGeom {
    const BoundaryPiece* piece;
    ArcElemGeom arc;      // arcs: counter-clockwise record of the piece's range
    bool clockwise;       // arcs: runs clockwise from begC to endC
    SplineData spline;
    bool closed;          // the spline is closed
    bool closing;         // the piece is the closing segment of a closed spline
    double splineLength;  // number of spline points - 1
    double extent;        // parameter length of the piece
};

// False when the piece's curve cannot be had (unknown kind, no source).
bool ResolvePiece(const BoundaryPiece* piece, PieceGeom* g);

// Parameter length: |sweep| above 0.0001, else the chord; 1 for a
// closing segment.
double PieceExtent(const BoundaryPiece* piece);

// A crossing of pieces a and b: the point, its parameter on each.
struct PieceCrossing {
    Coord point;
    double paramA;
    double paramB;
};
static_assert(sizeof(PieceCrossing) == 32);

// Parameter of x on a straight, circular or elliptic piece; splines are
// measured by their own routines (0 and a debug message here).
double CalcParameter(const PieceGeom* g, const Coord* x);

// Crossings of a and b appended to out, forward giving the travel sense on
// a (a collinear overlap of segments gives the far end of the overlap).
// Returns the number appended.
int32_t PieceIntersections(const BoundaryPiece* a, const BoundaryPiece* b,
                           std::vector<PieceCrossing>* out, bool forward);

// Unit direction of leaving x (at parameter t) along the piece toward its
// end (or beginning), probed a little way along it so that pieces with a
// common tangent are told apart by their bending.
Coord PieceProbe(const PieceGeom* g, const Coord* x, double t, bool towardEnd);

// Unit tangents of the piece at x toward its end, arriving and leaving
// (they differ only at a spline's corners; zero off a spline's ends).
void PieceDirections(const PieceGeom* g, const Coord* x, double t, Coord* dirIn, Coord* dirOut);

// Foot of p on the piece: signed distance (negative when p lies on the
// right of the piece's direction) and parameter; false when p has no
// perpendicular foot inside the piece.
bool PieceFoot(const PieceGeom* g, const Coord* p, double* d, double* t, Coord* foot);
