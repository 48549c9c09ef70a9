// The renderers' per-body, per-polygon and per-edge records of the model
// and their reset.
#include <algorithm>
#include <cstring>

#include "attrtables3d.h"
#include "model3d.h"
#include "modellists.h"
#include "modeltable.h"

namespace {

template <typename T>
void ElemPtr(VMDESC* vm, T** out, int32_t i)
{
    *out = vm && vm->elemSize ? static_cast<T*>(VMElemPtr(vm, i)) : nullptr;
}

VMDESC* UBody() { return CurModel() ? &CurModel()->ubody : nullptr; }
VMDESC* UPgon() { return CurModel() ? &CurModel()->upgon : nullptr; }
VMDESC* UEdge() { return CurModel() ? &CurModel()->uedge : nullptr; }

void Part(VMDESC* vm, int32_t first, int32_t last, int16_t mode)
{
    if (vm && vm->elemSize)
        VMGetDescPart(vm, first, last, mode);
}

int16_t Load(VMDESC* vm, int32_t i)
{
    if (!vm || !vm->elemSize)
        return kModelFailed;
    if (vm->partLast < vm->partFirst)
        VMGetDescPart(vm, i, i, vm->access ? vm->access : kModelRead);
    return VMGetHandle(vm);
}

void Ready(VMDESC* vm)
{
    if (vm && vm->elemSize)
        VMReadyVMDESC(vm);
}

void Mode(VMDESC* vm, int16_t mode)
{
    if (vm)
        vm->access = mode;
}

// The arrays emptied by a reset of the projection.
template <typename F>
void ForEachProjectionArray(Model3D* m, F f)
{
    for (VMDESC* vm : {&m->upgon, &m->uedge, &m->hedge, &m->hvert, &m->hpgonA, &m->hpverA, &m->hpgonB,
                       &m->hpverB, &m->rend40, &m->rend56})
        if (vm->elemSize)
            f(vm);
}

int64_t Bytes(const VMDESC& vm) { return int64_t(vm.count) * vm.elemSize; }

int64_t ResidentBytes(const VMDESC& vm)
{
    if (!vm.window || vm.winLast < vm.winFirst)
        return 0;
    return int64_t(vm.winLast - vm.winFirst + 1) * vm.elemSize;
}

int32_t Capped(int64_t bytes) { return int32_t(std::min<int64_t>(bytes, INT32_MAX)); }

}  // namespace

void GetBodyInfoPtr(UBODY** out, int32_t i) { ElemPtr(UBody(), out, i); }
int32_t GetBodyInfoCount() { return UBody() ? UBody()->count : 0; }
void SetBodyInfoRange(int32_t first, int32_t last, int16_t mode) { Part(UBody(), first, last, mode); }

void SelectBodyInfosFrom(int32_t first, int16_t mode, bool limit)
{
    VMDESC* vm = UBody();
    if (!vm)
        return;
    const bool limited = limit && ((GetModelPartState(12) & 0xc) || (GetModelPartState(15) & 0xc));
    Part(vm, first, limited ? CurModel()->bodyLimit : vm->count, mode);
}

void SetBodyInfoAccessMode(int16_t mode) { Mode(UBody(), mode); }
int16_t GetBodyInfoHandle(int32_t i) { return Load(UBody(), i); }
void ReadyBodyInfoDesc() { Ready(UBody()); }
void GetModelAuxRecPtr(UPGON** out, int32_t i) { ElemPtr(UPgon(), out, i); }
int32_t GetModelAuxRecCount() { return UPgon() ? UPgon()->count : 0; }
void SetModelAuxRecRange(int32_t first, int32_t last, int16_t mode) { Part(UPgon(), first, last, mode); }
void SetModelAuxRecPart(int32_t first, int16_t mode) { Part(UPgon(), first, GetModelAuxRecCount(), mode); }
void SetModelAuxRecAccessMode(int16_t mode) { Mode(UPgon(), mode); }
int16_t GetModelAuxRecHandle(int32_t i) { return Load(UPgon(), i); }
void ReadyModelAuxRecDesc() { Ready(UPgon()); }
void GetModelWordPtr(int16_t** out, int32_t i) { ElemPtr(UEdge(), out, i); }
int32_t GetModelWordCount() { return UEdge() ? UEdge()->count : 0; }
void SetModelWordRange(int32_t first, int32_t last, int16_t mode) { Part(UEdge(), first, last, mode); }
void SetModelWordPart(int32_t first, int16_t mode) { Part(UEdge(), first, GetModelWordCount(), mode); }
void SetModelWordAccessMode(int16_t mode) { Mode(UEdge(), mode); }
int16_t GetModelWordHandle(int32_t i) { return Load(UEdge(), i); }
void ReadyModelWordDesc() { Ready(UEdge()); }

void ResetBodyInfo(int32_t i)
{
    VMDESC* vm = UBody();
    if (!vm || CheckModelIndex(vm, i))
        return;
    const UBODY reset = {0x2000, {}, 0, 0, 0, -1, -2, -1, -2, {}};
    const int16_t mode = vm->access;
    vm->access = kModelReadWrite;
    std::memcpy(VMElemPtr(vm, i), &reset, sizeof reset);
    vm->access = mode;
}

void ResetBodyInfos(bool keep)
{
    Model3D* m = CurModel();
    if (!m)
        return;
    FreeBody2Set(true);
    const int32_t bodies = GetBodyCount();
    bool kept = false;
    if (keep && bodies > 0 && m->ubody.elemSize) {
        if (VMReal(&m->ubody, bodies, std::max(bodies, m->first[kArrBody]->capacity)) == 0) {
            VMGetDescPart(&m->ubody, 1, bodies, kModelReadWrite);
            for (int32_t i = 1; i <= bodies; ++i)
                ResetBodyInfo(i);
            VMReadyVMDESC(&m->ubody);
            kept = true;
        }
    }
    if (!kept && m->ubody.elemSize)
        VMReInit(&m->ubody, false);
    ForEachProjectionArray(m, [](VMDESC* vm) { VMReInit(vm, false); });
    m->curHpgon = &m->hpgonA;
    m->curHpver = &m->hpverA;
    if (m->ulght.handle)
        ListSetCount(&m->ulght, 0, 10);
}

void ResetProjection()
{
    Model3D* m = CurModel();
    if (!m)
        return;
    if (m->ubody.elemSize)
        VMReInit(&m->ubody, true);
    ForEachProjectionArray(m, [](VMDESC* vm) { VMReInit(vm, true); });
    m->curHpgon = &m->hpgonA;
    m->curHpver = &m->hpverA;
    if (m->ulght.handle)
        ListSetCount(&m->ulght, 0, 10);
}

void ResetModelForUpdate()
{
    if (!CurModel())
        return;
    ResetBodyInfos(true);
    SetModelPartState(3, 0);
    SetModelWord(3, 2);
    ResetModelParts();
    SetModelFlags(kModelNeedsUpdate);
    ClearPartMark3();
}

void GrowModelBoxByBody(int32_t i, int32_t last, bool first)
{
    Model3D* m = CurModel();
    if (!m || CheckModelIndex(&m->ubody, i))
        return;
    VMGetDescPart(&m->ubody, i, last, kModelReadWrite);
    UBODY info;
    std::memcpy(&info, VMElemPtr(&m->ubody, i), sizeof info);
    double box[6];
    GetModelBox(box);
    for (int a = 0; a < 3; ++a) {
        const double lo = info.box[a] - 0.001, hi = info.box[3 + a] + 0.001;
        if (first || info.box[a] < box[a])
            box[a] = lo;
        if (first || info.box[3 + a] > box[3 + a])
            box[3 + a] = hi;
    }
    SetModelBox(box);
    ResetBodyInfo(i);
    VMGetDescPart(&m->ubody, i, last, kModelRead);
}

int16_t AddBodyInfos(int32_t nAux, int32_t nWords, int32_t* outAux, int32_t* outWords, int16_t* outDone)
{
    Model3D* m = CurModel();
    *outAux = *outWords = -1;
    if (!m || VMNspac(&m->upgon, nAux, outAux) || VMNspac(&m->uedge, nWords, outWords) || *outAux < 1 ||
        *outWords < 1) {
        *outAux = *outWords = -1;
        return kModelFailed;
    }
    *outDone = 1;
    return 0;
}

int16_t SizeBodyInfos(int32_t nBodies, int32_t nAux, int32_t nWords)
{
    Model3D* m = CurModel();
    if (!m)
        return kModelFailed;
    int16_t err = VMReal(&m->ubody, nBodies, nBodies);
    if (!err)
        err = VMReal(&m->upgon, -1, m->upgon.count + nAux);
    if (!err)
        err = VMReal(&m->uedge, -1, m->uedge.count + nWords);
    return err;
}

void* GetULghtPtr(int32_t i)
{
    Model3D* m = CurModel();
    return m && m->ulght.handle && i >= 0 && i < m->ulght.capacity ? ListElem(&m->ulght, i) : nullptr;
}

int32_t GetULghtCount() { return CurModel() ? CurModel()->ulght.count : 0; }

void SetULghtCountFromLights()
{
    Model3D* m = CurModel();
    if (m && m->ulght.handle)
        ListSetCount(&m->ulght, GetLghtCount(), GetLghtCount());
}

int32_t ProjectedMemorySize()
{
    Model3D* m = CurModel();
    if (!m)
        return 0;
    int64_t bytes = Bytes(m->ubody) + int64_t(52) * GetLghtCount();
    for (const VMDESC* vm : {&m->upgon, &m->uedge, &m->hedge, &m->hvert, &m->hpgonA, &m->hpverA, &m->hpgonB,
                             &m->hpverB})
        bytes += Bytes(*vm);
    return Capped(bytes);
}

int32_t ProjectedResidentSize()
{
    Model3D* m = CurModel();
    if (!m)
        return 0;
    int64_t bytes = ResidentBytes(m->ubody) + int64_t(52) * GetLghtCount();
    for (const VMDESC* vm : {&m->upgon, &m->uedge, &m->hedge, &m->hvert, &m->hpgonA, &m->hpverA, &m->hpgonB,
                             &m->hpverB})
        bytes += ResidentBytes(*vm);
    return Capped(bytes);
}
