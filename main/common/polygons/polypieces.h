// Pieces of a polygon that fell apart, and the bookkeeping of where every
// old vertex went: destinations, per-piece vertex maps and vertex ids.
#pragma once

#include <cstdint>

#include "polygon.h"

// VertexDestinations: int32 count, then per old vertex a pair
// (destination: negated memo number of the piece, or 0; index in it).
struct VertexDestination {
    int32_t destination;
    int32_t index;
};

// Reads pair i (0-based) of VertexDestinations; null when out of range.
VertexDestination* VertexDestinationAt(int32_t i);
// The handle stored as entry i of PieceVertexMaps.
Handle PieceVertexMap(int32_t i);
// Frees PieceVertexMaps with every map in it.
void DisposePieceVertexMaps();

bool PolyMarkOuterContours(PolyDesc* desc, Handle coordsHandle, Handle pendsHandle,
                           Handle arcsHandle, Handle* copyCoords, Handle* copyPends,
                           Handle* copyArcs, Handle* flags);
// Consumes the copies and the flags; memoList holds pieceCount memo numbers.
bool PolySplitPieces(Handle* copyCoords, Handle* copyPends, const PolyDesc* descCopy,
                     Handle* copyArcs, Handle* flags, int32_t* pieceCount, Handle* memoList);
bool PolyUpdateVertexIds(PolyDesc* desc);
int16_t PolyMapBooleanResult(PolyDesc* desc, int32_t pieceCount, Handle memoList,
                             Handle* pieceMaps, Handle* destinations);
