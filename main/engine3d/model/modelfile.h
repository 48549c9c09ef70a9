// The model file: version 1005, the 1888-byte model record in its 32-bit
// layout, the ten (and with a second set seventeen) 92-byte descriptors,
// then the elements of the growable lists.  The reader takes bytes in and
// checks every count and size against them before anything is allocated
// or changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model3d.h"

constexpr int32_t kModelFileVersion = 1005;
constexpr int32_t kModelRecordSize = 1888;
constexpr int32_t kModelFileHead = 4 + kModelRecordSize;                 // 1892
constexpr int32_t kModelFileFirstSet = kModelArrays * kVMDescFileSize;  // 920
constexpr int32_t kModelFileSecondSet = 7 * kVMDescFileSize;            // 644
constexpr int kModelFileLists = 8;  // five attribute lists, per-light records, 8-byte list, colour table

// Element sizes of the lists, in their stored order.
constexpr int32_t kModelListElemSize[kModelFileLists] = {64, 60, 44, 100, 1, 52, 8, 6};
constexpr int32_t kModelListStep[kModelFileLists] = {10, 10, 10, 10, 1000, 10, 10, 15};

// The lists of a model in their stored order (null members while absent).
void ModelFileLists(Model3D* model, DynArray* lists[kModelFileLists]);

// A model file read and checked: the record's values (descriptor and list
// pointers null), the descriptors, and where each list's elements lie.
struct ModelFileImage {
    Model3D record;
    VMDESC first[kModelArrays];
    VMDESC second[7];
    DynArray lists[kModelFileLists];   // handles null
    size_t listOffset[kModelFileLists];
};

std::vector<uint8_t> BuildModelFile(Model3D* model);
// 0, or -1111 for a damaged file.
int16_t ParseModelFile(const uint8_t* data, size_t size, ModelFileImage* image);
