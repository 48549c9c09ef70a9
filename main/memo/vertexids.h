// Contours of a polygon memo and the vertex ids that stay with vertices
// while a polygon is edited ('VXID' memos).
#pragma once

#include <cstdint>

#include "polytypes.h"

// The element's polygon fields are the words of its PolyDesc: polyMemo,
// vertexIdMemo, nCoords and nSubPolys.
int32_t ContourOfVertex(const PolyDesc* poly, int32_t v);
int32_t NextVertexInContour(int32_t v, const PolyDesc* poly);
int32_t PrevVertexInContour(int32_t v, const PolyDesc* poly);
int32_t EdgeOfVertexPair(const PolyDesc* poly, int32_t a, int32_t b);
bool FindVertexById(const PolyDesc* poly, int32_t id, int32_t* v);
bool FillVertexIds(const PolyDesc* poly);
bool NewVertexIdMemo(PolyDesc* poly);
bool UpdateVertexIdMemo(PolyDesc* poly, int32_t a, bool intoNewMemo, bool newContour);
// First 0-based position of the level memo's index array whose entry is
// greater than value; 0 when there is none or no memo.
int32_t MslvIndexOfValue(int32_t levelMemo, int32_t indexCount, int32_t value);
