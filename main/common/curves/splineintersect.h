// Where splines meet lines, circles, arcs and other splines, as curve
// parameters; perpendicular feet, equal chords and flat spans along them.
//
// A spline parameter is (segment number - 1) + t with t in [0, 1] in the
// segment; segment i (1-based) runs from point i - 1 to point i mod n. Results
// are appended to the caller's list, one parameter per entry; when the list
// cannot grow the search ends and the count reached is returned.
#pragma once

#include <cstdint>
#include <vector>

#include "bezier.h"
#include "coords.h"
#include "genarc.h"
#include "splineeval.h"

// The Bezier data of a spline: its points and their direction records.
struct SplineData {
    const Coord* points;
    const SplineDirRec* dirs;
    int32_t nPoints;
};

// One segment under search: the reference point (circle centre or point
// to measure from), the circle radius, the segment's coefficients, the
// result list and the segment number. Its function is
// dist(ref, P(t)) - radius.
struct SplineSegRec {
    Coord ref;
    double radius;
    CubicSeg seg;
    std::vector<double>* out;
    int32_t index;
};

// The box of the segment's curve over [t0, t1].
BoxType SpanBox(const SplineSegRec* rec, double t0, double t1);

// A parameter in [a, b] where the record's function is 0, given its values
// fa and fb at the ends (of opposite signs).
double RegulaFalsi(const SplineSegRec* rec, double a, double b, double fa, double fb);

// Crossings of the line of s with the spline; start < 1 searches all
// segments, else only segment start.
int32_t XLineSplineParams(const SplineData* spline, bool closed, int32_t start, const Sector* s,
                          std::vector<double>* out);

// The crossings of the line whose points lie in the sector's box (1e-6 slack).
int32_t XSectorSplineParams(const SplineData* spline, bool closed, const Sector* s,
                            std::vector<double>* out);

// Crossings with a circle, or with an ellipse of main semi-axis radius whose
// main axis has direction axisAng and whose other semi-axis is radius/ratio;
// sorted ascending.
int32_t XCircleSplineParams(const SplineData* spline, bool closed, int32_t start,
                            const Coord* centre, double radius, bool elliptic, double axisAng,
                            double ratio, std::vector<double>* out);

// Crossings with an arc element's circle or ellipse that lie on the arc.
int32_t XArcSplineParams(const SplineData* spline, bool closed, const ArcElemGeom* arc,
                         std::vector<double>* out);

// Crossings of two splines: parameters on spline 1 go to out1 (their count
// is the result), those on spline 2 to out2 when it is given.
int32_t XSplinesParams(const SplineData* spline1, bool closed1, const SplineData* spline2,
                       bool closed2, std::vector<double>* out1, std::vector<double>* out2);

// Parameters on segment segNo where the direction from the curve to p is
// perpendicular to the curve (perpendicular set) or along it (tangent
// points). The search splits spans whose middle lies viewLength / 2 or more
// off their chord; callers pass the model length of one pixel of the view.
int32_t SplineFootParams(const SplineData* spline, int32_t segNo, const Coord* p,
                         std::vector<double>* out, bool perpendicular, double viewLength);

// Points at equal chord length chord, one after the other from start along
// the curve (forward or backward).
int32_t SplineChordParams(const SplineData* spline, bool closed, bool forward, const Coord* start,
                          double chord, std::vector<double>* out);

// The ends of spans that lie within tol of their chords, segment by segment.
int32_t SplineFlatParams(const SplineData* spline, bool closed, bool forward, double tol,
                         std::vector<double>* out);
