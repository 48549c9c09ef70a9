// Emptying, dropping and completing body records, cut lists, the texture
// list swap and the body-stored callback.
#include <algorithm>
#include <cstring>

#include "attrtables3d.h"
#include "bodyops.h"
#include "client.h"
#include "enginehost.h"
#include "modellists.h"
#include "modeltable.h"

namespace {

template <typename T>
bool Read(VMDESC* vm, int32_t i, T* out)
{
    if (!vm || i < 1 || i > vm->count)
        return false;
    std::memcpy(static_cast<void*>(out), VMElemPtr(vm, i), sizeof *out);
    return true;
}

template <typename T>
void Write(VMDESC* vm, int32_t i, const T& record, int16_t mode)
{
    const int16_t before = vm->access;
    vm->access = mode;
    std::memcpy(VMElemPtr(vm, i), &record, sizeof record);
    vm->access = before;
}

void MakeEmpty(BODY* b)
{
    b->status = kBodyDeleted;
    for (int32_t* pair : {&b->fpgon, &b->fpedg, &b->fedge, &b->fvert, &b->fvect, &b->fhots}) {
        pair[0] = 0;
        pair[1] = -1;
    }
    b->fteve = 0;
    b->type = kBodyEmpty;
}

void FreeCutLists(VMDESC* pgons)
{
    if (!pgons || pgons->elemSize == 0)
        return;
    VMGetDescPart(pgons, 1, pgons->count, kModelReadWrite);
    for (int32_t i = 1; i <= pgons->count; ++i) {
        PGON p;
        Read(pgons, i, &p);
        if (p.cutList == 0)
            continue;
        // Handles lie below 4 GB: the 32-bit field holds the handle itself.
        Handle h = reinterpret_cast<Handle>(uintptr_t(uint32_t(p.cutList)));
        p.cutList = 0;
        Write(pgons, i, p, kModelReadWrite);
        MemDisposeHandle(&h);
    }
    VMReadyVMDESC(pgons);
}

DynArray setAsideTextures = {};
bool texturesSetAside = false;

// Cuts an array to count elements when it holds more.
void CutTo(VMDESC* vm, int32_t count)
{
    if (vm && count >= 0 && count <= vm->count)
        VMReal(vm, count, count);
}

}  // namespace

void EmptyBody(int32_t i)
{
    VMDESC* bodies = ModelArrayDesc(kArrBody);
    BODY b;
    if (!Read(bodies, i, &b))
        return;
    MakeEmpty(&b);
    Write(bodies, i, b, kModelForward);
}

void EmptyBody2(int32_t i)
{
    VMDESC* bodies = ModelArrayDesc2(kArrBody);
    BODY b;
    if (bodies == ModelArrayDesc(kArrBody) || !Read(bodies, i, &b))
        return;
    MakeEmpty(&b);
    b.itran = 0;
    b.wrap = 0;
    std::memset(b.coor, 0, sizeof b.coor);
    Write(bodies, i, b, kModelForward);
}

void DropLastBody(bool extras)
{
    VMDESC* bodies = ModelArrayDesc(kArrBody);
    BODY b;
    if (!bodies || !Read(bodies, bodies->count, &b))
        return;
    const int32_t n = bodies->count;
    VMReal(bodies, n - 1, n - 1);
    const std::pair<ModelArray, int32_t*> ranges[] = {{kArrPgon, &b.fpgon}, {kArrPedg, &b.fpedg}, {kArrEdge, &b.fedge},
                                                      {kArrVert, &b.fvert}, {kArrVect, &b.fvect}};
    for (const auto& [slot, pair] : ranges)
        if (pair[1] >= pair[0] && pair[0] > 0)
            CutTo(ModelArrayDesc(slot), pair[0] - 1);
    if (b.fteve > 0 && b.lvert >= b.fvert)
        CutTo(ModelArrayDesc(kArrTeve), b.fteve - 1);
    if (extras) {
        if (b.lhots >= b.fhots && b.fhots > 0)
            CutTo(ModelArrayDesc(kArrHots), b.fhots - 1);
        CutTo(ModelArrayDesc(kArrVoca), n - 1);
    }
}

void ExtendArraysToLastBody()
{
    VMDESC* bodies = ModelArrayDesc(kArrBody);
    BODY b;
    if (!bodies || bodies->count == 0 || !Read(bodies, bodies->count, &b))
        return;
    const std::pair<ModelArray, int32_t> lasts[] = {{kArrPgon, b.lpgon}, {kArrPedg, b.lpedg}, {kArrEdge, b.ledge},
                                                    {kArrVert, b.lvert}, {kArrVect, b.lvect}, {kArrHots, b.lhots}};
    for (const auto& [slot, last] : lasts) {
        VMDESC* vm = ModelArrayDesc(slot);
        if (vm && vm->count < last)
            VMReal(vm, last, last);
    }
}

bool BodyHasNoEdges(int32_t i)
{
    BODY b;
    return !Read(ModelArrayDesc(kArrBody), i, &b) || b.ledge < b.fedge;
}

int32_t NewEmptyBody(int32_t i, int16_t kind, int16_t elemKind)
{
    Model3D* m = CurModel();
    if (!m)
        return kModelFailed;
    VMDESC* bodies2 = m->second[kArrBody];
    const bool own = HasOwnSecondSet();
    if (i == -1) {
        if (VMSpac(bodies2, &i))
            return kModelFailed;
        if (own) {
            int32_t first = 0, info = 0;
            if (VMSpac(m->first[kArrBody], &first) || first != i || AddVocas(1) != i ||
                SetVoca2Kind(i, elemKind) || VMSpac(&m->ubody, &info) || info != i)
                return kModelFailed;
        }
    }
    if (i < 1 || i > bodies2->count)
        return kModelFailed;
    BODY b = {};
    b.type = kind;
    for (int32_t* pair : {&b.fpgon, &b.fpedg, &b.fedge, &b.fvert, &b.fvect, &b.fhots}) {
        pair[0] = 0;
        pair[1] = -1;
    }
    Write(bodies2, i, b, kModelReadWrite);
    if (own && i <= m->first[kArrBody]->count) {
        b.sbkgc = -1;
        Write(m->first[kArrBody], i, b, kModelReadWrite);
    }
    if (i <= m->ubody.count) {
        const UBODY info = {0, {}, 0, 0, 0, -1, -2, -1, -2, {-1, -2}};
        Write(&m->ubody, i, info, kModelReadWrite);
    }
    return i;
}

void FreePgonCutLists() { FreeCutLists(ModelArrayDesc(kArrPgon)); }

void FreePgon2CutLists()
{
    if (HasOwnSecondSet())
        FreeCutLists(ModelArrayDesc2(kArrPgon));
}

void ClearPgonCutLists(int32_t first)
{
    VMDESC* pgons = ModelArrayDesc(kArrPgon);
    for (int32_t i = std::max(first, 1); pgons && i <= pgons->count; ++i) {
        PGON p;
        Read(pgons, i, &p);
        p.cutList = 0;
        Write(pgons, i, p, kModelReadWrite);
    }
}

int16_t SwapTextureList(bool on)
{
    Model3D* m = CurModel();
    if (!m)
        return kModelFailed;
    DynArray*& textures = m->attr[kListTextures];
    if (on) {
        if (texturesSetAside)
            return kModelFailed;
        setAsideTextures = *textures;
        if (ListInit(textures, 10, 60)) {
            *textures = setAsideTextures;
            return kModelFailed;
        }
        texturesSetAside = true;
        CurrentEngineHost().addDefaultTexture();
        return 0;
    }
    if (!texturesSetAside)
        return 0;
    CurrentEngineHost().releaseTexturePictures();
    ListFree(textures);
    *textures = setAsideTextures;
    texturesSetAside = false;
    return 0;
}

void CallBodyStoredHook(int32_t i, BodyBuildRec* r)
{
    if (BodyStoredProc hook = GetBodyStoredProc())
        hook(i, r);
}
