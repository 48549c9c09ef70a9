// The dimensions that go with deleted elements: points that measured them
// are dropped (their dimensions rebuilt without them), and radial, angle
// and level dimensions bound to them are deleted.
#include <vector>

#include "delsel.h"
#include "deleting.h"
#include "elemhost.h"
#include "elemstore.h"
#include "elemtables.h"
#include "freeing.h"
#include "selection.h"
#include "undofields.h"
#include "undohost.h"
#include "undojournal.h"
#include "unids.h"

namespace {

// A dimension's reference to an element point: neig type byte, flag byte,
// sub-index, element index.
bool RefMarked(const DeleteMarks& marks, const void* rec, int offset)
{
    uint8_t neig = Rd8(rec, offset);
    ElemTypeCode type = neig ? NeigTypeToElemType(neig) : 0;
    return type > 0 && marks.IsMarked(type, Rd32(rec, offset + 4));
}

bool Live(ElemTypeCode type, int32_t index)
{
    return ElemIndexValid(type, index) && StatusOf(ElemRec(type, index)) > 0;
}

// Linear dimensions: first point at 104, kind at 108 (3: one point is
// enough). Points: owner 80, texts 84 and 88, previous 92 (first point:
// minus the point count), next 96, segment start 100.
constexpr int kDimFirst = 104, kDimKind = 108, kDimArcRef = 120;
constexpr int kPtOwner = 80, kPtText = 84, kPtText2 = 88, kPtPrev = 92, kPtNext = 96;
constexpr int kPtSegment = 100, kPtRef = 104;
constexpr int kLevDimElem = 80, kLevDimElemType = 156;
constexpr int kNoteOwner = 116;

std::vector<int32_t> ChainOf(int32_t dim)
{
    std::vector<int32_t> points;
    for (int32_t p = Rd32(ElemRec(kTypeDim, dim), kDimFirst), n = ElemCountOf(kTypeDimElem);
         ElemIndexValid(kTypeDimElem, p) && n > 0; n--) {
        points.push_back(p);
        p = Rd32(ElemRec(kTypeDimElem, p), kPtNext);
    }
    return points;
}

// A copy of a note for a new dimension point; 0 (with a beep) when none
// can be made.
int32_t CopyNote(int32_t note, int32_t owner)
{
    if (!Live(kTypeNote, note))
        return 0;
    int32_t copy = NewElemRec(kTypeNote, true);
    if (copy <= 0) {
        CurrentUndoHost().beep();
        return 0;
    }
    NoteRec r = *GetNotePtr(note);
    Wr32(&r, kNoteOwner, owner);
    PutNoteRec(copy, &r);
    return copy;
}

}  // namespace

void MarkDeleteDependants(const DeleteMarks& marks, bool draw, DimDependants* deps)
{
    const UndoHost& host = CurrentUndoHost();
    *deps = DimDependants{};
    for (int32_t p = 1, n = ElemCountOf(kTypeDimElem); p <= n; p++)
        if (Live(kTypeDimElem, p) && RefMarked(marks, ElemRec(kTypeDimElem, p), kPtRef))
            deps->marks.Mark(kTypeDimElem, p);
    for (int32_t d = 1, n = ElemCountOf(kTypeDim); d <= n; d++)
        if (Live(kTypeDim, d) && RefMarked(marks, ElemRec(kTypeDim, d), kDimArcRef))
            deps->marks.Mark(kTypeDim, d);
    for (int32_t d = 1, n = ElemCountOf(kTypeRadDim); d <= n; d++)
        if (Live(kTypeRadDim, d) && RefMarked(marks, ElemRec(kTypeRadDim, d), 104))
            deps->marks.Mark(kTypeRadDim, d);
    for (int32_t d = 1, n = ElemCountOf(kTypeAngDim); d <= n; d++) {
        if (!Live(kTypeAngDim, d))
            continue;
        for (int k = 0; k < 4; k++)
            if (RefMarked(marks, ElemRec(kTypeAngDim, d), 96 + 8 * k))
                deps->marks.Mark(kTypeAngDim, d);
    }
    for (int32_t d = 1, n = ElemCountOf(kTypeLevDim); d <= n; d++) {
        if (!Live(kTypeLevDim, d))
            continue;
        const void* rec = ElemRec(kTypeLevDim, d);
        ElemTypeCode type = Rd16(rec, kLevDimElemType);
        if ((type == kTypeCeil || type == kTypeNewRoof || type == kTypeMesh) &&
            marks.IsMarked(type, Rd32(rec, kLevDimElem)))
            deps->marks.Mark(kTypeLevDim, d);
    }
    // Every linear dimension that loses a point is rebuilt.
    for (int32_t p = 1, n = ElemCountOf(kTypeDimElem); p <= n; p++) {
        if (!deps->marks.IsMarked(kTypeDimElem, p))
            continue;
        int32_t dim = Rd32(ElemRec(kTypeDimElem, p), kPtOwner);
        if (Live(kTypeDim, dim) && !deps->rebuild.IsMarked(kTypeDim, dim)) {
            deps->rebuild.Mark(kTypeDim, dim);
            if (draw)
                host.drawElem(kTypeDim, dim, true);
        }
    }
    for (int32_t d = 1, n = ElemCountOf(kTypeDim); d <= n; d++)
        if (deps->marks.IsMarked(kTypeDim, d) && !deps->rebuild.IsMarked(kTypeDim, d)) {
            deps->rebuild.Mark(kTypeDim, d);
            if (draw)
                host.drawElem(kTypeDim, d, true);
        }
    // Walls that lose an opening.
    for (ElemTypeCode type : {kTypeWind, kTypeDoor})
        for (int32_t o = 1, n = ElemCountOf(type); o <= n; o++)
            if (marks.IsMarked(type, o))
                deps->walls.Mark(kTypeWall2, WallOfOpening(type, o));
    if (draw) {
        for (int32_t w = 1, n = ElemCountOf(kTypeWall2); w <= n; w++)
            if (deps->walls.IsMarked(kTypeWall2, w))
                host.drawElem(kTypeWall2, w, false);
        host.beginPlanMarks();
    }
}

int32_t RebuildDimWithout(int32_t dim, const DeleteMarks& dropped)
{
    const UndoHost& host = CurrentUndoHost();
    int32_t rebuilt = NewElemRec(kTypeDim, true);
    if (rebuilt <= 0)
        return 0;
    DimRec copy = *GetDimPtr(dim);
    copy.head.unId = NewUnId();
    Wr32(&copy, kDimFirst, 0);
    PutDimRec(rebuilt, &copy);
    int32_t needed = Rd8(&copy, kDimKind) == 3 ? 1 : 2;
    std::vector<int32_t> points;
    bool lackedMemory = false;
    for (int32_t p : ChainOf(dim)) {
        if (dropped.IsMarked(kTypeDimElem, p))
            continue;
        int32_t q = NewElemRec(kTypeDimElem, true);
        if (q <= 0) {
            lackedMemory = true;
            break;
        }
        DimElemRec r = *GetDimElemPtr(p);
        Wr32(&r, kPtOwner, rebuilt);
        bool first = points.empty();
        // The first point of a chain ends no segment: the text of the
        // segment that led to it from a dropped point would measure nothing.
        Wr32(&r, kPtText, first && needed == 2 ? 0 : CopyNote(Rd32(&r, kPtText), q));
        Wr32(&r, kPtText2, CopyNote(Rd32(&r, kPtText2), q));
        Wr32(&r, kPtPrev, first ? 0 : points.back());
        Wr32(&r, kPtNext, 0);
        if (Rd32(&r, kPtSegment) != -1000)
            Wr32(&r, kPtSegment, first ? -1000 : points.back());
        PutDimElemRec(q, &r);
        if (!first)
            Wr32(GetDimElemPtr(points.back()), kPtNext, q);
        points.push_back(q);
    }
    if (!points.empty()) {
        Wr32(GetDimPtr(rebuilt), kDimFirst, points.front());
        Wr32(GetDimElemPtr(points.front()), kPtPrev, -int32_t(points.size()));
        for (int32_t p : points)
            StampElemCheck(GetDimElemPtr(p), false);
        StampElemCheck(GetDimPtr(rebuilt), false);
    }
    if (int32_t(points.size()) < needed || lackedMemory) {
        FreeElemRec(kTypeDim, rebuilt, false, false);
        return 0;
    }
    host.drawElem(kTypeDim, rebuilt, false);
    UndoLogElem(13, rebuilt);
    return rebuilt;
}

void DeleteDependentDims(const DimDependants& deps, bool draw)
{
    const UndoHost& host = CurrentUndoHost();
    for (ElemTypeCode type : {kTypeLevDim, kTypeRadDim, kTypeAngDim})
        for (int32_t d = 1, n = ElemCountOf(type); d <= n; d++)
            if (deps.marks.IsMarked(type, d) && Live(type, d)) {
                if (draw)
                    host.drawElem(type, d, true);
                DeleteElem(type, d, false);
            }
    for (int32_t d = 1, n = ElemCountOf(kTypeDim); d <= n; d++) {
        if (!deps.rebuild.IsMarked(kTypeDim, d) || !Live(kTypeDim, d))
            continue;
        UndoLogElem(13, -d);
        // An arc dimension whose arc is deleted goes without replacement.
        if (!deps.marks.IsMarked(kTypeDim, d))
            RebuildDimWithout(d, deps.marks);
        ToggleDimDeletion(d);
    }
    if (draw)
        for (int32_t w = 1, n = ElemCountOf(kTypeWall2); w <= n; w++)
            if (deps.walls.IsMarked(kTypeWall2, w) && Live(kTypeWall2, w))
                host.drawElem(kTypeWall2, w, false);
    host.redrawPlanMarks();
}
