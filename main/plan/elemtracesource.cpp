// The tracer's view of the curves that pieces of arc, circle and spline
// elements run on, and of the outlines of walls, read from the records of
// the current database.
#include "elemrecords.h"
#include "elemtables.h"
#include "gatherers.h"
#include "memokinds.h"
#include "polygon.h"
#include "recordfield.h"
#include "tracepieces.h"

namespace {

const void* LiveSource(const BoundaryPiece* piece, ElemTypeCode type)
{
    if (piece->elemType != type)
        return nullptr;
    const void* rec = GetElemPtr(type, piece->elemIndex);
    return rec && static_cast<const ElemHead*>(rec)->status >= 1 ? rec : nullptr;
}

bool EllipseOfElem(const BoundaryPiece* piece, ArcElemGeom* arc)
{
    const void* rec = LiveSource(piece, kTypeArc);
    if (!rec)
        rec = LiveSource(piece, kTypeCirc);
    if (!rec)
        return false;
    *arc = RecordField<ArcElemGeom>(rec, kArcElemGeomOffset);
    return true;
}

bool SplineOfElem(const BoundaryPiece* piece, SplineData* spline, bool* closed)
{
    const void* rec = LiveSource(piece, kTypeSpline);
    if (!rec)
        return false;
    const int32_t memo = RecordField<int32_t>(rec, 96);
    spline->points = GetBeziMemoPoints(memo);
    spline->dirs = static_cast<const SplineDirRec*>(GetBeziMemoDirs(memo));
    spline->nPoints = GetBeziMemoCount(memo);
    *closed = RecordField<uint8_t>(rec, 136) != 0;
    return spline->points && spline->dirs;
}

// Inside (or on) an odd number of the outline's contours.
bool InsideWallOutline(const BoundaryPiece* piece, const Coord* p)
{
    const void* rec = LiveSource(piece, kTypeWall2);
    if (!rec)
        return false;
    const PolyDesc outline = RecordField<PolyDesc>(rec, 344);
    const Coord* coords = GetMemoCoords(outline.polyMemo);
    const int32_t* ends = GetMemoPends(outline.polyMemo);
    const PolyArc* arcs = GetMemoArcs(outline.polyMemo);
    if (!coords || !ends)
        return false;
    const int32_t contours = GetMemoNSubPolys(outline.polyMemo);
    const int32_t nArcs = GetMemoNArcs(outline.polyMemo);
    bool inside = false;
    for (int32_t c = 1; c <= contours; ++c) {
        if (ContourCoordPosition(ends[c - 1] + 1, ends[c], nArcs, coords, arcs, *p) != 0)
            inside = !inside;
    }
    return inside;
}

}  // namespace

void UseElemPieceSource()
{
    const PieceSource source{EllipseOfElem, SplineOfElem, InsideWallOutline};
    SetPieceSource(&source);
}
