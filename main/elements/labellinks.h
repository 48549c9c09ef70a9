// Label links, freeing the elements of removed layers, and table
// operations on polygon data (removing a contour, removing a sub-list
// entry, compacting a table).
#pragma once

#include <cstdint>

#include "elemkinds.h"
#include "memhandles.h"

void SetLabelLink(ElemTypeCode type, int32_t index, int32_t label);
void ClearLabelLink(ElemTypeCode type, int32_t index);
void DeleteLabelOfElem(int32_t label, bool erase);
// Frees for good the live elements on the marked layers 1..n-1 (marks has
// at least n bytes).
void FreeElemsOnLayers(int16_t n, const uint8_t* marks);

// The counts of a polygon as the memo routines hand them out.
struct PolyCounts {
    int32_t nCoords;
    int32_t nSubPolys;
    int32_t nArcs;
};
// A polygon arc: its begin and end vertex, then its angle.
struct PolyArcRec {
    int32_t begIndex;
    int32_t endIndex;
    double angle;
};
static_assert(sizeof(PolyArcRec) == 16);

// The part removed by the last contour or sub-list removal, for the
// selection code: its first index (contours: the first vertex; sub-lists:
// -(first + 1)) and -(number removed).
struct PolyCutRecord {
    int32_t first;
    int32_t shift;
};
extern PolyCutRecord lastPolyCut;

// Removes contour c (1-based) of a polygon: its coordinates (16 bytes each,
// 1-based), its per-vertex values when given, the arcs inside it; later
// arcs and contour ends move down. False (nothing changed) when c or the
// handles do not fit the counts.
bool DeletePolyContour(PolyCounts* counts, int32_t c, Handle coords, Handle ends, Handle perVertex,
                       Handle arcs, int32_t* firstOut, int32_t* countOut, bool beep);

// Header of an indexed list of 32-byte records.
struct SubListCounts {
    int32_t records;   // records in the record handle
    int32_t entries;   // entries of the end-index table
};
// Removes entry a (0-based) of an indexed list: ends[a] is one past its last
// record, its first is ends[a-1] (0 for a = 0). False when a does not fit.
bool DeletePolySubList(SubListCounts* counts, int32_t a, Handle records, Handle ends, int32_t* firstOut,
                       int32_t* countOut);

// Removes the records whose 32-bit key at keyOffset is 0 or less, keeping
// the order; map (one int32 per old record, 1-based new index or 0 for a
// dropped one) when given.
void CompactTable(Handle table, int32_t* count, int32_t recordSize, int32_t keyOffset, int32_t* map);
