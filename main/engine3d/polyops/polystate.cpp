// The work state of the polygon operations and its nesting brackets.
#include <cstring>

#include "client.h"
#include "modellists.h"
#include "polyengine.h"

namespace {

constexpr PolyOpParams kDefaults = {0.0001, 0.00001, 50.0, 0.00001, false, false, true};

PolyOpState state = {0, -1, {}, {}, {}, nullptr, 0, 0, 0, false, kDefaults};
int32_t depth = -1;
DynArray saved = {};  // one state per open outer level

void FreeArrays()
{
    ListFree(&state.contours);
    ListFree(&state.vertices);
    ListFree(&state.arcs);
}

}  // namespace

PolyOpState& PolyState() { return state; }
int32_t PolyDepth() { return depth; }

PolyVertex* PV(int32_t i) { return static_cast<PolyVertex*>(ListElem(&state.vertices, i)); }
PolyContour* PC(int32_t i) { return static_cast<PolyContour*>(ListElem(&state.contours, i)); }
PolyArcRec* PA(int32_t i) { return static_cast<PolyArcRec*>(ListElem(&state.arcs, i)); }
int32_t PolyVertexCount() { return state.vertices.handle ? state.vertices.count : 0; }
int32_t PolyContourCount() { return state.contours.handle ? state.contours.count : 0; }

PolyOpParams* PolyOpParamsPtr() { return &state.params; }

void SW_POLY_CALL PolyOpSetParams(double eps, double minEdgeLen, double fineEps, double fineInvLen)
{
    state.params.eps = eps;
    state.params.minEdgeLen = minEdgeLen;
    state.params.fineEps = fineEps;
    state.params.fineInvLen = fineInvLen;
    state.params.operandLoaded = false;
    state.params.reuseOperand = false;
}

int16_t SW_POLY_CALL PolyOpBegin()
{
    ++depth;
    if (depth > 0) {
        if (!saved.handle && ListInit(&saved, 2, int32_t(sizeof(PolyOpState)))) {
            depth = -1;
            return kPolyMemFull;
        }
        if (saved.count < depth && ListAppendN(&saved, depth - saved.count) < 0) {
            depth = -1;
            return kPolyMemFull;
        }
        std::memcpy(ListElem(&saved, depth), &state, sizeof state);
    }
    // The outer level's arrays live on in the saved record.
    state.contours = state.vertices = state.arcs = DynArray{};
    state.links = nullptr;
    state.linkCapacity = state.linkCount = 0;
    state.keptContours = 0;
    state.keptFine = false;
    state.params = kDefaults;
    state.code = 0;
    state.relation = -1;
    if (ListInit(&state.contours, 30, int32_t(sizeof(PolyContour))) ||
        ListInit(&state.vertices, 30, int32_t(sizeof(PolyVertex))) ||
        ListInit(&state.arcs, 30, int32_t(sizeof(PolyArcRec))))
        return kPolyMemFull;
    return 0;
}

void SW_POLY_CALL PolyOpEnd()
{
    FreeArrays();
    PolyFreeLinkTable();
    if (depth < 0)
        return;
    if (depth > 0 && saved.handle && saved.count >= depth) {
        std::memcpy(&state, ListElem(&saved, depth), sizeof state);
        saved.count = depth - 1;
        if (depth == 1)
            ListFree(&saved);
    }
    --depth;
}

void PolyResetArrays(bool keep)
{
    if (keep && state.keptContours > 0 && state.keptContours <= PolyContourCount()) {
        state.contours.count = state.keptContours;
        state.vertices.count = PC(state.keptContours)->last;
        return;
    }
    ListSetCount(&state.contours, 0, 30);
    ListSetCount(&state.vertices, 0, 30);
    state.keptContours = 0;
    state.keptFine = false;
}
