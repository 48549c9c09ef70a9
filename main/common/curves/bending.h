// Elements bent around a circle (exactly, and approximated by a polygon of
// segments of a given central angle), circular profiles approximated the
// same way, and the meeting point of two inclined directions.
#pragma once

#include "space3d.h"

// Point (x, y) of a straight strip bent around a circle of radius R.
void COBendVert(double* outX, double* outY, double x, double y, double R);
// The same point on the polygon of segments of central angle step; k is the
// segment. With exact set the exact bend is given.
void COBendCoord(int* k, double* outX, double x, double y, double R, double step, double* outY, bool exact);
// Corner k of that polygon for a line at offset y.
void COBendInter(int k, double* outX, double y, double R, double step, double* outY);
// The line A·x + B·y = C through the bent images of two points.
void COBendLine(double* A, double* B, double x1, double y1, double x2, double y2, double R, double* C);
// Point of a circular profile (radius R, base height z0) approximated by
// segments of central angle step, moved along n; k is the segment.
void COTreeCoord(const Coord3D* n, int* k, double x, double y, double z, double step, double R, double z0,
                 double* outX, double* outY, double* outZ);
// Corner k of that approximation.
void COTreeInter(int k, const Coord3D* n, double x, double y, double z, double step, double R, double* outX,
                 double* outY, double* outZ);
void CORoofVert(bool flag, double* outX, double d1x, double d1y, double alpha1, double d2x, double d2y,
                double alpha2, double px, double py, double pz, double* outY, double* outZ);
