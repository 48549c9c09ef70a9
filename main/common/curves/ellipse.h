// Ellipse routines with angles in degrees, and real polynomial roots.
// An ellipse is its centre, semi-axis a along its own x direction, semi-axis
// b, the direction of its own x axis in degrees and, for an arc, its start
// parameter and span in degrees; the point at parameter t is
// (a cos t, b sin t) in the ellipse's frame.
#pragma once

#include <cstdint>

double DegSin(double deg);
double DegCos(double deg);
double DegAtan2(double y, double x);
double NormDeg360(double deg);
void DegRotate(double* x, double* y, double deg, double u, double v);
double Square(double x);

// Numbers of distinct real roots; roots closer than 8e-6 are merged.
int32_t QuadraticRealRoots(double roots[2], double a, double b, double c);
int32_t CubicRealRoots(double roots[3], double a, double b, double c, double d);
// 1000 when all coefficients vanish.
inline constexpr int32_t kAllRealRoots = 1000;
int32_t QuarticRealRoots(double roots[4], double a, double b, double c, double d, double e);

// The ellipse point whose distance from (px, py) is nearest to dist among
// the points of extreme distance (dist 0 gives the foot point), and its
// position on the arc (negative before the start).
void EllipsePointAtDistance(double* x, double* y, double cx, double cy, double a, double b,
                            double axisDeg, double start, double span, double px, double py,
                            double dist, double* arcPos);

// Intersections of a whole ellipse with a circle; each touching point once.
int32_t XEllipseCircleDeg(double x[4], double y[4], double cx, double cy, double a, double b,
                          double axisDeg, double start, double span, double ccx, double ccy,
                          double radius, double ellipseAngles[4], double circleAngles[4]);

// Intersections of two whole ellipses; the angles are each point's direction
// in the ellipse's own frame plus its axis direction.
int32_t XEllipsesDeg(double x[4], double y[4], double cx1, double cy1, double a1, double b1,
                     double axisDeg1, double cx2, double cy2, double a2, double b2,
                     double axisDeg2, double angles1[4], double angles2[4]);

// Centre form of x^2 + p xy + q y^2 + r x + s y + t = 0; false when the
// conic has no centre (its quadratic part is degenerate).
bool ConicCentreForm(double* cx, double* cy, double p, double q, double r, double s, double t,
                     double* axis1, double* axis2, double* axisDeg);

// The ellipse scaled by factor along the x axis about the origin, in centre
// form; the centre is read and written.
bool ScaleEllipseDeg(double* cx, double* cy, double a, double b, double axisDeg, double factor,
                     double* axis1, double* axis2, double* axisDeg1);

// The point of the arc [start, end] (fractions of a turn) nearest to a vertex
// on the main axis, and the radius of curvature there.
void ArcMinCurvatureRadius(double* radius, double* param, double a, double b, double start,
                           double end);
