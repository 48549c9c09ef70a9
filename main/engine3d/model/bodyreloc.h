// Transformation, orientation reversal and relocation of body records that
// the body builders and the binary 3D reader have appended.
#pragma once

#include <cstdint>

#include "model3d.h"

// The model's counts before a block of bodies was appended.
struct BodyOffsets {
    int32_t bodies, pgons, pedgs, edges, verts, vects, trans, textures, teves;
};
// The counts of the appended block and the lengths of its maps.
struct BlockCounts {
    int32_t bodies, pgons, edges, materialMapLength, textureMapLength;
};

void TransformBodyPart(int32_t vFirst, int32_t vLast, int32_t nFirst, int32_t nLast, const TRAN* t);
void ReversePgons(int32_t first, int32_t last, int32_t firstPedg);
void ReverseWorkPgons(int32_t first, int32_t last, int32_t firstPedg);
void ReversePedgContours(int32_t first, int32_t last);
void ReverseWorkPedgContours(int32_t first, int32_t last);
void ReverseContours(int32_t n, int32_t* entries);
// The relocations check the block's indexes against the arrays: -1111 when
// the block does not lie inside them (nothing is written then).
int16_t RelocateAppended(const BodyOffsets& o, const BlockCounts& c, int16_t pen, const int16_t* materialMap,
                         const int32_t* textureMap);
void RelocateBody(const BodyOffsets& o, BODY* b, int16_t pen, const int16_t* materialMap, int32_t mapLength);
int16_t RelocatePgons(const BodyOffsets& o, int32_t n, const int16_t* materialMap, int32_t mapLength,
                      const int32_t* textureMap, int32_t textureMapLength);
int16_t SetEdgePens(const BodyOffsets& o, int32_t n, int16_t pen);
void DropBodyPolygons(int32_t firstBody, int32_t lastBody, int32_t firstEdge, int32_t lastEdge);
void SetBodyEdgePen(int32_t body, int16_t pen);
