#include "modelfile.h"

#include <cstring>

namespace {

// Offsets in the stored model record.
enum : size_t {
    kOffWords = 0, kOffStates = 36, kOffText = 72, kOffCounter = 272, kOffLastView = 276, kOffSpare = 280,
    kOffBox = 328, kOffView = 376, kOffPrevView = 380, kOffMarks = 384, kOffBodyMark = 396, kOffFlags = 400,
    kOffModelFile = 402, kOffBounds = 408, kOffBox2 = 456, kOffFolder = 504, kOffVolume = 506,
    kOffDirectory = 508, kOffBodyLimit = 512, kOffFirstPtrs = 516, kOffAttrPtrs = 556, kOffWork8 = 576,
    kOffWork24 = 668, kOffSecondPtrs = 760, kOffUBody = 800, kOffUPgon = 892, kOffUEdge = 984,
    kOffULght = 1076, kOffHEdge = 1096, kOffHVert = 1188, kOffHPgonA = 1280, kOffHPverA = 1372,
    kOffHPgonB = 1464, kOffHPverB = 1556, kOffCurHPgon = 1648, kOffCurHPver = 1652, kOffList8 = 1656,
    kOffRend40 = 1676, kOffRend56 = 1768, kOffColours = 1860, kOffTail = 1880,
};
static_assert(kOffTail + 8 == kModelRecordSize);

// The descriptors inside the record, with their element sizes.
struct InlineDesc {
    size_t offset;
    VMDESC Model3D::*member;
    int16_t elemSize;
};
constexpr InlineDesc kInline[] = {
    {kOffWork8, &Model3D::work8, 8},     {kOffWork24, &Model3D::work24, 24}, {kOffUBody, &Model3D::ubody, 64},
    {kOffUPgon, &Model3D::upgon, 56},    {kOffUEdge, &Model3D::uedge, 2},    {kOffHEdge, &Model3D::hedge, 20},
    {kOffHVert, &Model3D::hvert, 24},    {kOffHPgonA, &Model3D::hpgonA, 88}, {kOffHPverA, &Model3D::hpverA, 24},
    {kOffHPgonB, &Model3D::hpgonB, 88},  {kOffHPverB, &Model3D::hpverB, 24}, {kOffRend40, &Model3D::rend40, 40},
    {kOffRend56, &Model3D::rend56, 56},
};

// The list records inside the record (the attribute lists are held by
// pointer: their figures are stored in the pointer slot, which carries the
// allocated count, and in the spare bytes after the counter, which carry
// the count).
constexpr size_t kListRecordOffset[3] = {kOffULght, kOffList8, kOffColours};

template <typename T>
void Put(uint8_t* at, T v)
{
    std::memcpy(at, &v, sizeof v);
}

template <typename T>
T Get(const uint8_t* at)
{
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

void PutList(uint8_t* at, const DynArray& list)
{
    Put(at, list.count);
    Put(at + 4, list.capacity);
    Put(at + 8, list.step);
    Put(at + 12, list.elementSize);
    Put<uint32_t>(at + 16, list.handle ? 1u : 0u);
}

// An absent array (a work array not made yet) is stored all zero.
bool ReadDesc(const uint8_t* at, int16_t elemSize, bool mayBeAbsent, VMDESC* vm)
{
    static const uint8_t zero[kVMDescFileSize] = {};
    if (mayBeAbsent && std::memcmp(at, zero, sizeof zero) == 0) {
        std::memset(static_cast<void*>(vm), 0, sizeof *vm);
        return true;
    }
    return VMDescFromBytes(at, elemSize, vm);
}

}  // namespace

void ModelFileLists(Model3D* model, DynArray* lists[kModelFileLists])
{
    for (int k = 0; k < kAttrLists; ++k)
        lists[k] = model->attr[k];
    lists[5] = &model->ulght;
    lists[6] = &model->list8;
    lists[7] = &model->colours;
}

std::vector<uint8_t> BuildModelFile(Model3D* model)
{
    const bool second = model->flags & kModelOwnSecondSet;
    DynArray* lists[kModelFileLists];
    ModelFileLists(model, lists);
    size_t size = kModelFileHead + kModelFileFirstSet + (second ? kModelFileSecondSet : 0);
    for (DynArray* list : lists)
        if (list && list->handle && list->capacity > 0)
            size += size_t(list->capacity) * size_t(list->elementSize);
    std::vector<uint8_t> file(size, 0);
    Put<int32_t>(file.data(), kModelFileVersion);
    uint8_t* r = file.data() + 4;
    std::memcpy(r + kOffWords, model->partWords, 36);
    std::memcpy(r + kOffStates, model->partStates, 36);
    std::memcpy(r + kOffText, model->text, kModelTextSize);
    Put(r + kOffCounter, model->counter);
    Put(r + kOffLastView, model->lastViewValue);
    std::memcpy(r + kOffBox, model->box, 48);
    Put(r + kOffView, model->viewValue);
    Put(r + kOffPrevView, model->prevViewValue);
    std::memcpy(r + kOffMarks, model->partMarks, 12);
    Put(r + kOffBodyMark, model->bodyMark);
    Put(r + kOffFlags, model->flags);
    Put(r + kOffModelFile, model->modelFile);
    std::memcpy(r + kOffBounds, model->bounds, 48);
    std::memcpy(r + kOffBox2, model->box2, 48);
    Put(r + kOffFolder, model->tempFolder);
    Put(r + kOffVolume, model->folderVolume);
    Put(r + kOffDirectory, model->folderDirectory);
    Put(r + kOffBodyLimit, model->bodyLimit);
    for (int k = 0; k < kModelArrays; ++k) {
        Put<uint32_t>(r + kOffFirstPtrs + 4 * k, model->first[k] ? 1u : 0u);
        Put<uint32_t>(r + kOffSecondPtrs + 4 * k, model->second[k] ? 1u : 0u);
    }
    for (int k = 0; k < kAttrLists; ++k) {
        const DynArray* list = model->attr[k];
        const bool present = list && list->handle && list->capacity > 0;
        Put<int32_t>(r + kOffAttrPtrs + 4 * k, present ? list->capacity : 0);
        Put<int32_t>(r + kOffSpare + 4 * k, present ? list->count : 0);
    }
    for (const InlineDesc& d : kInline)
        VMDescToBytes(&(model->*d.member), r + d.offset);
    PutList(r + kOffULght, model->ulght);
    PutList(r + kOffList8, model->list8);
    PutList(r + kOffColours, model->colours);
    Put<uint32_t>(r + kOffCurHPgon, 1);
    Put<uint32_t>(r + kOffCurHPver, 1);
    std::memcpy(r + kOffTail, model->tail, 8);

    uint8_t* at = file.data() + kModelFileHead;
    for (int k = 0; k < kModelArrays; ++k, at += kVMDescFileSize)
        VMDescToBytes(model->first[k], at);
    if (second)
        for (ModelArray k : {kArrBody, kArrPgon, kArrPedg, kArrEdge, kArrVert, kArrVect, kArrTeve}) {
            VMDescToBytes(model->second[k], at);
            at += kVMDescFileSize;
        }
    for (DynArray* list : lists)
        if (list && list->handle && list->capacity > 0) {
            const size_t bytes = size_t(list->capacity) * size_t(list->elementSize);
            std::memcpy(at, *list->handle, bytes);
            at += bytes;
        }
    return file;
}

int16_t ParseModelFile(const uint8_t* data, size_t size, ModelFileImage* image)
{
    if (size < size_t(kModelFileHead + kModelFileFirstSet) || Get<int32_t>(data) != kModelFileVersion)
        return kModelFailed;
    const uint8_t* r = data + 4;
    Model3D& m = image->record;
    std::memset(static_cast<void*>(&m), 0, sizeof m);
    std::memcpy(m.partWords, r + kOffWords, 36);
    std::memcpy(m.partStates, r + kOffStates, 36);
    std::memcpy(m.text, r + kOffText, kModelTextSize);
    m.counter = Get<int32_t>(r + kOffCounter);
    m.lastViewValue = Get<int32_t>(r + kOffLastView);
    std::memcpy(m.box, r + kOffBox, 48);
    m.viewValue = Get<int32_t>(r + kOffView);
    m.prevViewValue = Get<int32_t>(r + kOffPrevView);
    std::memcpy(m.partMarks, r + kOffMarks, 12);
    m.bodyMark = Get<int32_t>(r + kOffBodyMark);
    m.flags = Get<uint16_t>(r + kOffFlags);
    m.modelFile = Get<int16_t>(r + kOffModelFile);
    std::memcpy(m.bounds, r + kOffBounds, 48);
    std::memcpy(m.box2, r + kOffBox2, 48);
    m.tempFolder = Get<int16_t>(r + kOffFolder);
    m.folderVolume = Get<int16_t>(r + kOffVolume);
    m.folderDirectory = Get<int32_t>(r + kOffDirectory);
    m.bodyLimit = Get<int32_t>(r + kOffBodyLimit);
    std::memcpy(m.tail, r + kOffTail, 8);
    Put<uint32_t>(m.tail, 0);  // the renderers' value belongs to the writing run
    for (const InlineDesc& d : kInline)
        if (!ReadDesc(r + d.offset, d.elemSize, true, &(m.*d.member)))
            return kModelFailed;

    const bool second = m.flags & kModelOwnSecondSet;
    size_t at = kModelFileHead;
    for (int k = 0; k < kModelArrays; ++k, at += kVMDescFileSize)
        if (!ReadDesc(data + at, kArrayElemSize[k], false, &image->first[k]))
            return kModelFailed;
    if (second) {
        if (size < at + kModelFileSecondSet)
            return kModelFailed;
        int j = 0;
        for (ModelArray k : {kArrBody, kArrPgon, kArrPedg, kArrEdge, kArrVert, kArrVect, kArrTeve}) {
            if (!ReadDesc(data + at, kArrayElemSize[k], false, &image->second[j++]))
                return kModelFailed;
            at += kVMDescFileSize;
        }
    }

    // List figures, each checked against what the file still holds.
    for (int k = 0; k < kModelFileLists; ++k) {
        DynArray& list = image->lists[k];
        std::memset(static_cast<void*>(&list), 0, sizeof list);
        list.elementSize = kModelListElemSize[k];
        list.step = kModelListStep[k];
        bool present;
        if (k < kAttrLists) {
            list.capacity = Get<int32_t>(r + kOffAttrPtrs + 4 * k);
            list.count = Get<int32_t>(r + kOffSpare + 4 * k);
            present = list.capacity != 0;
        } else {
            const uint8_t* rec = r + kListRecordOffset[k - kAttrLists];
            list.count = Get<int32_t>(rec);
            list.capacity = Get<int32_t>(rec + 4);
            list.step = Get<int32_t>(rec + 8);
            present = Get<uint32_t>(rec + 16) != 0 && list.capacity > 0;
            if (Get<int32_t>(rec + 12) != kModelListElemSize[k] && (present || Get<int32_t>(rec + 12) != 0))
                return kModelFailed;
            if (list.step < 1)
                list.step = kModelListStep[k];
        }
        if (!present) {
            list.count = list.capacity = 0;
            image->listOffset[k] = at;
            continue;
        }
        if (list.capacity < 1 || list.count < 0 || list.count > list.capacity - 1)
            return kModelFailed;
        const uint64_t bytes = uint64_t(list.capacity) * uint64_t(list.elementSize);
        if (bytes > INT32_MAX || bytes > size - at)
            return kModelFailed;
        image->listOffset[k] = at;
        at += size_t(bytes);
    }
    return 0;
}
