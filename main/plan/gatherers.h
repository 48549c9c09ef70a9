// The gatherers of boundary pieces over the element tables of the current
// database, and the contour tracer run over them (the polygon tools' pick
// of an area). Walls, beams, slabs, roofs, meshes and fills give their
// outline edges, the drawing elements their curves.
#pragma once

#include <cstdint>

#include "coords.h"

// The level at which the 3D window traces: walls, beams, slabs, roofs and
// meshes bound a contour there only when they span it.
extern double TraceLevel;

// True when a contour was traced around p; the chain of the trace stays
// in the tracer's chain (contourtrace.h) until the next trace.
bool TraceContour(Coord p);

// Gathers for the zone tool into a new piece array: walls (their outlines,
// or with wallMode their reference lines and reference edges) and the
// drawing elements, leaving out those excluded from zones. The zone tool
// then runs the tracer with the zone flag itself and disposes of the
// array. False when memory ran out.
bool CollectZonePieces(uint8_t wallMode);

// Each adds the pieces of its kind's elements to the piece array; false
// when the array cannot grow.
bool CollectWallPieces(uint8_t zoneMode, uint8_t wallMode);
bool CollectBeamPieces();
bool CollectSlabPieces();
bool CollectRoofPieces();
bool CollectMeshPieces();
bool CollectFillPieces();
bool CollectLinePieces(uint8_t zoneMode);
bool CollectArcPieces(uint8_t zoneMode);
bool CollectCirclePieces(uint8_t zoneMode);
bool CollectSplinePieces(uint8_t zoneMode);

// True when the current selection restricts the gathering to selected
// elements: something is selected, unless the only selected element is
// the one being edited.
bool SelectionLimitsTrace();

// Makes the tracer read the curves of elliptic and spline pieces, and the
// outlines of walls, from the element records of the current database.
void UseElemPieceSource();
