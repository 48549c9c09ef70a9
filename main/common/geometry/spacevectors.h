// Vector arithmetic on space coordinates given by address, angles, tolerant
// comparison, plane line meeting points and arcs given by a bulge value.
// Several of these are handed to add-ons, so their argument lists are fixed.
// Tolerances: 0.00001 for zero lengths, equal points and angles, 1e-20 for
// squared lengths.
#pragma once

#include "space3d.h"

double COAtan2(double y, double x);
double COArcCos(double x);
void COSetVect(Coord3D* v, double x, double y, double z);
double COScalProd(const Coord3D* a, const Coord3D* b);
Coord3D* COVectProd(const Coord3D* a, const Coord3D* b, Coord3D* out);
// dst = src / |src|, returning |src|; a vector too short for that is copied and 0 returned.
double COUnitVect(const Coord3D* src, Coord3D* dst);
// Normalises in place; true (and unchanged) when the vector is too short.
bool COUnitComponents(double* x, double* y, double* z);
Coord3D* COSubVect(const Coord3D* a, const Coord3D* b, Coord3D* out);
void COMulVect(const Coord3D* v, Coord3D* out, double f);
Coord3D* COLinePt(const Coord3D* p, const Coord3D* dir, double t, Coord3D* out);
// Unit vector along a × b; true on failure. b may be rescaled towards the
// length of a (also when the call then fails).
bool COCalculateUnitPerpendicular(const Coord3D* a, Coord3D* b, Coord3D* out);
double COSpaceAngle(const Coord3D* a, const Coord3D* b);
bool COEqualPt(const Coord3D* a, const Coord3D* b);
double CODistPtLine(double x0, double y0, double x1, double y1, double x2, double y2);
bool COXLines(double* outX, double* outY, double x1, double y1, double x2, double y2, double x3, double y3,
              double x4, double y4);
bool COGetArcOrigo(double* outX, double* outY, double x1, double y1, double x2, double y2, double viewAngle);
// Bulge = tan of a quarter of the arc's central angle, positive counter-clockwise.
bool COBulge(const Coord3D* p1, const Coord3D* p2, double bulge, Coord3D* centre, double* radius,
             double* begAngle, double* endAngle);
