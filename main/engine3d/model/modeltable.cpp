#include "modeltable.h"

#include <algorithm>
#include <iterator>
#include <cstring>

#include "attrtables3d.h"
#include "bodyops.h"
#include "client.h"
#include "enginehost.h"
#include "modelbuild.h"
#include "modellists.h"
#include "modelstorage.h"
#include "tmparrays.h"


namespace {

constexpr int16_t kMaxModelNumber = 9999;

Model3D** table = nullptr;
int16_t slotCount = 0;
int16_t curNumber = 0;
struct Saved {
    int16_t number = 0;
    Model3D* model = nullptr;
};
Saved saved1, saved2;  // SwapModelTemp2, SwapModelTemp
ModelFreedProc modelFreed = nullptr;
BodyStoredProc bodyStored = nullptr;

template <typename T>
T* NewBlock()
{
    void* p = MemNewPtr(int32_t(sizeof(T)), 2);
    if (p)
        std::memset(p, 0, sizeof(T));
    return static_cast<T*>(p);
}

template <typename T>
void DisposeBlock(T*& block)
{
    Ptr p = static_cast<Ptr>(static_cast<void*>(block));
    MemDisposePtr(&p);
    block = nullptr;
}

bool GrowTable(int32_t slots)
{
    if (slots <= slotCount)
        return true;
    void* grown = MemNewPtr(int32_t(slots * sizeof(Model3D*)), 2);
    if (!grown)
        return false;
    std::memset(grown, 0, slots * sizeof(Model3D*));
    if (table)
        std::memcpy(grown, table, slotCount * sizeof(Model3D*));
    DisposeBlock(table);
    table = static_cast<Model3D**>(grown);
    slotCount = int16_t(slots);
    return true;
}

void Current(int16_t number, Model3D* model)
{
    curNumber = number;
    SetCurModel(model);
}

void ForgetBuildState()
{
    SetBuildMode(2);
    ResetPrevBody();
    SetCurVoca(0, 0, 0, 0, 0, 0, 0);
}

void PointSecondSetAtFirst(Model3D* m)
{
    std::copy(std::begin(m->first), std::end(m->first), m->second);
}

// Frees every array, list and descriptor block of the model, not the record.
void DisposeStorage(Model3D* m)
{
    FreeModelArrays();
    for (VMDESC*& vm : m->first)
        DisposeBlock(vm);
    for (DynArray*& list : m->attr)
        DisposeBlock(list);
    std::fill(std::begin(m->second), std::end(m->second), nullptr);
}

// The growth of the second set's own arrays by what the tail walk finds.
struct Tail {
    int32_t first[6], last[6];  // polygons, entries, edges, vertices, vectors, texture vertices
    bool found[6];
};

Tail FindTail(VMDESC* bodies, int32_t mark)
{
    Tail t = {};
    for (int32_t i = mark; i <= bodies->count; ++i) {
        if (CheckModelIndex(bodies, i))
            break;
        BODY b;
        std::memcpy(&b, VMElemPtr(bodies, i), sizeof b);
        if (b.status & kBodyDeleted)
            break;
        const int32_t ranges[5][2] = {{b.fpgon, b.lpgon}, {b.fpedg, b.lpedg}, {b.fedge, b.ledge},
                                      {b.fvert, b.lvert}, {b.fvect, b.lvect}};
        bool all = true;
        for (int k = 0; k < 5; ++k) {
            if (ranges[k][1] >= ranges[k][0]) {
                if (!t.found[k])
                    t.first[k] = ranges[k][0], t.found[k] = true;
                t.last[k] = std::max(t.last[k], ranges[k][1]);
            }
            all &= t.found[k];
        }
        if (!t.found[5] && b.fteve > 0)
            t.first[5] = b.fteve, t.found[5] = true;
        if (all && t.found[5])
            break;
    }
    return t;
}

constexpr ModelArray kTailArrays[6] = {kArrPgon, kArrPedg, kArrEdge, kArrVert, kArrVect, kArrTeve};

}  // namespace

BodyStoredProc GetBodyStoredProc() { return bodyStored; }

void SetModelInSlot(int16_t number, Model3D* model)
{
    if (number < 0 || !GrowTable(number + 1))
        return;
    table[number] = model;
    Current(number, model);
    ForgetBuildState();
}

int16_t Init3DEngine(ModelFreedProc freed, BodyStoredProc stored, bool inMemory)
{
    modelFreed = freed;
    bodyStored = stored;
    ClearAllSharedCounts();
    SetModelStoreModes(inMemory, false);
    return CreateModel(0);
}

void Exit3DEngine()
{
    for (int16_t n = int16_t(slotCount - 1); n >= 0; --n)
        if (table && table[n])
            DeleteModel(n);
    DisposeBlock(table);
    slotCount = 0;
    Current(0, nullptr);
    saved1 = saved2 = Saved{};
    VISTmpArrDispose();
}

int16_t CreateModel(int16_t number, int16_t inMemory)
{
    if (number < 0 || number > kMaxModelNumber)
        return kModelFailed;
    const bool first = number == 0 && !table;
    if (first && (VISTmpArrCreate() || !GrowTable(4)))
        return kModelFailed;
    if (!GrowTable(number + 1))
        return kModelFailed;
    bool memory, file;
    GetModelStoreModes(&memory, &file);
    if (inMemory >= 0)
        SetModelStoreModes(inMemory == 0, false);
    Model3D* m = AllocModel(number, first);
    if (!m) {
        SetModelStoreModes(memory, file);
        SetCurModel(table[curNumber]);
        return kModelFailed;
    }
    table[number] = m;
    Current(number, m);
    ForgetBuildState();
    SetModelPartState(17, first ? 8 : 0);
    CreateModelFile();
    SetModelStoreModes(memory, file);
    return 0;
}

Model3D* AllocModel(int16_t number, bool firstModel)
{
    Model3D* previous = CurModel();
    Model3D* m = NewBlock<Model3D>();
    if (!m)
        return nullptr;
    SetCurModel(m);
    bool ok = true;
    for (VMDESC*& vm : m->first)
        ok &= (vm = NewBlock<VMDESC>()) != nullptr;
    for (DynArray*& list : m->attr)
        ok &= (list = NewBlock<DynArray>()) != nullptr;
    PointSecondSetAtFirst(m);
    m->curHpgon = &m->hpgonA;
    m->curHpver = &m->hpverA;
    ok = ok && CreateModelFolder(number) == 0 && InitModelArrays(firstModel ? 5 : 1) == 0 &&
         InitAttrArrays3D() == 0 && InitProjectionArrays() == 0 && ListInit(&m->colours, 20, 6) == 0;
    if (!ok) {
        DisposeStorage(m);
        DeleteModelFolder();
        DisposeBlock(m);
        SetCurModel(previous);
        return nullptr;
    }
    m->bodyMark = 1;
    for (double* box : {m->box, m->box2})
        for (int a = 0; a < 3; ++a)
            box[2 * a] = 0, box[2 * a + 1] = 1;
    return m;
}

int16_t SelectModel(int16_t number, bool create, int16_t inMemory)
{
    if (number < 0)
        return kModelFailed;
    if (CurModel() && number != curNumber)
        CloseModelSwapFiles();
    if (number >= slotCount && !GrowTable(number + 1))
        return kModelFailed;
    if (!table[number]) {
        if (!create)
            return kModelStopped;
        CreateModel(number, inMemory);
        if (!table[number]) {
            Current(0, table[0]);
            return kModelFailed;
        }
    }
    Current(number, table[number]);
    ForgetBuildState();
    return 0;
}

void DeleteModel(int16_t number)
{
    if (number < 0 || number >= slotCount || !table[number])
        return;
    if (number == curNumber && CurModel()) {
        FreeCurModel();
        if (number != 0)
            SelectModel(0, true);
        return;
    }
    const int16_t before = curNumber;
    const bool hadCurrent = CurModel() != nullptr;
    if (SelectModel(number, false))
        return;
    FreeCurModel();
    if (hadCurrent)
        SelectModel(before, false);
}

int16_t GetModelSlotCount() { return slotCount; }
int16_t GetCurModelNumber() { return curNumber; }

int16_t SwapModelTemp(int16_t number)
{
    if (number == slotCount) {
        saved2 = {curNumber, CurModel()};
        return 0;
    }
    if (number == -1) {
        if (saved2.number != curNumber)
            Current(saved2.number, saved2.model);
        return 1;
    }
    if (number < 0 || number >= slotCount || !table[number])
        return 0;
    Current(number, table[number]);
    return 1;
}

int16_t SwapModelTemp2(int16_t number)
{
    if (number == slotCount) {
        saved1 = {curNumber, CurModel()};
        return 0;
    }
    if (number == -1) {
        if (saved1.number != curNumber)
            Current(saved1.number, saved1.model);
        return -1;
    }
    if (number == saved1.number || number < 0 || number >= slotCount || !table[number])
        return 0;
    Current(number, table[number]);
    return 1;
}

void EmptyModel(bool part17, bool part13)
{
    Model3D* m = CurModel();
    if (!m)
        return;
    FreeBody2Set(false);
    ClearModelState();
    m->flags = 0;
    m->bodyLimit = 0;
    FreePgonCutLists();
    CurrentEngineHost().releaseTexturePictures();
    for (VMDESC* vm : m->first)
        VMReInit(vm, false);
    const int32_t room[kAttrLists] = {10, 10, 10, 10, 1000};
    for (int k = 0; k < kAttrLists; ++k)
        if (m->attr[k]->handle)
            ListSetCount(m->attr[k], 0, room[k]);
    ForgetBuildState();
    SetModelPartState(17, part17 ? 8 : 0);
    if (part13)
        SetModelPartState(13, 8);
}

void FreeCurModel()
{
    Model3D* m = CurModel();
    if (!m)
        return;
    FreePgonCutLists();
    CurrentEngineHost().releaseTexturePictures();
    FreeBody2Set(false);
    DisposeStorage(m);
    DeleteModelFolder();
    if (curNumber >= 0 && curNumber < slotCount && table[curNumber] == m)
        table[curNumber] = nullptr;
    for (Saved* s : {&saved1, &saved2})
        if (s->model == m)
            *s = Saved{};
    DisposeBlock(m);
    SetCurModel(nullptr);
}

void FreeModelArrays()
{
    Model3D* m = CurModel();
    if (!m)
        return;
    for (VMDESC* vm : m->first)
        if (vm && vm->elemSize)
            VMFree(vm);
    FreeAttrArrays3D();
    FreeModelWorkArrays();
    for (const ModelInlineArray& a : kInlineArrayTable)
        if ((m->*a.member).elemSize)
            VMFree(&(m->*a.member));
    ListFree(&m->ulght);
    ListFree(&m->list8);
    ListFree(&m->colours);
    m->curHpgon = &m->hpgonA;
    m->curHpver = &m->hpverA;
    if (modelFreed) {
        uint32_t tailValue;
        std::memcpy(&tailValue, m->tail, sizeof tailValue);
        modelFreed(tailValue, m);
    }
}

void SetModelWindowValue(int32_t value)
{
    Model3D* m = CurModel();
    if (!m)
        return;
    m->prevViewValue = m->viewValue;
    m->viewValue = value;
    if (value > 0)
        m->lastViewValue = value;
}

int32_t GetModelWindowValue() { return CurModel() ? CurModel()->viewValue : 0; }
int32_t GetModelLastWindowValue() { return CurModel() ? CurModel()->lastViewValue : 0; }

int16_t GetModelWindowMin(int32_t* lowest, int32_t* current)
{
    *current = GetModelWindowValue();
    *lowest = 0;
    for (int16_t n = 0; n < slotCount; ++n) {
        if ((n >= 1 && n <= 5) || !table[n] || table[n]->viewValue == 0)
            continue;
        if (*lowest == 0 || table[n]->viewValue < *lowest)
            *lowest = table[n]->viewValue;
    }
    return slotCount;
}

// --- Second body set ------------------------------------------------------

int16_t CreateBody2Set()
{
    Model3D* m = CurModel();
    if (!m)
        return kModelFailed;
    if (m->flags & kModelOwnSecondSet)
        FreeBody2Set(false);
    bool ok = true;
    for (ModelArray k : kBody2Own)
        ok &= (m->second[k] = NewBlock<VMDESC>()) != nullptr;
    if (!ok || InitBody2Arrays()) {
        for (ModelArray k : kBody2Own) {
            if (m->second[k] && m->second[k]->elemSize)
                VMFree(m->second[k]);
            DisposeBlock(m->second[k]);
        }
        PointSecondSetAtFirst(m);
        return kModelFailed;
    }
    m->flags |= kModelOwnSecondSet;
    return 0;
}

int16_t CopyTailToBody2(uint8_t* status)
{
    Model3D* m = CurModel();
    if (!m)
        return kModelFailed;
    m->bodyMark = std::max(m->bodyMark, 1);
    if (!(m->flags & kModelOwnSecondSet)) {
        *status = 1;
        return CreateBody2Set();
    }
    *status = 0;
    VMDESC* bodies = m->first[kArrBody];
    if (bodies->count >= m->bodyMark &&
        VMCopyToVMEnd(m->second[kArrBody], bodies, m->bodyMark, bodies->count - m->bodyMark + 1)) {
        FreeBody2Set(false);
        CreateBody2Set();
        m->bodyMark = 1;
        *status = 1;
        return kModelFailed;
    }
    return 0;
}

void CutBody2AtMark()
{
    Model3D* m = CurModel();
    if (!m || !(m->flags & kModelOwnSecondSet))
        return;
    const int32_t mark = std::max(m->bodyMark, 1);
    VMDESC* bodies = m->second[kArrBody];
    if (bodies->count < mark)
        return;
    BODY b;
    std::memcpy(&b, VMElemPtr(bodies, mark), sizeof b);
    bodies->count = mark - 1;
    const int32_t ranges[5][2] = {{b.fpgon, b.lpgon}, {b.fpedg, b.lpedg}, {b.fedge, b.ledge},
                                  {b.fvert, b.lvert}, {b.fvect, b.lvect}};
    for (int k = 0; k < 5; ++k) {
        VMDESC* vm = m->second[kTailArrays[k]];
        if (ranges[k][1] >= ranges[k][0] && ranges[k][0] - 1 >= 0 && ranges[k][0] - 1 <= vm->count)
            vm->count = ranges[k][0] - 1;
    }
    VMDESC* teves = m->second[kArrTeve];
    if (b.fteve > 0 && b.fteve - 1 <= teves->count)
        teves->count = b.fteve - 1;
}

void CommitBody2Set()
{
    Model3D* m = CurModel();
    if (!m || !(m->flags & kModelOwnSecondSet))
        return;
    for (ModelArray k : kBody2Own) {
        VMReplaceVM(m->first[k], m->second[k]);
        DisposeBlock(m->second[k]);
        m->second[k] = m->first[k];
    }
    UpdateModelBounds();
    SetModelPartState(1, 4);
    m->flags &= uint16_t(~kModelOwnSecondSet);
}

void CommitBody2Tail(bool free)
{
    Model3D* m = CurModel();
    if (!m || !(m->flags & kModelOwnSecondSet))
        return;
    const int32_t mark = std::max(m->bodyMark, 1);
    VMDESC* bodies = m->first[kArrBody];
    VMDESC* bodies2 = m->second[kArrBody];
    if (bodies->count < mark || bodies2->count < mark) {
        if (free)
            FreeBody2Set(true);
        return;
    }
    Tail own = FindTail(bodies, mark);
    bodies->count = mark - 1;
    for (int k = 0; k < 6; ++k) {
        VMDESC* vm = m->first[kTailArrays[k]];
        if (own.found[k] && own.first[k] >= 1 && own.first[k] - 1 <= vm->count)
            vm->count = own.first[k] - 1;
        own.first[k] = vm->count + 1;
    }
    const Tail cut = FindTail(bodies2, mark);
    bool ok = VMCopyToVMEnd(bodies, bodies2, mark, bodies2->count - mark + 1) == 0;
    for (int k = 0; k < 6 && ok; ++k) {
        VMDESC* from = m->second[kTailArrays[k]];
        if (cut.found[k] && cut.first[k] >= 1 && cut.first[k] <= from->count + 1)
            ok = VMCopyToVMEnd(m->first[kTailArrays[k]], from, cut.first[k], from->count - cut.first[k] + 1) == 0;
    }
    // The moved bodies' ranges follow their records.
    for (int32_t i = mark; i <= bodies->count; ++i) {
        BODY b;
        std::memcpy(&b, VMElemPtr(bodies, i), sizeof b);
        if (b.status & kBodyDeleted)
            continue;
        int32_t* ranges[5][2] = {{&b.fpgon, &b.lpgon}, {&b.fpedg, &b.lpedg}, {&b.fedge, &b.ledge},
                                 {&b.fvert, &b.lvert}, {&b.fvect, &b.lvect}};
        for (int k = 0; k < 5; ++k)
            if (cut.found[k] && *ranges[k][1] >= *ranges[k][0]) {
                *ranges[k][0] += own.first[k] - cut.first[k];
                *ranges[k][1] += own.first[k] - cut.first[k];
            }
        if (cut.found[5] && b.fteve > 0)
            b.fteve += own.first[5] - cut.first[5];
        const int16_t mode = bodies->access;
        bodies->access = kModelReadWrite;
        std::memcpy(VMElemPtr(bodies, i), &b, sizeof b);
        bodies->access = mode;
    }
    if (free) {
        FreeBody2Set(true);
        return;
    }
    bodies2->count = mark - 1;
    for (int k = 0; k < 6; ++k)
        if (cut.found[k] && cut.first[k] - 1 <= m->second[kTailArrays[k]]->count)
            m->second[kTailArrays[k]]->count = cut.first[k] - 1;
}

void FreeBody2Set(bool keepCutLists)
{
    Model3D* m = CurModel();
    if (!m)
        return;
    if (m->flags & kModelOwnSecondSet) {
        if (!keepCutLists)
            FreePgon2CutLists();
        for (ModelArray k : kBody2Own)
            if (m->second[k] != m->first[k]) {
                VMFree(m->second[k]);
                DisposeBlock(m->second[k]);
            }
        m->flags &= uint16_t(~kModelOwnSecondSet);
    }
    PointSecondSetAtFirst(m);
}
