// Intersections of arc elements (circular or elliptic) with segments,
// circles and each other, and of two curve items with optional limits.
//
// Bit-set results: bit 1 when the first point is valid, bit 2 when the
// second is. Counted results pack the kept points to the front.
#pragma once

#include <cstdint>

#include "coords.h"
#include "genarc.h"

int16_t XSectorArcElem(const ArcElemGeom* arc, const Sector* s, Coord result[2]);
int16_t XSectorArcElemEps(const ArcElemGeom* arc, const Sector* s, Coord result[2], double eps);
int16_t XCircleArcElem(const ArcElemGeom* arc, const Circle* c, Coord result[2], double eps);
int16_t XArcElems(const ArcElemGeom* arc1, const ArcElemGeom* arc2, Coord result[2]);
int16_t XArcElemsEps(const ArcElemGeom* arc1, const ArcElemGeom* arc2, Coord result[2],
                     double eps);

// The two points where the line of s meets the arc's whole ellipse.
bool XLineEllipse(const ArcElemGeom* arc, const Sector* s, Coord result[2]);
// Points where the arc's whole ellipse (a circular arc counts as one with
// equal semi-axes) meets the circle (origC, radius) of the second record.
int16_t XEllipseCircle(const ArcElemGeom* arc, const ArcElemGeom* circle, Coord result[4]);
// Points where the whole ellipses of two elliptic arcs meet.
int16_t XEllipses(const ArcElemGeom* arc1, const ArcElemGeom* arc2, Coord result[4]);
// The point of the arc's whole ellipse nearest to p.
void EllipseFootPoint(const ArcElemGeom* arc, const Coord* p, Coord* foot);

// p in the sector's box grown (or, strict, shrunk) by 0.0001.
bool CoordInSectorBox(const Sector* s, const Coord* p);
bool CoordInSectorBoxStrict(const Sector* s, const Coord* p);

// With a limit set, a point must lie on that item (in a sector's box, on
// an arc); returns the number of points kept.
int16_t XSectorsInRange(const Sector* s1, const Sector* s2, bool limit1, bool limit2,
                        Coord* result);
int16_t XSectorArcInRange(const ArcElemGeom* arc, const Sector* s, bool arcLimit,
                          bool sectorLimit, Coord result[2]);
int16_t XSectorEllipseInRange(const ArcElemGeom* arc, const Sector* s, bool arcLimit,
                              bool sectorLimit, Coord result[2]);
int16_t XArcsInRange(const ArcElemGeom* arc1, const ArcElemGeom* arc2, bool limit1, bool limit2,
                     Coord result[2]);
int16_t XEllipseArcInRange(const ArcElemGeom* arc1, const ArcElemGeom* arc2, bool limit1,
                           bool limit2, Coord result[4]);

// Intersection points of two curve items, each a segment or an arc.
int16_t XCurves(const Sector* s1, const ArcElemGeom* arc1, bool isArc1, const Sector* s2,
                const ArcElemGeom* arc2, bool isArc2, bool limit1, bool limit2, Coord result[4]);
