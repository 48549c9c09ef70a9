// One step of an edit of an element's polygon (set or clear an edge's arc,
// move or insert a vertex, offset an edge or a contour, or only make the
// polygon valid again), with the regularisation, roll-back and result
// dispatch around it. The element's polygon lives in its 'POLY' memo.
#pragma once

#include <cstdint>

#include "polygon.h"

// Whether the interactive offset drag ended on a valid position (tool
// input clears it); an offset command after an invalid one beeps.
extern bool OffsetFeedbackValid;

int16_t PolyEditPrepare(PolyDesc* desc, int32_t op, int32_t vertex);
void PolyEditCleanup(int32_t op);

int16_t PolyEditSetArc(PolyDesc* desc, int32_t edge, double angle, Handle* coords, Handle* pends,
                       Handle* arcs, bool noChange);
int16_t PolyEditSetVertex(PolyDesc* desc, int32_t index, Coord point, bool insert, Handle* coords,
                          Handle* pends, Handle* arcs, bool noChange);
int16_t PolyEditOffset(PolyDesc* desc, int32_t vertex, bool oneEdge, double distance,
                       Handle* coords, Handle* pends, Handle* arcs, bool checkOnly, bool trackIds);
// In place on a 1-based chain of count points and its arcs.
int16_t OffsetPolyChain(int32_t count, Coord* coords, int32_t nArcs, PolyArc* arcs, double distance);

// Entry points of the editing command; pieceCount and memoList (a handle
// of int32 memo numbers) go on to the write-back of the pieces.
int16_t PolyEditFinish(PolyDesc* desc, int32_t* pieceCount, Handle* memoList);
int16_t PolyEditFinishVertex(PolyDesc* desc, int32_t* pieceCount, Handle* memoList);
int16_t PolyEditOffsetCmd(PolyDesc* desc, int32_t vertex, bool oneEdge, double distance,
                          int32_t* pieceCount, Handle* memoList);
int16_t PolyResolveWithIds(PolyDesc* desc, int32_t* pieceCount, Handle* memoList);

int16_t PolyEditResult(int16_t code, int32_t oldCount, PolyDesc* desc, Handle* coords,
                       Handle* pends, Handle* arcs, int32_t* pieceCount, Handle* memoList);
