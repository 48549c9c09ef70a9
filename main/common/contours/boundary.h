// Boundary pieces: the edges that may bound an area the user picks, as
// one flat array for the contour tracer (straight segments and arcs of
// element polygons; the gatherers over the element tables add the rest).
#pragma once

#include <cstddef>
#include <cstdint>

#include "coords.h"
#include "memhandles.h"
#include "polytypes.h"

enum : uint8_t {
    kPieceSegment = 0,
    kPieceArc = 1,         // circular arc by its end points and sweep
    kPieceEllipseArc = 2,  // elliptic arc of an arc or circle element
    kPieceSpline = 3,
};

struct BoundaryPiece {
    int32_t elemIndex;  // 1-based index of the source element
    int32_t part;       // polygon edge, beam side, circle half, spline part ...
    uint8_t elemType;   // element type code of the source
    uint8_t pieceKind;
    uint8_t spare[6];
    double sweep;       // arc: signed sweep (positive counterclockwise)
    double radiusOrLength;
    Coord begC;
    Coord endC;
    Coord centre;
    BoxType box;
};
static_assert(sizeof(BoundaryPiece) == 112 && offsetof(BoundaryPiece, elemType) == 8 &&
              offsetof(BoundaryPiece, pieceKind) == 9 && offsetof(BoundaryPiece, sweep) == 16 &&
              offsetof(BoundaryPiece, radiusOrLength) == 24 && offsetof(BoundaryPiece, begC) == 32 &&
              offsetof(BoundaryPiece, endC) == 48 && offsetof(BoundaryPiece, centre) == 64 &&
              offsetof(BoundaryPiece, box) == 80);

inline constexpr int32_t kPieceGrowth = 100;

// The process-wide piece array and its count.
extern Handle BoundaryPieces;
extern int32_t BoundaryPieceCount;

// Empties the array (a new handle of size 0); false when none can be had.
bool StartBoundaryPieces();
void DisposeBoundaryPieces();
const BoundaryPiece* BoundaryPieceAt(int32_t i);

// Appends the piece unless its ends coincide; false when the array cannot grow.
bool AddPiece(const BoundaryPiece& piece);
// Centre, radius and box of an arc piece (box of a segment), then AddPiece.
bool FinishPiece(BoundaryPiece piece);
// The edge from vertex j to j + 1 of the element's polygon memo.
bool AddPolyEdgePiece(const PolyDesc* poly, int32_t elemIndex, uint8_t elemType, int32_t j);
// One piece per edge of every contour of the element's polygon.
bool AddPolyEdgePieces(const PolyDesc* poly, int32_t elemIndex, uint8_t elemType);
