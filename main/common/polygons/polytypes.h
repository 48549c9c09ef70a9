// Records of an element's polygon shared by the element records, the memo
// store, the 3D engine, add-ons and project files.
#pragma once

#include <cstddef>
#include <cstdint>

// The part of an element record that describes its polygon (fourteen
// int32 words). Words 1-3 and 8-13 belong to the element and are carried
// along unchanged. The same words are the element's polygon fields that
// the vertex-id operations take.
struct PolyDesc {
    int32_t polyMemo;      // 'POLY' memo number
    int32_t carried1[3];
    int32_t vertexIdMemo;  // 'VXID' memo number, 0 for none
    int32_t nCoords;
    int32_t nSubPolys;
    int32_t nArcs;
    int32_t carried8[6];
};
static_assert(sizeof(PolyDesc) == 56 && offsetof(PolyDesc, vertexIdMemo) == 16 &&
              offsetof(PolyDesc, nCoords) == 20 && offsetof(PolyDesc, nSubPolys) == 24 &&
              offsetof(PolyDesc, nArcs) == 28 && offsetof(PolyDesc, carried8) == 32);

// An edge from coordinate begIndex to begIndex + 1 that is a circular arc
// of the signed central angle arcAngle (positive counterclockwise).
struct PolyArc {
    int32_t begIndex;
    int32_t endIndex;
    double arcAngle;
};
static_assert(sizeof(PolyArc) == 16 && offsetof(PolyArc, endIndex) == 4 &&
              offsetof(PolyArc, arcAngle) == 8);
