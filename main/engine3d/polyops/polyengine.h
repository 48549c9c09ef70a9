// The engine behind the polygon operations: the work state, loading the
// operands, intersecting their boundaries, classifying the pieces, linking
// the kept pieces into result contours and handing them to the sinks.
#pragma once

#include <cstdint>

#include "array_interface.h"
#include "polyops.h"

// Operation codes.
enum : int16_t { kPolyOpSingle = 1, kPolyOpRelation = 2, kPolyOpUnion = 4, kPolyOpIntersect = 8,
                 kPolyOpDifference = 16, kPolyOpClip = 32, kPolyOpDecompose = 64 };

// Contour flags.
enum : uint16_t {
    kPcMeets = 0x0001, kPcOutside = 0x0002, kPcInside = 0x0004, kPcExcluded = 0x0008, kPcOuterA = 0x0010,
    kPcHoleA = 0x0020, kPcOuterB = 0x0040, kPcHoleB = 0x0080, kPcClassified = 0x0100, kPcOutputOuter = 0x0200,
    kPcOutputHole = 0x0400,
};

// Vertex roles.
enum : uint16_t {
    kPvInside = 0x0001, kPvOutside = 0x0002, kPvOnBoundary = 0x0004, kPvSelfCross = 0x0008, kPvEntering = 0x0010,
    kPvCrossing = 0x0020, kPvOfA = 0x0100, kPvOfB = 0x0200, kPvOuter = 0x0400, kPvSkipped = 0x8000,
};

struct PolyContour {
    uint16_t flags;
    uint16_t word;
    int32_t value;
    int32_t first, last;
    double xMin, xMax, yMin, yMax;
};
static_assert(sizeof(PolyContour) == 48);

struct PolyVertex {
    PolyVertexRec v;
    uint16_t role;
    uint16_t spare[3];
    int32_t id;
    int32_t next;
};
static_assert(sizeof(PolyVertex) == 48 && offsetof(PolyVertex, role) == 32);

struct PolyLink {
    int32_t id;
    int32_t next;
    int32_t source;
    uint16_t flags;
    int16_t uses;
};

struct PolyOpState {
    int16_t code;
    int16_t relation;
    DynArray contours;
    DynArray vertices;
    DynArray arcs;
    PolyLink* links;
    int32_t linkCapacity;
    int32_t linkCount;
    int32_t keptContours;
    bool keptFine;
    PolyOpParams params;
};

PolyOpState& PolyState();
int32_t PolyDepth();

PolyVertex* PV(int32_t i);
PolyContour* PC(int32_t i);
PolyArcRec* PA(int32_t i);
int32_t PolyVertexCount();
int32_t PolyContourCount();

// --- Loading ----------------------------------------------------------------
int16_t PolyLoadOperand(const PolyOpRec* op, PolyVertexSource vertices, PolyArcSource arcs, uint16_t role,
                        bool reverse, int32_t* firstContour, int32_t* lastContour);
int16_t PolyLoadOperands(const PolyOpRec* a, PolyVertexSource va, PolyArcSource aa, bool reverseA,
                         const PolyOpRec* b, PolyVertexSource vb, PolyArcSource ab, bool reverseB, int32_t* aFirst,
                         int32_t* aLast, int32_t* bFirst, int32_t* bLast);
void PolyResetArrays(bool keep);
double PolyInvLength(const Coord& a, const Coord& b);
void PolyContourBox(int32_t contour);
void PolyReverseContour(int32_t contour);
bool PolyContourIsCCW(int32_t first, int32_t last, bool byIndex);

// --- Intersection -----------------------------------------------------------
int16_t PolyXSegments(const Coord& p0, const Coord& p1, const Coord& q0, const Coord& q1, double invP, double invQ,
                      Coord* x);
int16_t PolyXSegArc(const Coord& p0, const Coord& p1, const Coord& q0, const Coord& q1, const PolyArcRec& arc,
                    Coord x[2]);
int16_t PolyXArcs(const Coord& p0, const Coord& p1, const PolyArcRec& arcP, const Coord& q0, const Coord& q1,
                  const PolyArcRec& arcQ, Coord x[2]);
int32_t PolyInsertPoint(int32_t start, int32_t end, int32_t id, int32_t other, const Coord& p0, const Coord& p1,
                        const Coord& x, int32_t* out);
int16_t PolyIntersectSets(int32_t bFirst, int32_t bLast, int32_t aFirst, int32_t aLast);
int16_t PolySelfIntersect(int32_t first, int32_t last);

// --- Classification and output ----------------------------------------------
int16_t PolyPointInSet(int32_t first, int32_t last, const Coord& p, bool byIndex);
int16_t PolyClassifySet(int32_t first, int32_t last, int32_t otherFirst, int32_t otherLast, uint16_t role);
int16_t PolyNewLinkTable();
void PolyFreeLinkTable();
int16_t PolySelectPieces(int32_t first, int32_t last, int32_t otherFirst, int32_t otherLast, int16_t mode,
                         uint16_t* classification, bool* commonPiece);
int16_t PolyRelationOf(uint16_t a, bool commonA, uint16_t b);
int16_t PolyBuildContours();
void PolyAssignRoles();
void PolyAssignRolesSingle();
int16_t PolyEmitResults(const PolyOpRec* header, PolyVertexSink vertexSink, PolyPolygonSink polygonSink,
                        int32_t* polygons);

// --- Arc geometry -------------------------------------------------------------
// Angle of p around c in [0, 2 pi).
double PolyAngle(const Coord& c, const Coord& p);
// Whether p (on the circle) lies on the arc from a to b.
bool PolyOnArc(const PolyArcRec& arc, const Coord& a, const Coord& b, const Coord& p, double eps);
