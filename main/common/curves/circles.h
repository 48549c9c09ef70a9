// Circles and arcs constructed on coordinates. An arc between two points is
// given by its view angle: positive counter-clockwise from the first point
// to the second, negative clockwise. Where a construction has several
// solutions the hint point (usually the cursor) selects one.
#pragma once

#include "genarc.h"

bool ArcGetOrigo(const Coord* begC, const Coord* endC, double a, Coord* centre);
double ArcSweepAngle(const Coord* centre, const Coord* beg, const Coord* mid, const Coord* end);
void OffsetArcChord(Sector* s, double a, double d);

// These store the success flag in *ok and also return it.
bool Circle3Points(Coord* centre, uint8_t* ok, Coord p1, Coord p2, Coord p3);
bool Circle2PointsLine(Coord* centre, uint8_t* ok, Coord p1, Coord p2, Sector line, Coord hint);
bool Circle1Point2Lines(Coord* centre, uint8_t* ok, Coord p, Sector line1, Sector line2, Coord hint);
bool Circle3Lines(Coord* centre, uint8_t* ok, Sector line1, Sector line2, Sector line3, Coord hint);
// Any of ok, centre, tangent and ccw may be null.
bool TangentArcCentre(uint8_t* ok, Coord* centre, Coord p1, Coord p2, Coord p3, Coord* tangent,
                      uint8_t* ccw);

GenArc* SetGenArc(GenArc* arc, Coord begC, Coord endC, double a);
GenArc GenArcFromPoints(Coord begC, Coord endC, double a);
void GenArcToCircleCoord(const GenArc* arc, Coord* p);
bool ValidGenArcPointEps(const GenArc* arc, const Coord* p, double e);
bool ValidGenArcPoint(const GenArc* arc, const Coord* p);
double GenArcRelAngle(const GenArc* arc, double f);
int16_t XGenArcSector(const GenArc* arc, const Sector* s, Coord result[2]);
int16_t XGenArcSectorEps(const GenArc* arc, const Sector* s, Coord result[2], double e);
int16_t XGenArcs(const GenArc* a1, const GenArc* a2, Coord result[2]);
int16_t XGenArcsEps(const GenArc* a1, const GenArc* a2, Coord result[2], double e);
