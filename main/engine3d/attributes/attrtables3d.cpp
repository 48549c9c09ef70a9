#include "attrtables3d.h"

#include <algorithm>
#include <cstring>

#include "model3d.h"
#include "modellists.h"

namespace {

constexpr int32_t kRecordSize[kAttrLists] = {64, 60, 44, 100, 1};
constexpr int32_t kStep[kAttrLists] = {10, 10, 10, 10, 1000};

DynArray* List(AttrList slot) { return CurModel() ? CurModel()->attr[slot] : nullptr; }

int32_t Count(AttrList slot)
{
    const DynArray* list = List(slot);
    return list ? list->count : 0;
}

int16_t Count16(AttrList slot) { return int16_t(std::min<int32_t>(Count(slot), INT16_MAX)); }

template <typename T>
void ElemPtr(AttrList slot, T** out, int32_t i)
{
    const DynArray* list = List(slot);
    *out = list && list->handle ? static_cast<T*>(ListElem(list, i)) : nullptr;
}

int32_t Append(AttrList slot, const void* record, int32_t n)
{
    DynArray* list = List(slot);
    if (!list || n <= 0)
        return kModelFailed;
    const int32_t first = ListAppendBytes(list, record, n);
    return first > 0 ? first : kModelFailed;
}

}  // namespace

int16_t InitAttrArrays3D()
{
    for (int slot = 0; slot < kAttrLists; ++slot) {
        DynArray* list = List(AttrList(slot));
        if (!list)
            return kModelFailed;
        if (const int32_t err = ListInit(list, kStep[slot], kRecordSize[slot]))
            return int16_t(err);
    }
    return 0;
}

void FreeAttrArrays3D()
{
    for (int slot = 0; slot < kAttrLists; ++slot)
        if (DynArray* list = List(AttrList(slot)))
            ListFree(list);
}

int16_t GetUmatCount() { return Count16(kListMaterials); }
int16_t GetUfilCount() { return Count16(kListFills); }
int16_t GetRtxtCount() { return Count16(kListTextures); }
int16_t GetLghtCount() { return Count16(kListLights); }
int32_t GetFillDataCount() { return Count(kListFillData); }

void GetUmatPtr(UMAT** out, int32_t i) { ElemPtr(kListMaterials, out, i); }
void GetUfilPtr(UFIL** out, int32_t i) { ElemPtr(kListFills, out, i); }
void GetLghtPtr(LGHT** out, int32_t i) { ElemPtr(kListLights, out, i); }
void GetFillDataPtr(char** out, int32_t i) { ElemPtr(kListFillData, out, i); }

void GetRtxtPtr(RTXT** out, int32_t i)
{
    const int32_t n = Count(kListTextures);
    ElemPtr(kListTextures, out, i < 1 || i > n ? n : i);
}

int32_t AddUmat(const UMAT* record) { return Append(kListMaterials, record, 1); }
int32_t AddLght(const LGHT* record) { return Append(kListLights, record, 1); }
int32_t AddRtxt(const RTXT* record) { return Append(kListTextures, record, 1); }

int32_t AddUfil(int16_t sourceIndex, const char* name, int32_t dataIndex, int32_t dataLength)
{
    UFIL fill = {};
    if (name)  // at most 31 characters: the stored name stays terminated
        std::memcpy(fill.name, name, strnlen(name, sizeof fill.name - 1));
    fill.sourceIndex = sourceIndex;
    fill.dataIndex = dataIndex;
    fill.dataLength = dataLength;
    return Append(kListFills, &fill, 1);
}

int32_t AddFillData(int32_t n, const void* bytes) { return Append(kListFillData, bytes, n); }

int16_t SetLghtCount(int32_t n)
{
    DynArray* list = List(kListLights);
    if (!list || n < 0 || n > list->count)
        return kModelFailed;
    list->count = n;
    return 0;
}

void TruncateLights(int32_t n)
{
    Model3D* model = CurModel();
    if (!model || n < 1)
        return;
    if (model->attr[kListLights]->count >= n)
        model->attr[kListLights]->count = n;
    if (model->ulght.count >= n)
        model->ulght.count = n;
}

int32_t AttrArraysBytes3D()
{
    int64_t bytes = 0;
    for (int slot = 0; slot < kAttrLists; ++slot)
        bytes += int64_t(Count(AttrList(slot))) * kRecordSize[slot];
    return int32_t(std::min<int64_t>(bytes, INT32_MAX));
}
