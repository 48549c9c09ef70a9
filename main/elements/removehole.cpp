#include "removehole.h"

#include <cstring>
#include <vector>

#include "deleting.h"
#include "elemstore.h"
#include "elemtables.h"
#include "labellinks.h"
#include "memohost.h"
#include "memokinds.h"
#include "memostore.h"
#include "selection.h"
#include "undofields.h"
#include "undohost.h"
#include "undojournal.h"
#include "unids.h"
#include "vertexids.h"

namespace {

// What a kind's copy must not share with the old element: its memos, its
// label, its gables and a fill's area text.
struct HoleKind {
    ElemTypeCode type;
    int poly;             // PolyDesc; 0 for beams
    int label;
    int gables;           // first gable of the chain; 0 for none
    int areaNote;         // 0 for none
    std::vector<int> memos;
    // Memos that may hold one entry per coordinate (roof sides, mesh heights).
    std::vector<int> perCoordinate = {};
};

const HoleKind kCeil{kTypeCeil, 128, 216, 0, 0, {128, 144, 236, 248}};
const HoleKind kRoof{kTypeNewRoof, 176, 116, 0, 0, {176, 192, 272, 280, 296}, {272, 280}};
const HoleKind kMesh{kTypeMesh, 120, 232, 0, 0, {120, 136, 208, 248, 252, 268}, {248, 252}};
const HoleKind kRoom{kTypeRoom, 320, 116, 504, 0, {120, 292, 320, 336, 376, 564}};
const HoleKind kHatch{kTypeHatch, 96, 212, 0, 208, {96, 112, 228}};
const HoleKind kBeam{kTypeBeam, 0, 140, 136, 0, {336, 348, 368, 372, 376, 380, 384, 388, 392, 396}};
constexpr int kMeshLevels = 208, kMeshCacheEntry = 284, kRoomConnections = 560, kBeamHoles = 336;
constexpr int kLabelOwner = 432, kNoteOwner = 116, kGableFirst = 48;

bool Live(ElemTypeCode type, int32_t index)
{
    return ElemIndexValid(type, index) && StatusOf(ElemRec(type, index)) > 0;
}

// A record being built from an old one; the memos made for it are deleted
// again when it is given up.
struct Copy {
    std::vector<char> rec;
    std::vector<int32_t> made;

    int32_t Field(int offset) const { return Rd32(rec.data(), offset); }
    void SetField(int offset, int32_t v) { Wr32(rec.data(), offset, v); }

    // False only when memory ran out; a memo that does not exist is not copied.
    bool DuplicateMemoAt(int offset)
    {
        int32_t n = Field(offset);
        if (n <= 0)
            return true;
        int32_t m = n;
        if (DuplicateMemo(&m) <= 0) {
            SetField(offset, 0);
            return MemoDataLength(n) < 0;
        }
        made.push_back(m);
        SetField(offset, m);
        return true;
    }

    int32_t GiveUp()
    {
        for (int32_t m : made)
            DeleteMemo(m);
        made.clear();
        return 0;
    }
};

bool DuplicateMemoNumber(Copy* c, int32_t* n)
{
    if (*n <= 0)
        return true;
    int32_t m = *n;
    if (DuplicateMemo(&m) <= 0)
        return false;
    c->made.push_back(m);
    *n = m;
    return true;
}

// A zone's reveal polygons: the connection memo lists memo numbers, each of
// which the copy needs for its own.
bool DuplicateConnections(Copy* c)
{
    int32_t conn = c->Field(kRoomConnections);
    int32_t count = conn > 0 ? GetConnMemoCount(conn) : 0;
    const int32_t* listed = count > 0 ? GetConnMemoData(conn) : nullptr;
    if (!listed) {
        c->SetField(kRoomConnections, 0);
        return true;
    }
    std::vector<int32_t> list(listed, listed + count);
    int32_t copy = NewMemo();
    if (copy <= 0) {
        OutOfMemoryFlag = true;
        return false;
    }
    c->made.push_back(copy);
    for (int32_t& n : list) {
        if (n == conn)
            n = copy;
        else if (!DuplicateMemoNumber(c, &n))
            return false;
    }
    if (!PutConnMemoData(copy, list.data(), count)) {
        OutOfMemoryFlag = true;
        return false;
    }
    c->SetField(kRoomConnections, copy);
    return true;
}

// Cuts records [first, first + m) out of a 1-based per-coordinate memo
// (roof sides, mesh heights) when it holds one entry per coordinate.
bool CutPerCoordinate(int32_t n, int32_t first, int32_t m, int32_t coords)
{
    const MemoHeader* head = n > 0 ? GetMemoHeader(n) : nullptr;
    if (!head || (head->kind != kMemoRsid && head->kind != kMemoMspz))
        return true;
    int kind = head->kind;
    int32_t size = kind == kMemoRsid ? 16 : 8;
    int32_t count = kind == kMemoRsid ? GetRsidMemoCount(n) : GetMspzMemoCount(n);
    Handle data = nullptr;
    if (count != coords || !GetMemoKindSize(n, &data, kind))
        return true;
    char* p = *data;
    std::memmove(p + first * size, p + (first + m) * size, size_t(count + 1 - first - m) * size);
    MemResize(data, (count + 1 - m) * size);
    bool stored = kind == kMemoRsid ? PutRsidMemo(n, &data) : PutMspzMemo(n, &data);
    if (!stored) {
        MemDisposeHandle(&data);
        OutOfMemoryFlag = true;
    }
    return stored;
}

// Removes the hole contour that the edge lies in from the copy's polygon,
// with its vertex ids and per-coordinate side data.
bool CutHoleContour(Copy* c, const HoleKind& k, int32_t edge)
{
    const int polyOffset = k.poly;
    PolyDesc d;
    std::memcpy(&d, c->rec.data() + polyOffset, sizeof d);
    if (d.polyMemo <= 0 || GetMemoNSubPolys(d.polyMemo) != d.nSubPolys || GetMemoNCoords(d.polyMemo) != d.nCoords)
        return false;
    int32_t contour = edge >= 1 && edge < d.nCoords ? ContourOfVertex(&d, edge) : 1;
    if (contour < 2)
        return false;
    Handle coords = nullptr, ends = nullptr, arcs = nullptr, ids = nullptr;
    if (!GetMemoPolygon(d.polyMemo, &coords, &ends, &arcs))
        return false;
    bool ok = d.vertexIdMemo <= 0 ||
              (GetVxidMemoCount(d.vertexIdMemo) == d.nCoords && GetVxidMemoSize(d.vertexIdMemo, &ids));
    PolyCounts counts{d.nCoords, d.nSubPolys, GetMemoNArcs(d.polyMemo)};
    int32_t first = 0, m = 0;
    ok = ok && DeletePolyContour(&counts, contour, coords, ends, ids, arcs, &first, &m, true);
    if (ok && (!PutMemoPolygon(d.polyMemo, &coords, &ends, &arcs, 0) || (ids && !PutVxidMemo(d.vertexIdMemo, &ids)))) {
        OutOfMemoryFlag = true;
        ok = false;
    }
    for (Handle* h : {&coords, &ends, &arcs, &ids})
        MemDisposeHandle(h);
    if (!ok)
        return false;
    for (int offset : k.perCoordinate)
        if (!CutPerCoordinate(c->Field(offset), first, m, d.nCoords))
            return false;
    d.nCoords = counts.nCoords;
    d.nSubPolys = counts.nSubPolys;
    d.nArcs = counts.nArcs;
    std::memcpy(c->rec.data() + polyOffset, &d, sizeof d);
    return true;
}

// Removes the level line that holds the (1-based) point from the copy's
// level memo.
bool CutLevelLine(Copy* c, int32_t point)
{
    int32_t n = c->Field(kMeshLevels);
    Handle levels = nullptr, ends = nullptr;
    if (n <= 0 || point < 1 || !GetMslvMemo(n, &levels, &ends))
        return false;
    SubListCounts counts{GetMslvMemoCount(n), GetMslvMemoIndexCount(n)};
    int32_t line = -1;
    for (int32_t k = 0; k < counts.entries && MemBytes(ends) >= (k + 1) * 4; k++)
        if (HandleData<int32_t>(ends)[k] >= point) {
            line = k;
            break;
        }
    bool ok = line >= 0 && DeletePolySubList(&counts, line, levels, ends, nullptr, nullptr);
    if (ok && !PutMslvMemo(n, &levels, &ends)) {
        OutOfMemoryFlag = true;
        ok = false;
    }
    MemDisposeHandle(&levels);
    MemDisposeHandle(&ends);
    return ok;
}

bool CutBeamHole(Copy* c, int32_t hole)
{
    int32_t n = c->Field(kBeamHoles);
    Handle records = nullptr;
    int32_t value = 0;
    if (n <= 0 || !GetBhidMemo(n, &records, &value))
        return false;
    int32_t count = MemBytes(records) / 40;
    bool ok = hole >= 1 && hole <= count;
    if (ok) {
        char* p = *records;
        std::memmove(p + (hole - 1) * 40, p + hole * 40, size_t(count - hole) * 40);
        if (!PutBhidMemoData(n, p, count - 1, value)) {
            OutOfMemoryFlag = true;
            ok = false;
        }
    }
    MemDisposeHandle(&records);
    return ok;
}

// A copy of the label for the new owner; 0 when there is none or no memory.
int32_t CopyLabel(int32_t label, int32_t owner)
{
    if (!Live(kTypeLabel, label))
        return 0;
    int32_t copy = NewElemRec(kTypeLabel, true);
    if (copy <= 0)
        return 0;
    LabelRec r = *GetLabelPtr(label);
    r.head.unId = NewUnId();
    Wr32(&r, kLabelOwner, owner);
    bool symbol = r.contentKind == ElemKindCode("SYMB");
    for (int offset : {120, symbol ? 292 : 172}) {
        int32_t n = Rd32(&r, offset);
        if (n > 0 && DuplicateMemo(&n) <= 0)
            n = 0;
        Wr32(&r, offset, n);
    }
    PutLabelRec(copy, &r);
    return copy;
}

int32_t CopyGableChain(int32_t first)
{
    int32_t copyFirst = 0, previous = 0;
    for (int32_t g = first, n = ElemCountOf(kTypeGable); ElemIndexValid(kTypeGable, g) && n > 0; n--) {
        int32_t copy = NewElemRec(kTypeGable, true);
        if (copy <= 0)
            break;
        GableRec r = *GetGablePtr(g);
        g = r.nextInChain;
        r.head.unId = NewUnId();
        r.nextInChain = 0;
        if (!copyFirst)
            copyFirst = copy;
        if (Rd32(&r, kGableFirst) == first)
            Wr32(&r, kGableFirst, copyFirst);
        PutGableRec(copy, &r);
        if (previous)
            GetGablePtr(previous)->nextInChain = copy;
        previous = copy;
    }
    if (previous)
        StampElemCheck(GetGablePtr(previous), false);
    return copyFirst;
}

int32_t CopyAreaNote(int32_t note, int32_t owner)
{
    if (!Live(kTypeNote, note))
        return 0;
    int32_t copy = NewElemRec(kTypeNote, true);
    if (copy <= 0)
        return 0;
    NoteRec r = *GetNotePtr(note);
    Wr32(&r, kNoteOwner, owner);
    PutNoteRec(copy, &r);
    return copy;
}

void EnterIndexMap(ElemTypeCode type, int32_t old, int32_t copy)
{
    Handle map = GetElemIndexMap(type);
    if (map && MemBytes(map) >= (old + 1) * 4)
        HandleData<int32_t>(map)[old] = copy;
}

// The element is replaced by a copy that cut changed: the old one is
// deleted, the copy stored, logged and drawn.
template <typename Cut>
int32_t Replace(const HoleKind& k, int32_t old, Cut cut)
{
    if (!Live(k.type, old))
        return 0;
    const UndoHost& host = CurrentUndoHost();
    Copy c;
    const char* from = static_cast<const char*>(ElemRec(k.type, old));
    c.rec.assign(from, from + GetElemRecSize(k.type));
    for (int offset : k.memos)
        if (!c.DuplicateMemoAt(offset))
            return c.GiveUp();
    if (k.type == kTypeRoom && !DuplicateConnections(&c))
        return c.GiveUp();
    if (!cut(&c))
        return c.GiveUp();
    int32_t copy = NewElemRec(k.type, true);
    if (copy <= 0)
        return c.GiveUp();
    host.drawElem(k.type, old, true);
    if (k.type == kTypeMesh)
        c.SetField(kMeshCacheEntry, 0);
    c.SetField(k.label, CopyLabel(c.Field(k.label), copy));
    if (k.gables)
        c.SetField(k.gables, CopyGableChain(c.Field(k.gables)));
    if (k.areaNote)
        c.SetField(k.areaNote, CopyAreaNote(c.Field(k.areaNote), copy));
    PutElemRec(k.type, copy, c.rec.data());
    EnterIndexMap(k.type, old, copy);
    DeleteElem(k.type, old, false);
    UndoLogElem(ElemTypeUndoCode(k.type), copy);
    if (k.areaNote)
        host.fillAreaTextChanged(copy);
    host.drawElem(k.type, copy, false);
    return copy;
}

int32_t RemoveContourHole(const HoleKind& k, int32_t index, int32_t edge)
{
    return Replace(k, index, [&](Copy* c) { return CutHoleContour(c, k, edge); });
}

}  // namespace

int32_t RemoveCeilHole(int32_t ceil, int32_t edge) { return RemoveContourHole(kCeil, ceil, edge); }
int32_t RemoveNewRoofHole(int32_t roof, int32_t edge) { return RemoveContourHole(kRoof, roof, edge); }
int32_t RemoveMeshHole(int32_t mesh, int32_t edge) { return RemoveContourHole(kMesh, mesh, edge); }
int32_t RemoveRoomHole(int32_t room, int32_t edge) { return RemoveContourHole(kRoom, room, edge); }
int32_t RemoveHatchHole(int32_t hatch, int32_t edge) { return RemoveContourHole(kHatch, hatch, edge); }

int32_t RemoveMeshLevelLine(int32_t mesh, int32_t point)
{
    return Replace(kMesh, mesh, [&](Copy* c) { return CutLevelLine(c, point); });
}

int32_t RemoveBeamHole(int32_t beam, int32_t hole)
{
    return Replace(kBeam, beam, [&](Copy* c) { return CutBeamHole(c, hole); });
}

bool DeleteSelectedSubElement(bool nested)
{
    SelectionList& sel = CurrentSelection();
    // Exactly one entry that may be edited; the others are not touched.
    int32_t modifiable = 0;
    CountSelection(&modifiable);
    int32_t only = modifiable == 1 ? NextSelEntry(1, true) : 0;
    SelEntry* entry = only ? HandleData<SelEntry>(sel.entries) + only : nullptr;
    if (!entry || (entry->neigType != 'E' && !(entry->flags & 1)))
        return false;
    if (!nested)
        BeginUndoStepChecked(kRemoveHoleCommand);
    int32_t element = entry->element, sub = entry->subIndex;
    switch (entry->neigType) {
    case 12: RemoveCeilHole(element, sub); break;
    case 14: RemoveMeshHole(element, sub); break;
    case 16: RemoveNewRoofHole(element, sub); break;
    case 18: RemoveRoomHole(element, sub); break;
    case 23: RemoveHatchHole(element, sub); break;
    case 67: RemoveMeshLevelLine(element, sub); break;
    case 69: RemoveBeamHole(element, sub); break;
    default: break;
    }
    entry = HandleData<SelEntry>(sel.entries) + only;
    entry->flags &= uint8_t(~1u);
    if (entry->neigType == 69)
        entry->neigType = 64;
    if (!nested)
        EndUndoStep(kRemoveHoleCommand);
    return true;
}
