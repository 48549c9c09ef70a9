#include "modelstorage.h"

#include <algorithm>
#include <iterator>
#include <cstring>

#include "client.h"
#include "modelfile.h"
#include "modellists.h"
#include "tmparrays.h"
#include "vmfiles.h"

const ModelInlineArray kInlineArrayTable[kInlineArrays] = {
    {&Model3D::work8, 8, 19, 0},       {&Model3D::work24, 24, 20, 1200}, {&Model3D::ubody, 64, 21, 20},
    {&Model3D::upgon, 56, 22, 600},    {&Model3D::uedge, 2, 23, 1200},   {&Model3D::hedge, 20, 25, 1200},
    {&Model3D::hvert, 24, 26, 1200},   {&Model3D::hpgonA, 88, 27, 600},  {&Model3D::hpverA, 24, 28, 1200},
    {&Model3D::hpgonB, 88, 29, 600},   {&Model3D::hpverB, 24, 30, 1200}, {&Model3D::rend40, 40, 31, 600},
    {&Model3D::rend56, 56, 32, 1000},
};

namespace {

bool inMemory = true;
bool modelFileOn = false;
constexpr int16_t kModelFileKind = 33;
constexpr int32_t kFirstSetRoom[kModelArrays] = {20, 10, 600, 2400, 1200, 1200, 400, 10, 600, 20};
constexpr int32_t kBody2Room[7] = {0, 600, 2400, 1200, 1200, 400, 600};

// Without file services nothing can be stored in files.
bool UsesFiles() { return !inMemory && VMFiles(); }

int16_t PageCount(int64_t room) { return int16_t(std::clamp<int64_t>(room, 1, INT16_MAX)); }

int16_t Init(VMDESC* vm, int64_t room, int16_t elemSize, int16_t kind)
{
    return VMInit(vm, PageCount(room), elemSize, kind, CurModel()->tempFolder, !UsesFiles()) ? kModelFailed
                                                                                                : int16_t(0);
}

// Every array of the model that has storage, for the walks over all of them.
template <typename F>
void ForEachArray(Model3D* m, F f)
{
    for (VMDESC* vm : m->first)
        if (vm)
            f(vm);
    if (m->flags & kModelOwnSecondSet)
        for (ModelArray k : kBody2Own)
            if (m->second[k] && m->second[k] != m->first[k])
                f(m->second[k]);
    for (const ModelInlineArray& a : kInlineArrayTable)
        f(&(m->*a.member));
}

// The swap file of a descriptor read from the model file is registered
// again in the model's folder; without it the elements are gone, and the
// array is emptied rather than read from nowhere.
void Reattach(VMDESC* vm, int16_t folder)
{
    vm->folderId = folder;
    if (vm->elemSize == 0)
        return;
    if (vm->fileId != 0 && VMFiles()->registerTmpFile(folder, vm->fileNumber, &vm->fileId) != 0)
        vm->fileId = 0;
    if (vm->fileId == 0)
        vm->count = 0;
}

int16_t ReadWhole(int16_t file, std::vector<uint8_t>* bytes)
{
    const VMFileServices& files = *VMFiles();
    int32_t length = 0;
    if (files.open(file, 1) != 0)
        return kModelFailed;
    int16_t err = files.getEOF(file, &length);
    if (!err && length < 4)
        err = kModelFailed;
    if (!err) {
        bytes->resize(size_t(length));
        err = files.read(file, length, bytes->data());
    }
    files.close(file);
    return err;
}

}  // namespace

void SetModelStoreModes(bool memory, bool modelFile)
{
    inMemory = memory;
    modelFileOn = modelFile;
}

void GetModelStoreModes(bool* memory, bool* modelFile)
{
    *memory = inMemory;
    *modelFile = modelFileOn;
}

int16_t CreateModelFolder(int16_t view)
{
    Model3D* m = CurModel();
    if (!m || !UsesFiles())
        return 0;
    const int16_t err = VMFiles()->createSightFolder(view, &m->tempFolder);
    if (!err)
        VMFiles()->folderLocation(m->tempFolder, &m->folderVolume, &m->folderDirectory);
    return err;
}

int16_t DeleteModelFolder()
{
    Model3D* m = CurModel();
    if (!m || !UsesFiles() || m->tempFolder < 1)
        return 0;
    VMFiles()->deleteFolderContent(m->tempFolder);
    VMFiles()->deleteFolder(m->tempFolder);
    VMFiles()->releaseFolder(&m->tempFolder);
    return 0;
}

int16_t InitModelArrays(int32_t n)
{
    Model3D* m = CurModel();
    if (!m)
        return kModelFailed;
    for (int k = 0; k < kModelArrays; ++k) {
        const int64_t room = n == 0 ? 2 : int64_t(kFirstSetRoom[k]) * n;
        if (!m->first[k] || Init(m->first[k], room, kArrayElemSize[k], kArrayKind[k]))
            return kModelFailed;
    }
    return 0;
}

int16_t InitProjectionArrays()
{
    Model3D* m = CurModel();
    if (!m)
        return kModelFailed;
    for (const ModelInlineArray& a : kInlineArrayTable)
        if (a.room > 0 && a.kind > 20 && Init(&(m->*a.member), a.room, a.elemSize, a.kind))
            return kModelFailed;
    m->curHpgon = &m->hpgonA;
    m->curHpver = &m->hpverA;
    return ListInit(&m->ulght, 10, 52) ? kModelFailed : int16_t(0);
}

int16_t InitBody2Arrays()
{
    Model3D* m = CurModel();
    if (!m)
        return kModelFailed;
    if (VMCopyAll(m->second[kArrBody], m->tempFolder, m->first[kArrBody], kArrayKind2[kArrBody]))
        return kModelFailed;
    for (int j = 1; j < 7; ++j) {
        const ModelArray k = kBody2Own[j];
        if (Init(m->second[k], kBody2Room[j], kArrayElemSize[k], kArrayKind2[k]))
            return kModelFailed;
    }
    return 0;
}

int16_t InitWorkArrays(int32_t nBodies)
{
    Model3D* m = CurModel();
    if (!m || Init(&m->work24, 1200, 24, 20) || Init(&m->work8, int64_t(nBodies) + 1, 8, 19))
        return kModelFailed;
    return 0;
}

void ReadyModelArrays()
{
    if (Model3D* m = CurModel())
        ForEachArray(m, [](VMDESC* vm) {
            if (vm->elemSize > 0)
                VMReadyVMDESC(vm);
        });
}

void CloseModelSwapFiles()
{
    if (Model3D* m = CurModel())
        ForEachArray(m, [](VMDESC* vm) {
            if (vm->fileOpen)
                VMCloseFile(vm, true);
        });
}

void ReleaseModelArrays()
{
    Model3D* m = CurModel();
    if (!m)
        return;
    for (VMDESC* vm : m->first)
        if (vm)
            VMRelease(vm);
    if (m->flags & kModelOwnSecondSet)
        for (ModelArray k : kBody2Own)
            VMRelease(m->second[k]);
    for (DynArray* list : m->attr)
        if (list)
            ListTrim(list);
}

void ReleaseModelMemory(int64_t target, int64_t* released)
{
    Model3D* m = CurModel();
    if (!m)
        return;
    VMDESC* order[48];
    int n = 0;
    for (ModelArray k : {kArrPgon, kArrPedg, kArrEdge, kArrVert, kArrVect, kArrHots, kArrTeve, kArrVoca})
        order[n++] = m->first[k];
    for (VMDESC* vm : {&m->work8, &m->work24, &m->rend40, &m->rend56, &m->hpgonA, &m->hpverA, &m->hpgonB,
                       &m->hpverB, &m->hedge, &m->hvert, &m->upgon, &m->uedge, &m->ubody})
        order[n++] = vm;
    if (m->flags & kModelOwnSecondSet)
        for (ModelArray k : {kArrPgon, kArrPedg, kArrEdge, kArrVert, kArrVect, kArrTeve, kArrVoca, kArrBody})
            if (k != kArrVoca)  // the second set's VOCA slot is the first set's
                order[n++] = m->second[k];
    order[n++] = m->first[kArrTran];
    order[n++] = m->first[kArrBody];
    for (int16_t i = 1; i <= VISTmpArrOpenCount(); ++i)
        order[n++] = VISTmpArr(i);
    for (int i = 0; i < n; ++i) {
        VMDESC* vm = order[i];
        if (!vm || vm->elemSize == 0 || vm->partLast >= vm->partFirst)
            continue;
        *released += VMFreeDescHdl(vm);
        if (target >= 0 && *released >= target)
            return;
    }
}

void CreateModelFile()
{
    Model3D* m = CurModel();
    if (!m || !UsesFiles() || !modelFileOn)
        return;
    VMFiles()->createTmpFile(m->tempFolder, kModelFileKind, &m->modelFile);
    WriteModelFile();
}

int16_t WriteModelFile()
{
    Model3D* m = CurModel();
    if (!m || !UsesFiles() || !modelFileOn)
        return 0;
    const VMFileServices& files = *VMFiles();
    const std::vector<uint8_t> bytes = BuildModelFile(m);
    if (bytes.size() > size_t(INT32_MAX))
        return kModelFailed;
    files.open(m->modelFile, 2);
    files.setPosition(m->modelFile, 0);
    files.write(m->modelFile, int32_t(bytes.size()), bytes.data());
    files.setEOF(m->modelFile, int32_t(bytes.size()));
    return files.close(m->modelFile);
}

int16_t ReadModelFile()
{
    Model3D* m = CurModel();
    if (!m || !UsesFiles() || !modelFileOn)
        return 0;
    if (m->modelFile == 0)
        return kModelFailed;
    std::vector<uint8_t> bytes;
    if (const int16_t err = ReadWhole(m->modelFile, &bytes))
        return err < 0 ? err : kModelFailed;
    ModelFileImage image;
    if (ParseModelFile(bytes.data(), bytes.size(), &image))
        return kModelFailed;

    // Everything needed is allocated before the model changes.
    bool second = image.record.flags & kModelOwnSecondSet;
    VMDESC* blocks[kModelArrays + 7] = {};
    int needed = 0;
    for (int k = 0; k < kModelArrays; ++k)
        if (!m->first[k])
            ++needed;
    for (ModelArray k : kBody2Own)
        if (second && (!(m->flags & kModelOwnSecondSet) || m->second[k] == m->first[k]))
            ++needed;
    for (int i = 0; i < needed; ++i)
        if (!(blocks[i] = static_cast<VMDESC*>(static_cast<void*>(MemNewPtr(sizeof(VMDESC), 2))))) {
            for (VMDESC*& b : blocks) {
                Ptr p = static_cast<Ptr>(static_cast<void*>(b));
                MemDisposePtr(&p);
            }
            return kModelFailed;
        }
    Handle handles[kModelFileLists] = {};
    for (int k = 0; k < kModelFileLists; ++k) {
        const DynArray& list = image.lists[k];
        if (list.capacity < 1)
            continue;
        handles[k] = MemNewHandle(list.capacity * list.elementSize);
        if (!handles[k]) {
            for (Handle& h : handles)
                MemDisposeHandle(&h);
            for (VMDESC*& b : blocks) {
                Ptr p = static_cast<Ptr>(static_cast<void*>(b));
                MemDisposePtr(&p);
            }
            return kModelFailed;
        }
        std::memcpy(*handles[k], bytes.data() + image.listOffset[k], size_t(list.capacity) * list.elementSize);
    }

    // The storage the model held goes; the file's descriptors replace it.
    ForEachArray(m, DropDescriptorStorage);
    if ((m->flags & kModelOwnSecondSet) && !second)
        for (ModelArray k : kBody2Own)
            if (m->second[k] != m->first[k]) {
                Ptr p = static_cast<Ptr>(static_cast<void*>(m->second[k]));
                MemDisposePtr(&p);
                m->second[k] = m->first[k];
            }
    const int16_t folder = m->tempFolder, volume = m->folderVolume, file = m->modelFile;
    const int32_t directory = m->folderDirectory;
    int next = 0;
    VMDESC* first[kModelArrays];
    VMDESC* secondSet[kModelArrays];
    for (int k = 0; k < kModelArrays; ++k) {
        first[k] = m->first[k] ? m->first[k] : blocks[next++];
        *first[k] = image.first[k];
        Reattach(first[k], folder);
        secondSet[k] = first[k];
    }
    if (second) {
        int j = 0;
        for (ModelArray k : kBody2Own) {
            const bool own = (m->flags & kModelOwnSecondSet) && m->second[k] != m->first[k];
            secondSet[k] = own ? m->second[k] : blocks[next++];
            *secondSet[k] = image.second[j++];
            Reattach(secondSet[k], folder);
        }
    }
    DynArray* attr[kAttrLists];
    std::copy(std::begin(m->attr), std::end(m->attr), attr);
    DynArray* lists[kModelFileLists];
    ModelFileLists(m, lists);
    for (int k = 0; k < kModelFileLists; ++k)
        if (lists[k])
            ListFree(lists[k]);

    Model3D& r = image.record;
    std::memcpy(m->partWords, r.partWords, sizeof r.partWords);
    std::memcpy(m->partStates, r.partStates, sizeof r.partStates);
    std::memcpy(m->text, r.text, sizeof r.text);
    m->counter = r.counter;
    m->lastViewValue = r.lastViewValue;
    std::memcpy(m->box, r.box, sizeof r.box);
    m->viewValue = r.viewValue;
    m->prevViewValue = r.prevViewValue;
    std::memcpy(m->partMarks, r.partMarks, sizeof r.partMarks);
    m->bodyMark = r.bodyMark;
    m->flags = r.flags;
    std::memcpy(m->bounds, r.bounds, sizeof r.bounds);
    std::memcpy(m->box2, r.box2, sizeof r.box2);
    m->bodyLimit = r.bodyLimit;
    std::memcpy(m->tail, r.tail, sizeof r.tail);
    m->tempFolder = folder;
    m->folderVolume = volume;
    m->folderDirectory = directory;
    m->modelFile = file;
    for (const ModelInlineArray& a : kInlineArrayTable) {
        m->*a.member = r.*a.member;
        Reattach(&(m->*a.member), folder);
    }
    std::copy(std::begin(first), std::end(first), m->first);
    std::copy(std::begin(secondSet), std::end(secondSet), m->second);
    m->curHpgon = &m->hpgonA;
    m->curHpver = &m->hpverA;
    std::copy(std::begin(attr), std::end(attr), m->attr);
    ModelFileLists(m, lists);
    for (int k = 0; k < kModelFileLists; ++k) {
        if (!lists[k]) {
            MemDisposeHandle(&handles[k]);
            continue;
        }
        *lists[k] = image.lists[k];
        lists[k]->handle = handles[k];
    }
    return 0;
}

void DropDescriptorStorage(VMDESC* vm)
{
    MemDisposeHandle(&vm->window);
    MemDisposeHandle(&vm->tailHandle);
    if (vm->fileId && VMFiles()) {
        if (vm->fileOpen)
            VMFiles()->close(vm->fileId);
        VMFiles()->releaseFile(&vm->fileId);
    }
    vm->fileOpen = 0;
    vm->fileId = 0;
}
