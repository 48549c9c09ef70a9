// Space coordinates, segments, boxes, vectors and planes, and the
// intersections of lines, segments, spheres and planes, including plan
// figures lifted onto an inclined plane. Stateless and allocation-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "coords.h"
#include "genarc.h"

struct Coord3D {
    double x;
    double y;
    double z;
};

struct Sector3D {
    Coord3D c1;
    Coord3D c2;
};

struct Coord3DTriple {
    Coord3D p1;
    Coord3D p2;
    Coord3D p3;
};

// Begins with the fields of a BoxType, so its plan part can be used as one.
struct Box3D {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
    double zMin;
    double zMax;
};

// Points with a·x + b·y + c·z + d = 0. Distances assume a unit normal.
struct Plane3D {
    double a;
    double b;
    double c;
    double d;
};

struct Sphere {
    Coord3D origC;
    double radius;
};

static_assert(sizeof(Coord3D) == 24 && offsetof(Coord3D, z) == 16);
static_assert(sizeof(Sector3D) == 48 && offsetof(Sector3D, c2) == 24);
static_assert(sizeof(Coord3DTriple) == 72 && offsetof(Coord3DTriple, p3) == 48);
static_assert(sizeof(Box3D) == 48 && offsetof(Box3D, xMax) == offsetof(BoxType, xMax) &&
              offsetof(Box3D, yMax) == offsetof(BoxType, yMax) && offsetof(Box3D, zMin) == 32 &&
              offsetof(Box3D, zMax) == 40);
static_assert(sizeof(Plane3D) == 32 && offsetof(Plane3D, d) == 24);
static_assert(sizeof(Sphere) == 32 && offsetof(Sphere, radius) == 24);

// Construction, boxes and comparison
Coord3D SetCoord3D(double x, double y, double z);
Coord3D SetCoord3DFrom2D(const Coord* c, double z);
Sector3D SetSector3D(Coord3D c1, Coord3D c2);
Coord3DTriple SetCoord3DTriple(Coord3D p1, Coord3D p2, Coord3D p3);
void InitBoundBox3D(Box3D* box);
// The argument order (all minima, then all maxima) differs from the field order.
void SetBox3D(Box3D* box, double xMin, double yMin, double zMin, double xMax, double yMax, double zMax);
bool IsEmptyBox3D(const Box3D* box);
void InsetBox3D(Box3D* box, double dx, double dy, double dz);
bool SectBox3D(const Box3D* a, const Box3D* b, Box3D* dst);
bool EqualCoordPtr3D(const Coord3D* p, const Coord3D* q);

// Vectors
Coord3D AddVector3D(double x1, double y1, double z1, double x2, double y2, double z2);
Coord3D SubVector3D(double x1, double y1, double z1, double x2, double y2, double z2);
Coord3D CoordsToVector3D(double x1, double y1, double z1, double x2, double y2, double z2);
Coord3D MulVector3D(double x, double y, double z, double f);
double LenVector3D(double x, double y, double z);
Coord3D UnitVector3D(double x, double y, double z);
double MulsVectors3D(double x1, double y1, double z1, double x2, double y2, double z2);
Coord3D MulvVectors3D(double x1, double y1, double z1, double x2, double y2, double z2);
double TripleProduct3D(const Coord3D* w, const Coord3D* u, const Coord3D* v);
double Dist3D(const Coord3D* p, const Coord3D* q);
double LenSector3D(Sector3D s);
Coord3D SphericalCoord3D(double r, double azimuth, double polar);
double VectorsAngle3D(double x1, double y1, double z1, double x2, double y2, double z2);
bool IsParallelVectors3D(Coord3D u, Coord3D v);
bool IsCollinear3D(const Coord3D* p, const Sector3D* s);
Coord3D NormalOf3Points(Coord3D p1, Coord3D p2, Coord3D p3);
Coord3D ProjCoordLine3D(Coord3D p, Coord3D l1, Coord3D l2);
Coord3D RotCoord3D(const Coord* centre, const Coord3D* p, double sinA, double cosA);
double SlopeHeight(Sector s, double alpha, Coord p);

// Planes
void SetPlaneByPointNormal(Plane3D* plane, const Coord3D* point, const Coord3D* normal);
void SetHorizPlane(Plane3D* plane, double z);
void PlaneOf3Points(Coord3D* normal, double* k, Coord3D q0, Coord3D q1, Coord3D q2);
Coord3D PlaneZAtXY(const Coord* p, const Plane3D* plane);
Coord3D ProjCoordPlane3D(const Coord3D* p, const Plane3D* plane);
bool IsCoordOnPlane3D(const Coord3D* p, const Plane3D* plane);
bool XPlanes(Sector3D* out, Plane3D p1, Plane3D p2);

// Intersections; bit sets: 1 for result[0], 2 for result[1].
bool XLines3D(const Sector3D* s1, const Sector3D* s2, Coord3D* out);
bool XSectors3D(const Sector3D* s1, const Sector3D* s2, Coord3D* out);
bool XLineSphere(const Sphere* sphere, const Sector3D* line, Coord3D result[2]);
Coord3D XLinePlane3Points(uint8_t* found, Sector3D line, Coord3D q0, Coord3D q1, Coord3D q2);
int16_t XLineCircleOnPlane(const Circle* c, const Plane3D* plane, const Sector3D* line, Coord3D result[2]);
int16_t XSectorCircleOnPlane(const Circle* c, const Plane3D* plane, const Sector3D* s, Coord3D result[2]);
int16_t XCirclesOnPlanes(const Circle* c1, const Plane3D* p1, const Circle* c2, const Plane3D* p2,
                         Coord3D result[2]);
