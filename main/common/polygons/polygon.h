// Polygons of elements in edit form: three handles (coordinates 1..nCoords
// with every contour closed by repeating its first point, contour ends
// 0..nSubPolys, arc records) plus the counts in the element's PolyDesc.
// Contour 1 is the outer boundary, the others are holes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "coords.h"
#include "memhandles.h"
#include "polytypes.h"

// Result codes of the polygon operations.
enum : int16_t {
    kPolyOk = 0,
    kPolyFailed = -1,       // out of memory or memo unreadable; edit abandoned
    kPolyRejected = -2,     // edit rejected; the polygon before it is restored
    kPolySplit = -3,        // more than one outer piece
    kPolyVanished = -4,     // nothing of the boundary left
    kPolyAsIs = -5,         // stored as it is, no regularisation result
    kPolyTooBig = -6,       // quick check refused: more than 40 coordinates
};
inline constexpr int16_t kPolyMemFull = -108;
inline constexpr int32_t kQuickPolyLimit = 40;

// Contour tables for the Boolean operations and the 3D engine.
struct ContourHeader {
    uint16_t flags;
    uint16_t flags2;
    int32_t zero;
    int32_t firstVertex;  // 0-based records in the vertex table
    int32_t lastVertex;
    BoxType box;          // outer contour, arc bulges included
};
static_assert(sizeof(ContourHeader) == 48 && offsetof(ContourHeader, firstVertex) == 8 &&
              offsetof(ContourHeader, lastVertex) == 12 && offsetof(ContourHeader, box) == 16);

enum : uint16_t {
    kContourHoleStart = 1,
    kContourEnd = 2,
    kContourArcEdge = 0x10,
};

struct ContourVertex {
    uint16_t flags;
    int32_t arcIndex;  // with kContourArcEdge
    double x;
    double y;
    double tail;       // always -1
};
static_assert(sizeof(ContourVertex) == 32 && offsetof(ContourVertex, arcIndex) == 4 &&
              offsetof(ContourVertex, x) == 8 && offsetof(ContourVertex, tail) == 24);

struct ContourArc {
    uint16_t flags;  // bit 0: clockwise
    Coord centre;
    double radius;
    double beginAngle;
    double endAngle;
};
static_assert(sizeof(ContourArc) == 48 && offsetof(ContourArc, centre) == 8 &&
              offsetof(ContourArc, radius) == 24 && offsetof(ContourArc, beginAngle) == 32 &&
              offsetof(ContourArc, endAngle) == 40);

// State of the one polygon edit that runs at a time (null: not in use).
extern Handle ContourAreas;        // double per contour 0..nSubPolys
extern Handle EdgeDirections;      // Coord per edge of the contour being offset
extern Handle OldToNewVertex;      // int32 0..old nCoords; entry 0 = old nCoords
extern Handle NewToOldVertex;      // int32 per new coordinate
extern Handle VertexDestinations;  // int32 count, then (destination, index) pairs
extern Handle PieceVertexMaps;     // Handle per piece
extern Handle OldVertexIds;
extern Handle OldRoofSides;

// The point tolerance of the 2D polygon operations (set by their callers).
extern double PolyOpTolerance;

double ContourArea(const Coord* coords, const PolyArc* arcs, int32_t first, int32_t last,
                   int32_t nArcs);
int16_t PolyMemoToContours(int32_t memo, ContourHeader* header, Handle vertexHandle,
                           Handle arcHandle);
// 0 outside, 1 inside, 2 on the boundary of the edges first .. last - 1.
int16_t ContourCoordPosition(int32_t first, int32_t last, int32_t nArcs, const Coord* coords,
                             const PolyArc* arcs, Coord point);
void PolyBoundBox(const PolyDesc* desc, const Coord* coords, const PolyArc* arcs, BoxType* box);
void PolyDropBadArcs(PolyDesc* desc, Handle arcs, const Coord* coords);
// Removes repeated points of the contour after coordinate contourBase
// (count coordinates, closing point included).
void ContourDropDupPoints(Coord* coords, int32_t contourBase, int32_t* count, PolyArc* arcs,
                          int32_t* nArcs);
void ArcAngleAfterMove(Coord centre, Coord begin, Coord end, double oldAngle, int32_t arcIndex,
                       double* angleOut);
int CyclicIndex(int i, int n);

// What a ray along dir that meets edge i (arc record arc, or -1) at hit
// adds to a crossing count of two per crossing: 2 inside the edge; at an
// end point (within eps) 2 when the rest of the edge lies left of the ray,
// else 0, so that vertices the ray only grazes are not crossings.
int32_t RayHitWeight(const Coord* coords, const PolyArc* arcs, int32_t i, int32_t arc,
                     const Coord& hit, const Coord& dir, double eps);

// Index of the arc record on the edge from vertex v to v + 1, or -1.
int32_t PolyEdgeArc(const PolyArc* arcs, int32_t nArcs, int32_t v);
// Box of the counterclockwise circular arc from begin to end about centre.
void PolyArcBoundBox(BoxType* box, const Coord* begin, const Coord* end, const Coord* centre);
