// 2D polygon operations on polygons whose contours may hold circular arcs:
// relation, union, intersection, difference, clean-up of one polygon,
// point position, area and the plane tests of 3D polygons.  Polygons come
// in through source callbacks and go out through sink callbacks; all work
// data lives in one module-wide state that PolyOpBegin and PolyOpEnd open
// and close (they nest).  The add-on API slots 157 to 166 and the
// callbacks carry the Windows calling convention.  Win32-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "array_interface.h"
#include "coords.h"

#define SW_POLY_CALL __attribute__((ms_abi))

// The operand record, also the record of every result polygon.
struct PolyOpRec {
    uint16_t flags;  // 0x0001: contours run the other way (outer clockwise)
    uint16_t userWord;
    int32_t userValue;
    int32_t first;
    int32_t last;
    BoxType box;  // of the outer contour; trusted
};
static_assert(sizeof(PolyOpRec) == 48 && offsetof(PolyOpRec, box) == 16);

// A vertex as the sources give it and the sinks receive it.
struct PolyVertexRec {
    uint16_t flags;  // 0x0001 starts a hole, 0x0002 ends a contour, 0x0010 arc edge follows
    uint16_t userWord;
    int32_t arcIndex;
    Coord pos;
    double invLength;  // -1.0: not computed yet
};
static_assert(sizeof(PolyVertexRec) == 32 && offsetof(PolyVertexRec, pos) == 8);

enum : uint16_t { kPolyHoleStart = 0x0001, kPolyContourEnd = 0x0002, kPolyInPlane = 0x0008, kPolyArcEdge = 0x0010,
                  kPolySubtracted = 0x0008 };

struct PolyArcRec {
    uint16_t flags;  // 0x0001: clockwise from its vertex to the next
    uint16_t word;
    int32_t value;
    Coord centre;
    double radius;
    double extra[2];
};
static_assert(sizeof(PolyArcRec) == 48 && offsetof(PolyArcRec, centre) == 8);

// A 3D vertex and polygon of the plane tests.
struct PolyVertex3D {
    PolyVertexRec v;
    double z;
};
struct PolyOpRec3D {
    PolyOpRec rec;
    double zMin, zMax;
};
static_assert(sizeof(PolyVertex3D) == 40 && sizeof(PolyOpRec3D) == 64);

typedef const PolyVertexRec*(SW_POLY_CALL* PolyVertexSource)(int32_t index);
typedef const PolyArcRec*(SW_POLY_CALL* PolyArcSource)(int32_t index);
typedef int16_t(SW_POLY_CALL* PolyVertexSink)(const PolyVertexRec* vertex, const PolyArcRec* arc, int32_t* slot);
typedef int16_t(SW_POLY_CALL* PolyPolygonSink)(const PolyOpRec* polygon);
typedef void(SW_POLY_CALL* PolyPieceSink)(const Coord* begin, const Coord* end);

struct PolyOpParams {
    double eps;
    double minEdgeLen;
    double fineInvLen;
    double fineEps;
    bool operandLoaded;
    bool reuseOperand;
    bool dropCollinear;
};

// Relation codes.
constexpr int16_t kPolyRelUnknown = -1, kPolyRelCross = 0, kPolyRelBInA = 1, kPolyRelAInB = 2, kPolyRelSame = 3,
                  kPolyRelApart = 4, kPolyRelTouch = 5, kPolyRelAdjacent = 6;
// Results beside 0 and the sinks' own values.
constexpr int16_t kPolyEmpty = 1, kPolyFirstDegenerate = 2, kPolySecondDegenerate = 3, kPolySelfCrossing = 4,
                  kPolyMemFull = -108, kPolyNoBracket = -1111;

// The parameters of the open level (defaults while none is open).
PolyOpParams* PolyOpParamsPtr();

void SW_POLY_CALL PolyOpSetParams(double eps, double minEdgeLen, double fineEps, double fineInvLen);
int16_t SW_POLY_CALL PolyOpBegin();
void SW_POLY_CALL PolyOpEnd();
int16_t SW_POLY_CALL PolySingleOp(const PolyOpRec* polygon, PolyVertexSource vertices, PolyVertexSink vertexSink,
                                  PolyPolygonSink polygonSink);
int16_t SW_POLY_CALL PolyRelation(const PolyOpRec* a, PolyVertexSource verticesA, PolyArcSource arcsA,
                                  const PolyOpRec* b, PolyVertexSource verticesB, PolyArcSource arcsB,
                                  int16_t* relation);
int16_t SW_POLY_CALL PolyUnion(const PolyOpRec* a, PolyVertexSource verticesA, PolyArcSource arcsA,
                               const PolyOpRec* b, PolyVertexSource verticesB, PolyArcSource arcsB,
                               PolyVertexSink vertexSink, PolyPolygonSink polygonSink, int16_t* relation);
int16_t SW_POLY_CALL PolyIntersect(const PolyOpRec* a, PolyVertexSource verticesA, PolyArcSource arcsA,
                                   const PolyOpRec* b, PolyVertexSource verticesB, PolyArcSource arcsB,
                                   PolyVertexSink vertexSink, PolyPolygonSink polygonSink, int16_t* relation);
int16_t SW_POLY_CALL PolyDifference(const PolyOpRec* a, PolyVertexSource verticesA, PolyArcSource arcsA,
                                    const PolyOpRec* b, PolyVertexSource verticesB, PolyArcSource arcsB,
                                    PolyVertexSink vertexSink, PolyPolygonSink polygonSink, int16_t* relation);
int16_t SW_POLY_CALL PolyPointPosition(const PolyOpRec* polygon, PolyVertexSource vertices, Coord point,
                                       bool outerOnly);
double SW_POLY_CALL PolyArea(const PolyOpRec* polygon, PolyVertexSource vertices, double* holeSum);

// 3D polygons: 1 above, 2 below, 3 on the plane, 4 on both sides.
typedef const PolyVertex3D* (*PolyVertex3DSource)(int32_t index);
int16_t PolyPlaneSide(const PolyOpRec3D* polygon, PolyVertex3DSource vertices, double a, double b, double c,
                      double d);
// Cuts by the plane a x + b y + c z = d into the parts above and below
// (variable arrays of PolyVertex3D); 0 or -108, out code as PolyPlaneSide.
int16_t PolyCutByPlane(const PolyOpRec3D* polygon, PolyVertex3DSource vertices, double a, double b, double c,
                       double d, PolyOpRec3D* above, DynArray* aboveVertices, PolyOpRec3D* below,
                       DynArray* belowVertices, int16_t* code);
