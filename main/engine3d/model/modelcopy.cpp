#include "modelcopy.h"

#include <cstring>

#include "bodyops.h"
#include "client.h"
#include "enginehost.h"
#include "modelfile.h"
#include "modellists.h"
#include "modelstorage.h"
#include "modeltable.h"
#include "vmfiles.h"


namespace {

int16_t Write(VMDESC* vm) { return vm && vm->elemSize ? VMWriteAllH(vm) : int16_t(0); }

void CopyRecordFields(const Model3D* s, Model3D* t)
{
    std::memcpy(t->partWords, s->partWords, sizeof s->partWords);
    std::memcpy(t->partStates, s->partStates, sizeof s->partStates);
    std::memcpy(t->text, s->text, sizeof s->text);
    t->counter = s->counter;
    std::memcpy(t->spare280, s->spare280, sizeof s->spare280);
    std::memcpy(t->box, s->box, sizeof s->box);
    t->viewValue = s->viewValue;
    t->bodyMark = s->bodyMark;
    t->flags = s->flags;
    std::memcpy(t->bounds, s->bounds, sizeof s->bounds);
    std::memcpy(t->box2, s->box2, sizeof s->box2);
    t->bodyLimit = s->bodyLimit;
}

// Model slot n without selecting it.
Model3D* ModelIn(int16_t n)
{
    const int16_t before = GetCurModelNumber();
    if (SwapModelTemp(n) != 1)
        return nullptr;
    Model3D* m = CurModel();
    SwapModelTemp(before);
    return m;
}

}  // namespace

int16_t FlushModelArrays()
{
    Model3D* m = CurModel();
    if (!m)
        return kModelFailed;
    int16_t err = 0;
    for (VMDESC* vm : m->first)
        if ((err = Write(vm)) != 0)
            return err;
    for (VMDESC* vm : {&m->work8, &m->work24, &m->rend40, &m->rend56, &m->hpgonA, &m->hpverA, &m->hpgonB,
                       &m->hpverB, &m->hedge, &m->hvert, &m->upgon, &m->uedge, &m->ubody})
        if ((err = Write(vm)) != 0)
            return err;
    if (m->flags & kModelOwnSecondSet)
        for (ModelArray k : kBody2Own)
            if (m->second[k] != m->first[k] && (err = Write(m->second[k])) != 0)
                return err;
    return 0;
}

int16_t CopyModelTo(int16_t target, bool flush)
{
    Model3D* s = CurModel();
    const int16_t source = GetCurModelNumber();
    if (!s || target == source)
        return kModelFailed;
    FreePgonCutLists();
    CurrentEngineHost().releaseTexturePictures();
    ReadyModelArrays();
    if (flush) {
        if (const int16_t err = FlushModelArrays())
            return err;
        CloseModelSwapFiles();
    }
    Model3D* t = target >= 0 && target < GetModelSlotCount() ? ModelIn(target) : nullptr;
    if (!t)
        return kModelFailed;
    bool ok = true;
    for (int k = 0; k < kModelArrays && ok; ++k)
        ok = VMCopyAll(t->first[k], t->tempFolder, s->first[k], kArrayKind[k]) == 0;
    for (int a = 0; a < kInlineArrays - 2 && ok; ++a) {
        const ModelInlineArray& arr = kInlineArrayTable[a];
        if ((s->*arr.member).elemSize)
            ok = VMCopyAll(&(t->*arr.member), t->tempFolder, &(s->*arr.member), arr.kind) == 0;
    }
    t->curHpgon = &t->hpgonA;
    t->curHpver = &t->hpverA;
    for (int a = kInlineArrays - 2; a < kInlineArrays && ok; ++a) {
        const ModelInlineArray& arr = kInlineArrayTable[a];
        ok = VMCopyAll(&(t->*arr.member), t->tempFolder, &(s->*arr.member), arr.kind) == 0;
    }
    if (s->flags & kModelOwnSecondSet) {
        FreePgon2CutLists();
        SelectModel(target, false);
        const bool made = CreateBody2Set() == 0;
        SelectModel(source, false);
        for (int j = 0; j < 7 && made; ++j) {
            const ModelArray k = kBody2Own[j];
            if (VMCopyAll(t->second[k], t->tempFolder, s->second[k], kArrayKind2[k]))
                break;
        }
    }
    t->second[kArrTran] = t->first[kArrTran];
    t->second[kArrHots] = t->first[kArrHots];
    t->second[kArrVoca] = t->first[kArrVoca];
    DynArray* from[kModelFileLists];
    DynArray* to[kModelFileLists];
    ModelFileLists(s, from);
    ModelFileLists(t, to);
    int16_t result = 0;
    for (int k = 0; k < kModelFileLists; ++k)
        if (from[k] && to[k])
            result = int16_t(ListCopy(to[k], from[k]));
    const uint16_t ownSecond = t->flags & kModelOwnSecondSet;
    CopyRecordFields(s, t);
    // The flag tells whether the target has its own set, which it made itself.
    t->flags = uint16_t((t->flags & ~kModelOwnSecondSet) | ownSecond);
    if (flush) {
        SelectModel(target, false);
        int64_t released = 0;
        ReleaseModelMemory(-1, &released);
        WriteModelFile();
        SelectModel(source, false);
    }
    return result;
}

int16_t PutModelAside(int16_t folder)
{
    Model3D* m = CurModel();
    if (!m)
        return kModelFailed;
    FreePgonCutLists();
    CurrentEngineHost().releaseTexturePictures();
    FreePgon2CutLists();
    if (const int16_t err = FlushModelArrays())
        return err;
    ReadyModelArrays();
    int64_t released = 0;
    ReleaseModelMemory(-1, &released);
    CloseModelSwapFiles();
    WriteModelFile();
    if (!VMFiles())
        return 0;
    return VMFiles()->copyFolderFiles(m->tempFolder, folder);
}

int16_t TakeModelUp(int16_t folder)
{
    Model3D* m = CurModel();
    if (folder < 1 || (m && folder == m->tempFolder) || !VMFiles())
        return 0;
    const int16_t number = GetCurModelNumber();
    FreeCurModel();
    // The model read comes into a fresh record with a folder of its own,
    // entered into the table at once: every failure leaves an empty model
    // current in its slot, never a record outside the table.
    Model3D* fresh = AllocModel(number, false);
    if (!fresh)
        return kModelFailed;
    SetModelInSlot(number, fresh);
    int16_t err = VMFiles()->copyFolderFiles(folder, fresh->tempFolder);
    if (!err && VMFiles()->registerTmpFile(fresh->tempFolder, 33, &fresh->modelFile) != 0)
        fresh->modelFile = 0;
    if (!err)
        err = ReadModelFile();
    if (err == 0)
        return 0;
    FreeCurModel();
    Model3D* empty = AllocModel(number, false);
    if (!empty)
        return kModelFailed;
    SetModelInSlot(number, empty);
    return 0;
}
