// The memo store: the variable-length data of elements (polygons, texts,
// parameters, pictures, ...) as numbered memos in one data area that is
// written to project files and read back byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memhandles.h"

// The store of one element database. The database owns it; the operations
// work on the current one.
struct MemoStore {
    Handle data = nullptr;      // the data area
    Handle memoOffs = nullptr;  // int32 per memo number: offset of its MemoHeader, -1 free
    int32_t memoCount = 0;      // highest memo number issued
    int32_t memoHint = 0;       // the next free-number search starts after it
};

MemoStore* CurrentMemoStore();
void SetCurrentMemoStore(MemoStore* store);

// Layout of the data area (a file format as well as a memory layout).
struct MemoAreaHeader {
    int32_t size;      // header plus all blocks; equals the handle size
    uint8_t twelve;    // 12; nothing reads it
    uint8_t compact;   // 1: no free block except possibly the first
    uint8_t reserved[2];
};
static_assert(sizeof(MemoAreaHeader) == 8 && offsetof(MemoAreaHeader, compact) == 5);

struct MemoHeader {
    uint8_t kind;   // 1..20, 0 in a free block
    uint8_t zero;
    uint16_t check;
    uint32_t tag;   // four characters, first in the most significant byte
};
static_assert(sizeof(MemoHeader) == 8 && offsetof(MemoHeader, check) == 2 &&
              offsetof(MemoHeader, tag) == 4);

struct MemoBlock {
    int32_t memoNumber;  // 0 free; n memo n; -n memo n of a deleted element
    int32_t length;      // bytes including these 8; a multiple of 8
    MemoHeader header;
};
static_assert(sizeof(MemoBlock) == 16 && offsetof(MemoBlock, header) == 8);

inline constexpr int32_t kMemoAreaHeaderSize = 8;
inline constexpr int32_t kMemoInitialFree = 100000;
inline constexpr int32_t kMemoMinGrowth = 100000;

constexpr uint32_t MemoTag(const char (&t)[5])
{
    return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) |
           (uint32_t(uint8_t(t[2])) << 8) | uint32_t(uint8_t(t[3]));
}

enum MemoKind : uint8_t {
    kMemoPoly = 1, kMemoText = 2, kMemoAddPar = 3, kMemoNet = 4, kMemoPict = 5,
    kMemoBezi = 6, kMemoSyim = 7, kMemoRmdt = 8, kMemoRsid = 9, kMemoLink = 10,
    kMemoConn = 11, kMemoGrin = 12, kMemoEdge = 13, kMemoPart = 14, kMemoMslv = 15,
    kMemoCloo = 16, kMemoMspz = 17, kMemoVxid = 18, kMemoBhid = 19, kMemoRegt = 20,
};
inline constexpr int kMemoKindCount = 20;

// Tag of a kind (1..20); 'FREE' for 0 and anything else.
uint32_t MemoKindTag(int kind);

// The check value of memo data: the wrapping 32-bit sum of its whole words,
// folded to 16 bits.
uint16_t MemoCheckValue(const void* data, int32_t bytes);

// Empties the current store: a 100008-byte area with one free block.
bool InitMemoStore();
// Frees the handles of a store and clears it.
void DisposeMemoStore(MemoStore* store);

int32_t NewMemo();
bool ReserveMemoNumbers(int32_t k);
void ReleaseMemo(int32_t n, int32_t mark);
void DeleteMemo(int32_t n);
int32_t DuplicateMemo(int32_t* n);
void* GetMemoPtr(int32_t n, int kind);
MemoHeader* GetMemoHeader(int32_t n);
void SetMemoCheckSum(int32_t n);
int32_t CheckMemoStore(bool quiet);
int32_t TestCheckSum_OtherPlatMemos();
void CompactMemoArea();
void RebuildMemoOffsets();
bool AllocMemoBlock(int32_t size, int32_t n, int32_t* offset);

// Byte length of memo n's data (block length - 16), or -1 without a memo.
int32_t MemoDataLength(int32_t n);

// A store whose area and offset table came from a file: checks the block
// chain, every offset entry and every memo's kind head against the bytes
// that are there. Damaged offset entries are set to -1 so that no accessor
// can follow them; the result is the number of damaged items (0: sound).
int32_t ValidateLoadedMemoStore();
