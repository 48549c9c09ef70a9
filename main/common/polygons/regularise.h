// Regularisation of a polygon in edit form: edges split where they cross,
// classified as boundary or interior, coincident edges settled, boundary
// edges traced into new contours, and the result tested for being one piece.
#pragma once

#include <cstdint>
#include <vector>

#include "polygon.h"

// One coordinate after crossing insertion.
struct PolyWorkRec {
    int32_t origin;  // input index, or the start of the input edge a crossing splits
    double key;      // position of a crossing on its edge (distance or signed angle)
    uint8_t keep;    // the edge leaving this coordinate is boundary and is traced
    Coord point;
};

// Replaces the three handles and the counts in desc in place. Returns 0,
// -1, -3, -4 or -6 (see polygon.h). checkOnly stops after the boundary
// test; trackIds keeps OldToNewVertex up to date, makes NewToOldVertex and
// tests for one piece.
int16_t PolyRegularize(PolyDesc* desc, Handle* coordsHandle, Handle* pendsHandle,
                       Handle* arcsHandle, bool checkOnly, bool trackIds);

// The steps, in calling order.
bool PolyInsertCrossings(PolyDesc* desc, Handle* coordsHandle, std::vector<PolyWorkRec>* work,
                         Handle* pendsHandle, Handle* arcsHandle, bool trackIds);
bool PolyMarkBoundaryEdges(const PolyDesc* desc, const Coord* coords,
                           std::vector<PolyWorkRec>* work, const int32_t* pends,
                           const PolyArc* arcs, double d);
bool EdgeIsBoundary(const PolyDesc* desc, int32_t i, const Coord* coords, const int32_t* pends,
                    const PolyArc* arcs, bool counterclockwise, double d);
void PolyResolveOverlaps(const PolyDesc* desc, const Coord* coords,
                         std::vector<PolyWorkRec>* work, const int32_t* pends,
                         const PolyArc* arcs);
int16_t PolyMapKeptVertices(const PolyDesc* desc, const std::vector<PolyWorkRec>& work,
                            const int32_t* pends, std::vector<int32_t>* map);
bool PolyTraceContours(PolyDesc* desc, Handle* coordsHandle, std::vector<PolyWorkRec>* work,
                       Handle* pendsHandle, Handle* arcsHandle, std::vector<int32_t>* map,
                       bool trackIds);
