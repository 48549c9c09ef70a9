// Points, angles, sweep fractions and tangents of arc and circle elements.
#pragma once

#include "genarc.h"

// The angle of p about the centre, in circle space for an elliptic arc.
double ArcAngleOfPoint(const ArcElemGeom* arc, const Coord* p);
// The signed turn from begAng to endAng in the arc's sense (a full turn for
// a full arc): negative for a reflected (clockwise) arc.
double ArcSweep(const ArcElemGeom* arc);
// 0 at begC, 1 at endC, else the share of the sweep from begAng to p, in
// the arc's sense.
double ArcFractionOfPoint(const ArcElemGeom* arc, const Coord* p);
void ArcPointAtAngle(const ArcElemGeom* arc, Coord* out, double a);
void ArcPointAtFraction(const ArcElemGeom* arc, Coord* out, double t);
void UpdateArcEndPoints(ArcElemGeom* arc);
// Unit tangent at a point of the arc, towards increasing angle.
void ArcTangentAt(const ArcElemGeom* arc, const Coord* p, Coord* dir);
