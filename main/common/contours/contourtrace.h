// The contour tracer: from a clicked point and the boundary pieces, the
// smallest closed outline around the point, as a chain of traced steps.
// It starts on the piece nearest to the point and at every crossing turns
// onto the piece that bends most tightly toward the point's side.
#pragma once

#include <cstddef>
#include <cstdint>

#include "boundary.h"
#include "coords.h"

// One step of the chain: the part of one piece between two crossings.
struct TraceStep {
    int32_t elemIndex;
    int32_t pieceIndex;  // index in the piece array
    int32_t part;
    uint8_t elemType;
    uint8_t forward;  // 1: travelled from begC toward endC
    uint8_t side;     // 1: the clicked point lies on the right of the piece's direction
    uint8_t pieceKind;
    Coord begC;
    Coord endC;
    Coord centre;
    double sweep;
    double radiusOrLength;
    double extent;  // parameter length of the piece
    Coord dirIn;    // the piece's direction toward its end at the crossing, arriving
    Coord dirOut;   // and leaving
    double paramLow;
    double paramHigh;
    Coord firstC;
    Coord lastC;
    double paramHere;  // parameter of the crossing under examination
};
static_assert(sizeof(TraceStep) == 176 && offsetof(TraceStep, elemType) == 12 &&
              offsetof(TraceStep, pieceKind) == 15 && offsetof(TraceStep, begC) == 16 &&
              offsetof(TraceStep, centre) == 48 && offsetof(TraceStep, sweep) == 64 &&
              offsetof(TraceStep, extent) == 80 && offsetof(TraceStep, dirIn) == 88 &&
              offsetof(TraceStep, paramLow) == 120 && offsetof(TraceStep, firstC) == 136 &&
              offsetof(TraceStep, lastC) == 152 && offsetof(TraceStep, paramHere) == 168);

// The walks end without error past these lengths.
inline constexpr int32_t kTraceForwardLimit = 1000;
inline constexpr int32_t kTraceChainLimit = 2000;

// The chain of the last trace, kept until the next one.
extern Handle TraceChain;
extern int32_t TraceStepCount;

const TraceStep* TraceStepAt(int32_t i);
// Adds the step at the end or at the front; false when memory ran out.
bool ChainInsert(const TraceStep& step, bool atEnd);
void ChainRemoveFirst(int32_t n);
void ChainSetCount(int32_t n);
// which = 1: the first of steps 0 .. count - 2 whose lastC is p; which = 0:
// the first of steps 1 .. count - 1 whose firstC is p; -1 when none or the
// chain has fewer than 2 steps.
int32_t ChainFindPoint(uint8_t which, const Coord* p);
void DisposeTraceChain();

// The start step on the piece nearest to p that has a perpendicular foot
// of p; with zone set, pieces of walls whose outline holds p are skipped.
bool FindStartPiece(TraceStep* step, const Coord* p, bool zone);

// The next piece along cur (or the previous one, backward): at the nearest
// crossing, the one bending most tightly toward the point's side.
bool NextStep(TraceStep* cur, TraceStep* next, bool backward);

// Traces from p over the piece array into the chain; closed tells whether
// the chain's ends meet. False when no start or memory ran out.
bool TraceFrom(const Coord* p, bool zone, bool* closed);

// The tracer run over the pieces that gather adds to an emptied piece
// array (AddPiece / FinishPiece); the array is disposed of afterwards.
// False when gathering fails or nothing is traced.
bool TraceContourWith(const Coord* p, bool (*gather)(void* context), void* context, bool* closed);
