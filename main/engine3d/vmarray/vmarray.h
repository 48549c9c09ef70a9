// Virtual memory blocks: growable arrays of fixed-size elements, indexed
// from 1, that may be larger than memory.  A window of consecutive
// elements is resident in a handle; the whole array lives in a swap file
// made on first need in a temporary folder.  A memory-only block is one
// handle and never has a file.  The swap files are reached through the
// file services of vmfiles.h; without them every block is memory-only.
#pragma once

#include <cstdint>

#include "array_interface.h"
#include "client.h"

enum : int16_t { kVMReadOnly = 1, kVMSequentialWrite = 2, kVMReadWrite = 3 };
enum : uint8_t { kVMPaged = 0, kVMPagedTail = 1, kVMMemoryOnly = 2 };

struct VMDESC {
    int32_t count;
    int32_t capacity;
    int16_t pageCount;
    int16_t elemSize;
    Handle window;
    int32_t winFirst;
    int32_t winLast;
    int32_t partFirst;
    int32_t partLast;
    int16_t access;
    uint16_t state;  // 1 window being resized, 2 last growth failed, 4 window changed
    int32_t fileCapacity;
    int16_t fileId;
    int16_t fileNumber;
    int16_t folderId;
    int16_t fileOpen;
    uint32_t reserved1;
    int32_t openCount;
    uint8_t mode;
    uint8_t appendHint;
    uint16_t tailState;
    int32_t tailFirst;
    int32_t tailLast;
    Handle tailHandle;
    int32_t tailSize;
    int32_t tailLoads;
    uint32_t reserved2;
    int32_t windowShortfall;
    uint8_t windowReleased;
};

// The descriptor as stored (the model file): 92 bytes in the 32-bit
// layout, fields in the order of the record, in the machine's byte order.
// Handles are stored as 0 for none and 1 for present.
constexpr int kVMDescFileSize = 92;
void VMDescToBytes(const VMDESC* vm, uint8_t* bytes);
// Reads a stored descriptor: nothing is resident, no range is selected and
// no file is open.  False when its figures cannot belong to a block of
// that element size (negative counts, a count above the room, a storage
// mode that keeps no file...).
bool VMDescFromBytes(const uint8_t* bytes, int16_t elemSize, VMDESC* vm);

typedef int (*VMCompareProc)(const void* a, const void* b);

int16_t VMInit(VMDESC* vm, int16_t pageCount, int16_t elemSize, int16_t fileNumber, int16_t folderId,
               bool memoryOnly);
int16_t VMTmpInit(VMDESC* vm, int16_t pageCount, int16_t elemSize, int16_t fileNumber, bool memoryOnly);
int16_t VMReInit(VMDESC* vm, bool deleteFile);
int16_t VMReadyVMDESC(VMDESC* vm);
int16_t VMCloseFile(VMDESC* vm, bool force);
int16_t VMSwitchMode(VMDESC* vm, int16_t mode);
int32_t VMGetDescPart(VMDESC* vm, int32_t first, int32_t last, int16_t access);
void* VMElemPtr(VMDESC* vm, int32_t index);
// 0 the part is resident, 1 no room for one more element, 2 only a share
// of the part is resident.
int16_t VMGetHandle(VMDESC* vm);
int16_t VMSpac(VMDESC* vm, int32_t* index);
int16_t VMNspac(VMDESC* vm, int32_t n, int32_t* first);
int16_t VMReal(VMDESC* vm, int32_t newCount, int32_t newCapacity);
int16_t VMGrow(VMDESC* vm, int32_t n, bool setPart);
int16_t VMRelease(VMDESC* vm);
int32_t VMDecrDesc(VMDESC* vm, bool keepPart);
int32_t VMFreeDescHdl(VMDESC* vm);
int16_t VMWriteAllH(VMDESC* vm);
int16_t VMFree(VMDESC* vm);
int16_t VMFreeFile(VMDESC* vm);
int16_t VMCopyToArr(void* destination, VMDESC* vm, int32_t first, int32_t n);
int16_t VMCopyToHdl(Handle destination, int32_t offset, VMDESC* vm, int32_t first, int32_t n);
int16_t VMCopyFromArr(VMDESC* vm, int32_t first, const void* source, int32_t n);
int16_t VMCopyFromHdl(VMDESC* vm, int32_t first, Handle source, int32_t offset, int32_t n);
int16_t VMCopyAll(VMDESC* destination, int16_t folderId, VMDESC* source, int16_t fileNumber);
int16_t VMCopyToVMEnd(VMDESC* destination, VMDESC* source, int32_t first, int32_t n);
int16_t VMReplaceVM(VMDESC* destination, VMDESC* source);
int16_t VMCompress(VMDESC* vm, int32_t from, int32_t gap, int32_t n);
int16_t VMSort(VMDESC* vm, VMCompareProc compare);
int16_t VMAdoptArray(VMDESC* vm, DynArray* array);
int16_t VMDuplicateRange(VMDESC* vm, int32_t first, int32_t n);
