// The accessor families of the model's arrays, first and second set.
#include <algorithm>
#include <cstdlib>

#include "model3d.h"
#include "reports.h"

namespace {

VMDESC* First(ModelArray slot) { return CurModel() ? CurModel()->first[slot] : nullptr; }
VMDESC* Second(ModelArray slot) { return CurModel() ? CurModel()->second[slot] : nullptr; }

template <typename T>
void ElemPtr(VMDESC* vm, T** out, int32_t i)
{
    *out = vm ? static_cast<T*>(VMElemPtr(vm, i)) : nullptr;
}

int32_t Count(const VMDESC* vm) { return vm ? vm->count : 0; }

void Part(VMDESC* vm, int32_t first, int32_t last, int16_t mode)
{
    if (vm)
        VMGetDescPart(vm, first, last, mode);
}

void From(VMDESC* vm, int32_t first, int16_t mode)
{
    if (vm)
        VMGetDescPart(vm, first, vm->count, mode);
}

void Mode(VMDESC* vm, int16_t mode)
{
    if (vm)
        vm->access = mode;
}

// Loads the storage part that holds element i.
int16_t Load(VMDESC* vm, int32_t i)
{
    if (!vm)
        return kModelFailed;
    if (vm->partLast < vm->partFirst)
        VMGetDescPart(vm, i, i, vm->access ? vm->access : kModelRead);
    return VMGetHandle(vm);
}

void Ready(VMDESC* vm)
{
    if (vm)
        VMReadyVMDESC(vm);
}

int16_t Truncate(VMDESC* vm, int32_t n)
{
    if (!vm || n < 0 || n > vm->count)
        return kModelFailed;
    vm->count = n;
    return 0;
}

bool LimitActive()
{
    return (GetModelPartState(12) & 0xc) || (GetModelPartState(15) & 0xc);
}

void FromLimited(VMDESC* vm, int32_t first, int16_t mode, bool limit)
{
    if (!vm)
        return;
    const int32_t last = limit && LimitActive() ? CurModel()->bodyLimit : vm->count;
    VMGetDescPart(vm, first, last, mode);
}

}  // namespace

#define SW_MODEL_ARRAY(T, X, Xs, slot)                                                                      \
    void Get##X##Ptr(T** out, int32_t i) { ElemPtr(First(slot), out, i); }                                      \
    int32_t Get##X##Count() { return Count(First(slot)); }                                                  \
    void Set##X##Part(int32_t first, int32_t last, int16_t mode) { Part(First(slot), first, last, mode); }   \
    void Select##X##Range(int32_t first, int32_t last, int16_t mode) { Part(First(slot), first, last, mode); } \
    void Set##X##AccessMode(int16_t mode) { Mode(First(slot), mode); }                                       \
    int16_t Get##X##Handle(int32_t i) { return Load(First(slot), i); }                                      \
    void Ready##X##Desc() { Ready(First(slot)); }                                                            \
    void Get##X##2Ptr(T** out, int32_t i) { ElemPtr(Second(slot), out, i); }                                    \
    int32_t Get##X##2Count() { return Count(Second(slot)); }                                                \
    int16_t Get##X##2Handle(int32_t i) { return Load(Second(slot), i); }                                    \
    void Ready##X##2Desc() { Ready(Second(slot)); }
SW_MODEL_ARRAY(BODY, Body, Bodies, kArrBody)
SW_MODEL_ARRAY(TRAN, Tran, Trans, kArrTran)
SW_MODEL_ARRAY(PGON, Pgon, Pgons, kArrPgon)
SW_MODEL_ARRAY(int32_t, Pedg, Pedgs, kArrPedg)
SW_MODEL_ARRAY(EDGE, Edge, Edges, kArrEdge)
SW_MODEL_ARRAY(VERT, Vert, Verts, kArrVert)
SW_MODEL_ARRAY(VECT, Vect, Vects, kArrVect)
SW_MODEL_ARRAY(HOTS, Hots, Hots, kArrHots)
SW_MODEL_ARRAY(TEVE, Teve, Teves, kArrTeve)
#undef SW_MODEL_ARRAY

void SelectBodiesFrom(int32_t first, int16_t mode, bool limit) { FromLimited(First(kArrBody), first, mode, limit); }
void SelectBodies2From(int32_t first, int16_t mode, bool limit) { FromLimited(Second(kArrBody), first, mode, limit); }
void SelectVocasFrom(int32_t first, int16_t mode, bool limit) { FromLimited(First(kArrVoca), first, mode, limit); }
void SelectTransFrom(int32_t first, int16_t mode) { From(First(kArrTran), first, mode); }
void SelectPgonsFrom(int32_t first, int16_t mode) { From(First(kArrPgon), first, mode); }
void SelectPedgsFrom(int32_t first, int16_t mode) { From(First(kArrPedg), first, mode); }
void SelectEdgesFrom(int32_t first, int16_t mode) { From(First(kArrEdge), first, mode); }
void SelectVertsFrom(int32_t first, int16_t mode) { From(First(kArrVert), first, mode); }
void SelectVectsFrom(int32_t first, int16_t mode) { From(First(kArrVect), first, mode); }
void SelectHotsFrom(int32_t first, int16_t mode) { From(First(kArrHots), first, mode); }
void SelectTevesFrom(int32_t first, int16_t mode) { From(First(kArrTeve), first, mode); }

int16_t SetBodyCount(int32_t n) { return Truncate(First(kArrBody), n); }
int16_t SetPgonCount(int32_t n) { return Truncate(First(kArrPgon), n); }
int16_t SetPedgCount(int32_t n) { return Truncate(First(kArrPedg), n); }
int16_t SetEdgeCount(int32_t n) { return Truncate(First(kArrEdge), n); }
int16_t SetVertCount(int32_t n) { return Truncate(First(kArrVert), n); }
int16_t SetVectCount(int32_t n) { return Truncate(First(kArrVect), n); }
int16_t SetHotsCount(int32_t n) { return Truncate(First(kArrHots), n); }
int16_t SetTeveCount(int32_t n) { return Truncate(First(kArrTeve), n); }
int16_t SetVocaCount(int32_t n) { return Truncate(First(kArrVoca), n); }
void SetVocaPart(int32_t first, int32_t last, int16_t mode) { Part(First(kArrVoca), first, last, mode); }
void ReadyVocaDesc() { Ready(First(kArrVoca)); }

void SetBody2Part(int32_t first, int32_t last, int16_t mode) { Part(Second(kArrBody), first, last, mode); }
void SetTran2Range(int32_t first, int32_t last, int16_t mode) { Part(Second(kArrTran), first, last, mode); }
void SetPgon2Range(int32_t first, int32_t last, int16_t mode) { Part(Second(kArrPgon), first, last, mode); }
void SetPedg2Range(int32_t first, int32_t last, int16_t mode) { Part(Second(kArrPedg), first, last, mode); }
void SetEdge2Range(int32_t first, int32_t last, int16_t mode) { Part(Second(kArrEdge), first, last, mode); }
void SetVert2Range(int32_t first, int32_t last, int16_t mode) { Part(Second(kArrVert), first, last, mode); }
void SetVect2Range(int32_t first, int32_t last, int16_t mode) { Part(Second(kArrVect), first, last, mode); }
void SetHots2Range(int32_t first, int32_t last, int16_t mode) { Part(Second(kArrHots), first, last, mode); }
void SetTeve2Range(int32_t first, int32_t last, int16_t mode) { Part(Second(kArrTeve), first, last, mode); }
void SetTran2Part(int32_t first, int16_t mode) { From(Second(kArrTran), first, mode); }
void SetPgon2Part(int32_t first, int16_t mode) { From(Second(kArrPgon), first, mode); }
void SetPedg2Part(int32_t first, int16_t mode) { From(Second(kArrPedg), first, mode); }
void SetEdge2Part(int32_t first, int16_t mode) { From(Second(kArrEdge), first, mode); }
void SetVert2Part(int32_t first, int16_t mode) { From(Second(kArrVert), first, mode); }
void SetVect2Part(int32_t first, int16_t mode) { From(Second(kArrVect), first, mode); }
void SetHots2Part(int32_t first, int16_t mode) { From(Second(kArrHots), first, mode); }
void SetTeve2Part(int32_t first, int16_t mode) { From(Second(kArrTeve), first, mode); }
void SetBody2AccessMode(int16_t mode) { Mode(Second(kArrBody), mode); }
void SetTran2AccessMode(int16_t mode) { Mode(Second(kArrTran), mode); }
void SetPgon2AccessMode(int16_t mode) { Mode(Second(kArrPgon), mode); }
void SetEdge2AccessMode(int16_t mode) { Mode(Second(kArrEdge), mode); }

VMDESC* ModelArrayDesc(ModelArray slot) { return First(slot); }
VMDESC* ModelArrayDesc2(ModelArray slot) { return Second(slot); }

int16_t CheckModelIndex(const VMDESC* vm, int32_t i)
{
    if (vm && i >= 1 && i <= vm->count)
        return 0;
    return OUcgError(2, 101);
}

void SetAllAccessModes(int16_t mode)
{
    for (int slot = 0; slot < kModelArrays; ++slot)
        Mode(First(ModelArray(slot)), mode);
}

void ReserveNextRanges()
{
    static const int32_t kAhead[kModelArrays] = {20, 10, 600, 2400, 1200, 1200, 400, 10, 600, 0};
    for (int slot = 0; slot < kModelArrays; ++slot) {
        VMDESC* vm = First(ModelArray(slot));
        if (vm && slot != kArrVoca)
            VMGetDescPart(vm, vm->count + 1, vm->count + 1 + kAhead[slot], kModelReadWrite);
    }
}

// --- Geometry -------------------------------------------------------------

namespace {

void VectOfPgon(VMDESC* vects, int32_t firstVect, int32_t signedIndex, double* x, double* y, double* z,
                const TRAN* tran)
{
    *x = *y = *z = 0;
    const int64_t i64 = int64_t(firstVect) + std::abs(int64_t(signedIndex)) - 1;
    const int32_t i = i64 > INT32_MAX || i64 < 0 ? 0 : int32_t(i64);
    if (CheckModelIndex(vects, i))
        return;
    const VECT* v = static_cast<const VECT*>(VMElemPtr(vects, i));
    const double sign = signedIndex > 0 ? 1.0 : -1.0;
    *x = sign * v->x;
    *y = sign * v->y;
    *z = sign * v->z;
    if (tran && !(tran->status & kTranUnitMatrix))
        TMVector(tran, x, y, z);
}

}  // namespace

void GetMainVectOfPgon(int32_t firstVect, int32_t signedIndex, double* x, double* y, double* z, const TRAN* tran)
{
    VectOfPgon(First(kArrVect), firstVect, signedIndex, x, y, z, tran);
}

void GetVectOfPgon(int32_t firstVect, int32_t signedIndex, double* x, double* y, double* z, const TRAN* tran)
{
    VectOfPgon(Second(kArrVect), firstVect, signedIndex, x, y, z, tran);
}

int32_t GetPedgStartVert(int32_t firstEdge, int32_t lastEdge, int32_t pedgIndex)
{
    VMDESC* pedgs = First(kArrPedg);
    VMDESC* edges = First(kArrEdge);
    if (CheckModelIndex(pedgs, pedgIndex))
        return kModelFailed;
    const int32_t e = *static_cast<const int32_t*>(VMElemPtr(pedgs, pedgIndex));
    if (e == 0)
        return -1;
    const int64_t edge = int64_t(firstEdge) + std::abs(int64_t(e)) - 1;
    if (edge > lastEdge || CheckModelIndex(edges, int32_t(edge)))
        return kModelFailed;
    const EDGE* rec = static_cast<const EDGE*>(VMElemPtr(edges, int32_t(edge)));
    return e > 0 ? rec->vert1 : rec->vert2;
}
