// Intersections of lines, sectors and circles. Results go to caller-owned
// storage; circle operations always write both points when they succeed.
#pragma once

#include "genarc.h"

bool XLinesEps(const Sector* s1, const Sector* s2, Coord* result, double e1, double e2);
bool XLines(const Sector* s1, const Sector* s2, Coord* result);
bool XSectorsEps(const Sector* s1, const Sector* s2, Coord* result, double e, double e2);
bool XSectors(const Sector* s1, const Sector* s2, Coord* result);
bool XLineCircleEps(const Circle* c, const Sector* s, Coord result[2], double e);
bool XLineCircle(const Circle* c, const Sector* s, Coord result[2]);
// Bit 1: result[0] on the sector; bit 2: result[1] on it (and not a tangent
// double point in XSectorCircle).
int16_t XSectorCircle(const Circle* c, const Sector* s, Coord result[2]);
int16_t XSectorCircleEps(const Circle* c, const Sector* s, Coord result[2], double e);
bool XCirclesEps(const Circle* c1, const Circle* c2, Coord result[2], double e);
bool XCircles(const Circle* c1, const Circle* c2, Coord result[2]);
void OffsetSector(Sector* s, double d);
