#include "contourtrace.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "memhandles.h"
#include "tracepieces.h"

Handle TraceChain = nullptr;
int32_t TraceStepCount = 0;

namespace {

// Element type code of walls, whose outline zone tracing starts outside of.
constexpr uint8_t kWallElemType = 45;
constexpr int32_t kStepBytes = int32_t(sizeof(TraceStep));

TraceStep* Steps()
{
    return HandleData<TraceStep>(TraceChain);
}

TraceStep StepFromPiece(int32_t index, const PieceGeom* g)
{
    const BoundaryPiece* p = g->piece;
    TraceStep s{};
    s.elemIndex = p->elemIndex;
    s.pieceIndex = index;
    s.part = p->part;
    s.elemType = p->elemType;
    s.pieceKind = p->pieceKind;
    s.begC = p->begC;
    s.endC = p->endC;
    s.centre = p->centre;
    s.sweep = p->sweep;
    s.radiusOrLength = p->radiusOrLength;
    s.extent = g->extent;
    return s;
}

// The unsigned turn from the direction back along the current piece to a
// leaving direction, measured toward the clicked point's side; a leaving
// direction straight back is no turn at all (100).
double TurnAngle(const TraceStep* cur, const Coord* back, const Coord* leave)
{
    const Coord zero{0.0, 0.0};
    const bool clockwise = (cur->forward != 0) != (cur->side != 0);
    const double a = std::fabs(CmpFiFromCoord(&zero, back, leave, clockwise));
    return a < 1e-6 ? 100.0 : a;
}

// Whether the crossing x (at ta on the current piece, tb on the candidate)
// is a way on; sets the candidate's direction and its turning angle.
bool TryCandidate(TraceStep* cur, const PieceGeom* ga, TraceStep* cand, const PieceGeom* gb,
                  const Coord* x, double ta, double tb, double low, double high, bool* atFar,
                  double* angle)
{
    constexpr double kSlack = 0.0001;
    const bool forward = cur->forward != 0;
    if (forward) {
        if (ta < low + kSlack || ta > high + kSlack)
            return false;
        *atFar = ta > high - kSlack;
    } else {
        if (ta < low - kSlack || ta > high - kSlack)
            return false;
        *atFar = ta < low + kSlack;
    }
    cur->paramHere = ta;
    cand->paramHere = tb;
    const bool atCurEnd = EqualCoordPtr(x, &cur->begC) || EqualCoordPtr(x, &cur->endC);
    const bool atCandBeg = EqualCoordPtr(x, &cand->begC);
    const bool atCandEnd = EqualCoordPtr(x, &cand->endC);
    PieceDirections(gb, x, tb, &cand->dirIn, &cand->dirOut);

    const Coord back = PieceProbe(ga, x, ta, !forward);
    double a1 = 100.0, a0 = 100.0;
    if (!atCandEnd) {
        const Coord leave = PieceProbe(gb, x, tb, true);
        a1 = TurnAngle(cur, &back, &leave);
    }
    if (!atCandBeg) {
        const Coord leave = PieceProbe(gb, x, tb, false);
        a0 = TurnAngle(cur, &back, &leave);
    }
    cand->forward = (atCandBeg || atCandEnd) ? atCandBeg : a1 < a0;
    const double a = cand->forward ? a1 : a0;
    double straight = 0.0;
    if (!atCurEnd) {
        const Coord on = PieceProbe(ga, x, ta, forward);
        straight = TurnAngle(cur, &back, &on);
        if (straight + 1e-6 < a)
            return false;
    }
    if (a < 1e-6 || a > kTwoPi)
        return false;
    // A tie with going straight on at the candidate's end (pieces lying on
    // each other): the shorter way on wins.
    if ((atCandBeg || atCandEnd) && !atCurEnd && std::fabs(a - straight) < 1e-6) {
        const double rest = forward ? cur->extent - ta : ta;
        if (rest > cand->extent)
            return false;
    }
    *angle = a;
    return true;
}

}  // namespace

const TraceStep* TraceStepAt(int32_t i)
{
    if (i < 0 || i >= TraceStepCount)
        return nullptr;
    return Steps() + i;
}

bool ChainInsert(const TraceStep& step, bool atEnd)
{
    if (!TraceChain) {
        TraceChain = MemNewHandle(0, kMemPlain);
        TraceStepCount = 0;
        if (!TraceChain)
            return false;
    }
    if (!MemResize(TraceChain, (TraceStepCount + 1) * kStepBytes))
        return false;
    TraceStep* s = Steps();
    if (atEnd) {
        std::memcpy(s + TraceStepCount, &step, sizeof step);
    } else {
        std::memmove(s + 1, s, size_t(TraceStepCount) * sizeof(TraceStep));
        std::memcpy(s, &step, sizeof step);
    }
    ++TraceStepCount;
    return true;
}

void ChainRemoveFirst(int32_t n)
{
    if (n <= 0 || !TraceChain)
        return;
    if (n > TraceStepCount)
        n = TraceStepCount;
    TraceStep* s = Steps();
    std::memmove(s, s + n, size_t(TraceStepCount - n) * sizeof(TraceStep));
    TraceStepCount -= n;
    MemResize(TraceChain, TraceStepCount * kStepBytes);  // shrinking keeps the data
}

void ChainSetCount(int32_t n)
{
    if (n < 0)
        n = 0;
    if (n >= TraceStepCount || !TraceChain)
        return;
    TraceStepCount = n;
    MemResize(TraceChain, TraceStepCount * kStepBytes);
}

int32_t ChainFindPoint(uint8_t which, const Coord* p)
{
    if (TraceStepCount < 2)
        return -1;
    const TraceStep* s = Steps();
    if (which == 1) {
        for (int32_t k = 0; k <= TraceStepCount - 2; ++k)
            if (EqualCoordPtr(&s[k].lastC, p))
                return k;
    } else {
        for (int32_t k = 1; k < TraceStepCount; ++k)
            if (EqualCoordPtr(&s[k].firstC, p))
                return k;
    }
    return -1;
}

void DisposeTraceChain()
{
    MemDisposeHandle(&TraceChain);
    TraceStepCount = 0;
}

bool FindStartPiece(TraceStep* step, const Coord* p, bool zone)
{
    const PieceSource& source = CurrentPieceSource();
    double best = 1e9;
    bool found = false;
    for (int32_t i = 0; i < BoundaryPieceCount; ++i) {
        const BoundaryPiece* piece = BoundaryPieceAt(i);
        PieceGeom g;
        double d, t;
        Coord foot;
        if (!ResolvePiece(piece, &g) || !PieceFoot(&g, p, &d, &t, &foot))
            continue;
        if (zone && piece->elemType == kWallElemType && source.insideWallOutline &&
            source.insideWallOutline(piece, p))
            continue;
        if (!(std::fabs(d) < best))
            continue;
        best = std::fabs(d);
        *step = StepFromPiece(i, &g);
        step->forward = 1;
        step->side = d < 0.0 ? 1 : 0;
        step->paramLow = step->paramHigh = step->paramHere = t;
        step->firstC = step->lastC = foot;
        PieceDirections(&g, &foot, t, &step->dirIn, &step->dirOut);
        found = true;
    }
    return found;
}

bool NextStep(TraceStep* cur, TraceStep* next, bool backward)
{
    if (backward)
        cur->forward ^= 1;
    const bool forward = cur->forward != 0;
    double low = forward ? cur->paramLow : 0.0;
    double high = forward ? cur->extent : cur->paramHigh;
    double bestAngle = 1e9;
    bool chosen = false;
    Coord at{};
    double atParam = 0.0;
    const BoundaryPiece* a = BoundaryPieceAt(cur->pieceIndex);
    PieceGeom ga;
    if (a && ResolvePiece(a, &ga)) {
        std::vector<PieceCrossing> crossings;
        for (int32_t i = 0; i < BoundaryPieceCount; ++i) {
            if (i == cur->pieceIndex)
                continue;
            const BoundaryPiece* b = BoundaryPieceAt(i);
            crossings.clear();
            PieceGeom gb;
            if (PieceIntersections(a, b, &crossings, forward) == 0 || !ResolvePiece(b, &gb))
                continue;
            for (const PieceCrossing& c : crossings) {
                TraceStep cand = StepFromPiece(i, &gb);
                bool atFar = false;
                double angle = 0.0;
                if (!TryCandidate(cur, &ga, &cand, &gb, &c.point, c.paramA, c.paramB, low, high,
                                  &atFar, &angle))
                    continue;
                if (atFar && angle > bestAngle)
                    continue;
                cand.side = cand.forward == cur->forward ? cur->side : !cur->side;
                cand.paramLow = cand.paramHigh = c.paramB;
                cand.firstC = cand.lastC = c.point;
                bestAngle = angle;
                (forward ? high : low) = c.paramA;
                *next = cand;
                at = c.point;
                atParam = c.paramA;
                chosen = true;
            }
        }
    }
    const bool progress = chosen && (forward ? cur->paramLow + 1e-6 < high : cur->paramHigh - 1e-6 > low);
    if (progress) {
        (forward ? cur->paramHigh : cur->paramLow) = atParam;
        cur->paramHere = atParam;
        (backward ? cur->firstC : cur->lastC) = at;
        PieceDirections(&ga, &at, atParam, &cur->dirIn, &cur->dirOut);
        if (backward)
            next->forward ^= 1;
    } else {
        (forward ? cur->paramHigh : cur->paramLow) = forward ? cur->extent : 0.0;
    }
    if (backward)
        cur->forward ^= 1;
    return progress;
}

bool TraceFrom(const Coord* p, bool zone, bool* closed)
{
    if (closed)
        *closed = false;
    ChainSetCount(0);
    TraceStep start;
    if (!FindStartPiece(&start, p, zone) || !ChainInsert(start, true))
        return false;

    // Forward from the start until the walk comes back onto the chain.
    bool looped = false;
    TraceStep cur = start, next;
    while (TraceStepCount - 1 <= kTraceForwardLimit && NextStep(&cur, &next, false)) {
        TraceStep* last = Steps() + TraceStepCount - 1;
        (cur.forward ? last->paramHigh : last->paramLow) = cur.forward ? cur.paramHigh : cur.paramLow;
        last->lastC = cur.lastC;
        if (TraceStepCount > 2) {
            const int32_t k = ChainFindPoint(1, &cur.lastC);
            if (k >= 0) {
                ChainRemoveFirst(k + 1);
                looped = true;
                break;
            }
        }
        if (!ChainInsert(next, true))
            return false;
        cur = next;
    }

    if (!looped) {
        // The forward walk ran out at a loose end: then backward from the start.
        TraceStep* last = Steps() + TraceStepCount - 1;
        last->lastC = last->forward ? last->endC : last->begC;
        (last->forward ? last->paramHigh : last->paramLow) = last->forward ? last->extent : 0.0;
        cur = start;
        TraceStep prev;
        while (TraceStepCount <= kTraceChainLimit && NextStep(&cur, &prev, true)) {
            TraceStep* first = Steps();
            (cur.forward ? first->paramLow : first->paramHigh) = cur.forward ? cur.paramLow : cur.paramHigh;
            first->firstC = cur.firstC;
            const int32_t k = ChainFindPoint(0, &cur.firstC);
            if (k >= 0) {
                ChainSetCount(k);
                looped = true;
                break;
            }
            if (!ChainInsert(prev, false))
                return false;
            cur = prev;
        }
        if (!looped) {
            TraceStep* first = Steps();
            first->firstC = first->forward ? first->begC : first->endC;
            (first->forward ? first->paramLow : first->paramHigh) = first->forward ? 0.0 : first->extent;
        }
    }
    if (closed)
        *closed = EqualCoordPtr(&Steps()[0].firstC, &Steps()[TraceStepCount - 1].lastC);
    return true;
}

bool TraceContourWith(const Coord* p, bool (*gather)(void* context), void* context, bool* closed)
{
    if (closed)
        *closed = false;
    const bool traced = StartBoundaryPieces() && gather && gather(context) && TraceFrom(p, false, closed);
    DisposeBoundaryPieces();
    return traced;
}
