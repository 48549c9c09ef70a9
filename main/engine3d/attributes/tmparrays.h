// The temporary arrays of the add-on environment: up to six virtual memory
// blocks that add-ons and the visible-polygon passes open, fill and close
// within one call of the host.  Arrays are numbered 1 to 6.  The
// environment record's slots carry the Windows calling convention.
#pragma once

#include <cstdint>

#include "client.h"
#include "enginehost.h"
#include "vmarray.h"

constexpr int kTmpArrays = 6;

// The six descriptors, made and freed with the engine.
int16_t VISTmpArrCreate();
void VISTmpArrDispose();
int16_t VISTmpArrOpenCount();
// The open arrays, for the memory release of the model (null when none).
VMDESC* VISTmpArr(int16_t i);

typedef int(SW_ENGINE_CALL* TmpArrCompareProc)(const void* a, const void* b);

int16_t SW_ENGINE_CALL BWEnv_TmpArr_Open(int32_t capacity1, int16_t size1, int32_t capacity2, int16_t size2,
                                         int32_t capacity3, int16_t size3, int32_t capacity4, int16_t size4,
                                         int32_t capacity5, int16_t size5, int32_t capacity6, int16_t size6);
int16_t SW_ENGINE_CALL BWEnv_TmpArr_CloseAll();
int16_t SW_ENGINE_CALL BWEnv_TmpArr_Reinit(int16_t i, int32_t capacity, int16_t size);
int32_t SW_ENGINE_CALL BWEnv_TmpArr_SetRange(int16_t i, int32_t first, int32_t last, int16_t mode);
int32_t SW_ENGINE_CALL BWEnv_TmpArr_Append(int16_t i, const void* element);
void* SW_ENGINE_CALL BWEnv_TmpArr_ElemPtr(int16_t i, void** address, int32_t n);
int32_t SW_ENGINE_CALL BWEnv_TmpArr_Count(int16_t i);
int16_t SW_ENGINE_CALL BWEnv_TmpArr_SetCount(int16_t i, int32_t n);
int32_t SW_ENGINE_CALL BWEnv_TmpArr_New(int16_t i);
int32_t SW_ENGINE_CALL BWEnv_TmpArr_Insert(int16_t i, int32_t n);
int16_t SW_ENGINE_CALL BWEnv_TmpArr_Copy(int16_t to, int16_t from, int32_t first, int32_t last);
int16_t SW_ENGINE_CALL BWEnv_TmpArr_Sort(int16_t i, TmpArrCompareProc compare);
int16_t TmpArrAppendFromHandle(int16_t i, int32_t n, Handle handle, int32_t* first, int32_t* last);
