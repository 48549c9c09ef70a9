// Triangulation of polygons with holes by a left-to-right sweep, or a check
// that a polygon can be filled at all.  Polygons come as contours of 2D
// points, as a body polygon's edge list projected onto its plane, or point
// by point.  The output list holds minus its entry count, then entries -k
// and k point ids, each a convex polygon read as a fan of triangles.
#pragma once

#include <cstdint>

#include "array_interface.h"
#include "coords.h"
#include "enginehost.h"
#include "polystatus.h"

constexpr int16_t kTriComplete = 16, kTriConvex = 0, kTriTooFew = 64;

// The sweep's state for one polygon.
struct TriPoint {
    int32_t state;  // -99 removed; 0 vertical edge to next; +1 to larger x; -1 to smaller x
    int32_t prev;
    int32_t next;
    int32_t id;
    double x, y;
};
static_assert(sizeof(TriPoint) == 32);

// Makes the pools for n points and an empty output list; -1111 on failure.
int16_t TriPrepare(int32_t n);
void TriRelease();
bool TriIrregular();
// The output list (first value minus the entry count).
DynArray* TriOutput();

int16_t TriangulateContours(int16_t mode, int32_t n, double size);
int16_t OrientContours(int32_t contours, int32_t* ends, Coord* points);
void LinkContours(int32_t contours, const int32_t* ends, int32_t n, const Coord* points, double* size,
                  int32_t* ringPoints);
int16_t CheckPolygonContours(int32_t contours, int32_t* ends, int32_t n, Coord* points);
int32_t CountTriangles();
// Triangles as three points each (48 bytes).
void ExpandTriangles(double* triangles, const Coord* points, int32_t count);
// Environment block slot 163: the triangles of a polygon given as contours
// (ends[0] = 0, points numbered from 1); the count, or -1111.  The block is
// allocated through the memory manager and handed to the caller.
int32_t SW_ENGINE_CALL BWEnv_MakePolygon(int32_t contours, const int32_t* ends, int32_t n, const Coord* points,
                                         double** triangles);

int16_t TriangulatePgonEdges(int32_t firstPedg, int32_t lastPedg, int32_t firstEdge, int32_t firstVert,
                             int32_t firstVect, int32_t vectIndex, PedgAccessor pedgs, EdgeGetter edges,
                             VertGetter verts, VectGetter vects);
// The output list of a body polygon as a handle (null when it cannot be made).
Handle TriangulateBodyPgon(int32_t body, int32_t pgon, bool firstSet, bool force);

// Point by point.
int16_t TriBegin();
void TriReset();
void TriAddPoint(int32_t id, double x, double y);
void TriEndContour();
typedef void (*TriCallback)(int32_t a, int32_t b, int32_t c);
int16_t TriFinish(TriCallback callback);
