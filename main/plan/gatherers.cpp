#include "gatherers.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "boundary.h"
#include "contourtrace.h"
#include "elemdatabase.h"
#include "elemlevels.h"
#include "elemrecords.h"
#include "elemtables.h"
#include "genarc.h"
#include "memokinds.h"
#include "planboxes.h"
#include "planservices.h"
#include "polygon.h"
#include "recordfield.h"
#include "selection.h"
#include "windowregistry.h"

double TraceLevel = 0.0;

namespace {

constexpr int16_t k3DWindowKind = 28;
constexpr double kLevelEps = 0.0001;

bool LayerHidden(int16_t layer)
{
    const auto* attr = static_cast<const uint8_t*>(GetAttrPtr(kLayerAttrKind, layer));
    return attr && (attr[38] & 1) != 0;
}

bool IsDrawingKind(ElemTypeCode type)
{
    return type == kTypeLine || type == kTypeArc || type == kTypeCirc || type == kTypeSpline ||
           type == kTypeHatch;
}

// Whether an element of another story is shown on the current one.
bool ShownFromElsewhere(ElemTypeCode type, int32_t i, int16_t story, bool zone)
{
    switch (type) {
    case kTypeCeil:
        return CeilShownOnStory(i, story) || IsOnGhostStory(type, i);
    case kTypeNewRoof:
        return NewRoofShownOnStory(i, story) || IsOnGhostStory(type, i);
    case kTypeMesh:
        return MeshShownOnStory(i, story) || IsOnGhostStory(type, i);
    case kTypeBeam:
        return BeamShownOnStory(i, story) || IsOnGhostStory(type, i);
    case kTypeHatch:
        return IsOnGhostStory(type, i);
    default:
        return !zone && IsOnGhostStory(type, i);
    }
}

// Whether the element stands across the trace level of the 3D window.
bool SpansTraceLevel(ElemTypeCode type, const void* rec)
{
    const double l = TraceLevel;
    switch (type) {
    case kTypeWall2: {
        const double bottom = GetWallBottomLevel(static_cast<const Wall2Rec*>(rec));
        return bottom <= l + kLevelEps && bottom + RecordField<double>(rec, 280) >= l - kLevelEps;
    }
    case kTypeBeam: {
        const double top = GetBeamLevel(static_cast<const BeamRec*>(rec));
        return l - kLevelEps <= top && top - RecordField<double>(rec, 152) <= l + kLevelEps;
    }
    case kTypeCeil: {
        const double top = GetCeilLevel(static_cast<const CeilRec*>(rec));
        return l - kLevelEps <= top && top - RecordField<double>(rec, 112) <= l + kLevelEps;
    }
    case kTypeNewRoof:
        return RecordField<double>(rec, 96) <= l + kLevelEps && l - kLevelEps <= RecordField<double>(rec, 104);
    case kTypeMesh: {
        const double s = GetStoryLevel_Plan(static_cast<const ElemHead*>(rec)->story) + RecordField<double>(rec, 112);
        if (RecordField<uint8_t>(rec, 266) > 2)
            return std::fabs(l - s) <= kLevelEps;
        return s - RecordField<double>(rec, 272) <= l + kLevelEps && s >= l - kLevelEps;
    }
    default:
        return false;
    }
}

// Elements left out of zones: walls by their exclusion flag, drawing
// elements unless they are zone boundaries.
bool ExcludedFromZones(ElemTypeCode type, const void* rec)
{
    switch (type) {
    case kTypeWall2:
        return RecordField<uint8_t>(rec, 496) != 0;
    case kTypeLine:
        return RecordField<uint8_t>(rec, 109) == 0;
    case kTypeArc:
    case kTypeCirc:
        return RecordField<uint8_t>(rec, 228) == 0;
    case kTypeSpline:
        return RecordField<uint8_t>(rec, 141) == 0;
    default:
        return false;
    }
}

// The filter every gatherer applies, read once per gatherer.
class ElemFilter {
public:
    explicit ElemFilter(bool zone)
        : zone_(zone), in3D_(FrontWindowKind() == k3DWindowKind),
          limited_(!zone && SelectionLimitsTrace()), story_(CurrentDatabase().stories.currentStory)
    {
        if (!limited_)
            return;
        const int32_t n = CurrentSelection().count;
        for (int32_t k = 1; k <= n; ++k) {
            const SelEntry* e = SelectionEntryAt(k);
            if (e && e->neigType != 0)
                selected_.emplace_back(NeigTypeToElemType(e->neigType), e->element);
        }
        std::sort(selected_.begin(), selected_.end());
    }

    bool Takes(ElemTypeCode type, int32_t i, const void* rec) const
    {
        const ElemHead* head = static_cast<const ElemHead*>(rec);
        // A freed or deleted record bounds nothing, in the 3D window too.
        if (head->status < 1)
            return false;
        if (limited_ && !std::binary_search(selected_.begin(), selected_.end(), std::make_pair(type, i)))
            return false;
        if (zone_ && ExcludedFromZones(type, rec))
            return false;
        if (in3D_)
            return !IsDrawingKind(type) && ElemHasBody3D(type, i) != 0 && SpansTraceLevel(type, rec);
        if (head->story != story_ && !ShownFromElsewhere(type, i, story_, zone_))
            return false;
        const int16_t second = RecordField<int16_t>(rec, 40);
        return !LayerHidden(head->layer) && !(second > 0 && LayerHidden(second));
    }

private:
    bool zone_;
    bool in3D_;
    bool limited_;
    int16_t story_;
    std::vector<std::pair<ElemTypeCode, int32_t>> selected_;
};

// Runs pieces(i, rec) over the elements of the kind that the filter takes.
template <typename Pieces>
bool Gather(ElemTypeCode type, bool zone, Pieces pieces)
{
    const ElemFilter filter(zone);
    const int32_t n = GetElemCount(type);
    for (int32_t i = 1; i <= n; ++i) {
        const void* rec = GetElemPtr(type, i);
        if (rec && filter.Takes(type, i, rec) && !pieces(i, rec))
            return false;
    }
    return true;
}

bool PolygonPieces(ElemTypeCode type, int32_t offset)
{
    return Gather(type, false, [&](int32_t i, const void* rec) {
        const PolyDesc poly = RecordField<PolyDesc>(rec, offset);
        return AddPolyEdgePieces(&poly, i, uint8_t(type));
    });
}

// The reference edges of a polygonal wall: from the first reference vertex
// up to the second, around the outer contour.
bool WallReferenceEdges(int32_t i, const PolyDesc& poly, int32_t from, int32_t to)
{
    const int32_t* ends = GetMemoPends(poly.polyMemo);
    if (!ends || GetMemoNSubPolys(poly.polyMemo) < 1)
        return true;
    const int32_t outerEnd = ends[1];
    if (to == outerEnd)
        to = 1;
    if (from < 1 || from >= outerEnd || to < 1 || to >= outerEnd)
        return true;  // no reference edge to follow
    for (int32_t j = from; j != to;) {
        if (!AddPolyEdgePiece(&poly, i, uint8_t(kTypeWall2), j))
            return false;
        if (++j >= outerEnd)
            j = 1;
    }
    return true;
}

bool WallPieces(int32_t i, const void* rec, bool wallMode)
{
    if (!wallMode) {
        const PolyDesc outline = RecordField<PolyDesc>(rec, 344);
        return AddPolyEdgePieces(&outline, i, uint8_t(kTypeWall2));
    }
    const uint8_t shape = RecordField<uint8_t>(rec, 433);
    if (shape == 3 || shape == 4)
        return WallReferenceEdges(i, RecordField<PolyDesc>(rec, 152), RecordField<int32_t>(rec, 208), RecordField<int32_t>(rec, 212));
    BoundaryPiece p{};
    p.elemIndex = i;
    p.part = 1;
    p.elemType = uint8_t(kTypeWall2);
    p.begC = RecordField<Coord>(rec, 120);
    p.endC = RecordField<Coord>(rec, 136);
    const double arcAngle = RecordField<double>(rec, 424);
    if (std::fabs(arcAngle) > 0.0001) {
        p.pieceKind = kPieceArc;
        p.sweep = arcAngle;
    }
    return FinishPiece(p);
}

// Box of a curve piece of an arc or circle element: the elliptic arc from
// angle a to b counter-clockwise, or the circular arc between the piece's
// ends in the sense of its sweep.
void CurveBox(BoundaryPiece* p, const ArcElemGeom& g, double a, double b)
{
    if (p->pieceKind == kPieceEllipseArc) {
        InitBoundBox(&p->box);
        const double across = g.ratio > 0.0 ? g.radius / g.ratio : g.radius;
        BoxAddArc(&p->box, &g.origC, g.radius, across, g.axisAng, a, b);
    } else if (p->sweep > 0.0) {
        PolyArcBoundBox(&p->box, &p->begC, &p->endC, &p->centre);
    } else {
        PolyArcBoundBox(&p->box, &p->endC, &p->begC, &p->centre);
    }
}

bool ArcPieces(int32_t i, const void* rec)
{
    const ArcElemGeom g = RecordField<ArcElemGeom>(rec, kArcElemGeomOffset);
    BoundaryPiece p{};
    p.elemIndex = i;
    p.elemType = uint8_t(kTypeArc);
    p.begC = g.begC;
    p.endC = g.endC;
    p.centre = g.origC;
    if (g.elliptical) {
        p.pieceKind = kPieceEllipseArc;
        p.sweep = g.reflected ? g.begAng - g.endAng : g.endAng - g.begAng;
        if (p.sweep < 0.0)
            p.sweep += kTwoPi;
        p.radiusOrLength = g.radius;
        if (g.reflected)
            CurveBox(&p, g, g.endAng, g.begAng);
        else
            CurveBox(&p, g, g.begAng, g.endAng);
    } else {
        p.pieceKind = kPieceArc;
        p.sweep = CmpFiFromCoord(&g.origC, &g.begC, &g.endC, g.reflected != 0);
        p.radiusOrLength = DistCPtr(&g.origC, &g.begC);
        CurveBox(&p, g, 0.0, 0.0);
    }
    return AddPiece(p);
}

// Two halves split along the main axis, each running in the element's
// sense as every piece of an arc or circle does: counter-clockwise, or
// clockwise when it is reflected. The tracer walks an elliptic half in the
// element's sense and a circular one by the sign of its sweep, so the box
// must cover the half it walks.
bool CirclePieces(int32_t i, const void* rec)
{
    const ArcElemGeom g = RecordField<ArcElemGeom>(rec, kArcElemGeomOffset);
    const Coord d{g.radius * std::cos(g.axisAng), g.radius * std::sin(g.axisAng)};
    const Coord ends[2] = {{g.origC.x + d.x, g.origC.y + d.y}, {g.origC.x - d.x, g.origC.y - d.y}};
    const bool clockwise = g.reflected != 0;
    for (int32_t part = 1; part <= 2; ++part) {
        BoundaryPiece p{};
        p.elemIndex = i;
        p.part = part;
        p.elemType = uint8_t(kTypeCirc);
        p.pieceKind = g.elliptical ? kPieceEllipseArc : kPieceArc;
        // An elliptic piece's sweep is never negative: its sense is the element's.
        p.sweep = clockwise && !g.elliptical ? -kPi : kPi;
        p.radiusOrLength = g.radius;
        p.begC = ends[part - 1];
        p.endC = ends[2 - part];
        p.centre = g.origC;
        // The half it walks: circle-space angles 0 to pi, or pi to 2 pi.
        const bool upper = (part == 1) != clockwise;
        CurveBox(&p, g, upper ? 0.0 : kPi, upper ? kPi : 0.0);
        if (!AddPiece(p))
            return false;
    }
    return true;
}

bool SplinePieces(int32_t i, const void* rec)
{
    const int32_t memo = RecordField<int32_t>(rec, 96);
    const bool closed = RecordField<uint8_t>(rec, 136) != 0;
    const Coord* points = GetBeziMemoPoints(memo);
    const int32_t n = GetBeziMemoCount(memo);
    if (!points || n < 2)
        return true;
    const Coord first = points[0], last = points[n - 1];
    BoundaryPiece p{};
    p.elemIndex = i;
    p.elemType = uint8_t(kTypeSpline);
    p.pieceKind = kPieceSpline;
    p.begC = first;
    p.endC = last;
    p.sweep = p.radiusOrLength = n - 1;
    InitBoundBox(&p.box);
    SplineBoundBox(memo, closed, &p.box);
    if (!AddPiece(p))
        return false;
    if (!closed)
        return true;
    p.part = 1;
    p.begC = last;
    p.endC = first;
    p.sweep = p.radiusOrLength = 1.0;
    return AddPiece(p);
}

bool GatherAll(void*)
{
    return CollectWallPieces(0, 0) && CollectSlabPieces() && CollectBeamPieces() && CollectRoofPieces() &&
           CollectMeshPieces() && CollectFillPieces() && CollectLinePieces(0) && CollectArcPieces(0) &&
           CollectCirclePieces(0) && CollectSplinePieces(0);
}

}  // namespace

bool CollectWallPieces(uint8_t zoneMode, uint8_t wallMode)
{
    return Gather(kTypeWall2, zoneMode != 0,
                  [&](int32_t i, const void* rec) { return WallPieces(i, rec, wallMode != 0); });
}

bool CollectBeamPieces()
{
    return Gather(kTypeBeam, false, [](int32_t i, const void* rec) {
        Coord corners[4];
        for (int k = 0; k < 4; ++k)
            corners[k] = RecordField<Coord>(rec, 240 + 16 * k);
        for (int32_t side = 1; side <= 4; ++side) {
            BoundaryPiece p{};
            p.elemIndex = i;
            p.part = side;
            p.elemType = uint8_t(kTypeBeam);
            p.begC = corners[side - 1];
            p.endC = corners[side % 4];
            if (!FinishPiece(p))
                return false;
        }
        return true;
    });
}

bool CollectSlabPieces()
{
    return PolygonPieces(kTypeCeil, 128);
}

bool CollectRoofPieces()
{
    return PolygonPieces(kTypeNewRoof, 176);
}

bool CollectMeshPieces()
{
    return PolygonPieces(kTypeMesh, 120);
}

bool CollectFillPieces()
{
    return PolygonPieces(kTypeHatch, 96);
}

bool CollectLinePieces(uint8_t zoneMode)
{
    return Gather(kTypeLine, zoneMode != 0, [](int32_t i, const void* rec) {
        BoundaryPiece p{};
        p.elemIndex = i;
        p.elemType = uint8_t(kTypeLine);
        p.begC = RecordField<Coord>(rec, 64);
        p.endC = RecordField<Coord>(rec, 80);
        return FinishPiece(p);
    });
}

bool CollectArcPieces(uint8_t zoneMode)
{
    return Gather(kTypeArc, zoneMode != 0, ArcPieces);
}

bool CollectCirclePieces(uint8_t zoneMode)
{
    return Gather(kTypeCirc, zoneMode != 0, CirclePieces);
}

bool CollectSplinePieces(uint8_t zoneMode)
{
    return Gather(kTypeSpline, zoneMode != 0, SplinePieces);
}

bool SelectionLimitsTrace()
{
    const SelEntry* only = nullptr;
    int32_t selected = 0;
    const int32_t n = CurrentSelection().count;
    for (int32_t k = 1; k <= n; ++k) {
        const SelEntry* e = SelectionEntryAt(k);
        if (e && e->neigType != 0) {
            only = e;
            ++selected;
        }
    }
    if (selected == 0)
        return false;
    int16_t tool = 0;
    int32_t edited = 0;
    EditToolState(&tool, &edited);
    if (tool == 0 || selected != 1)
        return true;
    return !(ToolCodeOfElem(only) == tool && only->element == edited);
}

bool CollectZonePieces(uint8_t wallMode)
{
    UseElemPieceSource();
    if (!StartBoundaryPieces())
        return false;
    return CollectWallPieces(1, wallMode) && CollectLinePieces(1) && CollectArcPieces(1) &&
           CollectCirclePieces(1) && CollectSplinePieces(1);
}

bool TraceContour(Coord p)
{
    UseElemPieceSource();
    bool closed = false;
    return TraceContourWith(&p, GatherAll, nullptr, &closed);
}
