// Polygon status bits of an edge run, contour orientation and nesting, and
// storing an edge run as polygons with holes; a 2D twin for cross-section
// contours.  Records are read through getters handed in by the caller, so
// that the same code works on the first set, the second set and the work
// set.  An edge run holds signed edge numbers (0 ends a contour).
#pragma once

#include <cstdint>

#include "bodyops.h"

typedef void (*EdgeGetter)(EDGE** out, int32_t i);
typedef void (*VertGetter)(VERT** out, int32_t i);
typedef void (*VectGetter)(VECT** out, int32_t i);
// Stores one polygon (contours separated by 0) of the body being built.
typedef int32_t (*PgonStoreProc)(void* a, void* b, int32_t passIndex, int32_t vectIndex, int32_t count,
                                 const int32_t* entries, uint32_t status, BodyBuildRec* body);

// Status bits of a polygon.
enum : uint32_t { kPgonEdgeStatus2 = 0x02, kPgonConcave = 0x10, kPgonHoles = 0x20, kPgonHoleHint = 0x40,
                  kPgonCarried = 0x37183, kPgonMarker = 0x20000 };

uint32_t CalcPgonStatus(int32_t n, const int32_t* run, int32_t edgeBase, int32_t vertBase, EdgeGetter getEdge,
                        VertGetter getVert);
uint32_t CalcQuadStatus(int32_t firstVert);
void GetPgonDirCoeffs(int32_t vectBase, int32_t vectIndex, double* c1, double* s1, double* c2, double* s2,
                      VectGetter getVect);
int16_t IsContourClockwise(int32_t n, const int32_t* contour, int32_t vectBase, int32_t vectIndex, int32_t edgeBase,
                           int32_t vertBase, EdgeGetter getEdge, VertGetter getVert, VectGetter getVect);
bool IsContourInside(int32_t nA, const int32_t* contourA, int32_t nB, const int32_t* contourB, int32_t vectIndex,
                     int32_t edgeBase, int32_t vertBase, EdgeGetter getEdge, VertGetter getVert, VectGetter getVect);
int32_t StorePgonWithHoles(void* a, void* b, int32_t passIndex, int32_t vectIndex, int32_t n, const int32_t* run,
                           uint32_t status, BodyBuildRec* body, bool split, bool marker, PgonStoreProc store,
                           int32_t edgeAdjust, int32_t vertAdjust, int32_t vectAdjust, EdgeGetter getEdge,
                           VertGetter getVert, VectGetter getVect);
// 2D contours: run entries 1 .. n index points 1 .. (two doubles each).
int32_t Group2DContours(int16_t mode, int32_t n, const int32_t* run, const double* points, int32_t* polygonCount,
                        int32_t* polygonEnds, int32_t* contourCount, int32_t* contourEnds, int32_t* pointCount,
                        double* outPoints);
bool Is2DContourInside(int32_t nA, const int32_t* runA, int32_t nB, const int32_t* runB, const double* points);

// --- Orientation tests ----------------------------------------------------
int16_t SameVert(int32_t a, int32_t b, VertGetter getVert);
int16_t CornerSide(int32_t vectIndex, int32_t b, int32_t c, int32_t d, VertGetter getVert, VectGetter getVect);
int16_t CheckPgonOrientation(int32_t vectBase, int32_t vectIndex, int32_t vertBase, int32_t edgeBase, int32_t n,
                             const int32_t* run, bool checkHoles, bool strict, EdgeGetter getEdge,
                             VertGetter getVert, VectGetter getVect);
