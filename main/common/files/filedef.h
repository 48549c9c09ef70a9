// File definition records, catalogue entries and volume records: the forms
// in which the file layer names locations and reports on them.  All three
// are exchanged with add-ons and stored by callers, so they are byte-exact
// (little-endian, fixed-width fields).  The record operations here touch no
// file system.
#pragma once

#include <cstddef>
#include <cstdint>

#include "resultcodes.h"

// Kinds of a FileDefRec.
enum : int16_t {
    kFileDefItem = 1,        // volume, containing folder, name
    kFileDefFolder = 2,      // volume and the folder's own directory id
    kFileDefPath = 3,        // full path of a file
    kFileDefFolderPath = 4,  // full path of a folder, ending in "\"
};

constexpr int kFileDefNameMax = 31;   // longest name the layer writes into a kind 1 record
constexpr int kFileDefPathMax = 259;  // longest path, without its zero

struct FileDefRec {
    int16_t kind;
    int16_t vRefNum;
    union {
        struct {
            int32_t dirID;
            char name[256];
        };
        char path[260];
    };
};
static_assert(sizeof(FileDefRec) == 264);
static_assert(offsetof(FileDefRec, vRefNum) == 2 && offsetof(FileDefRec, dirID) == 4 &&
              offsetof(FileDefRec, name) == 8 && offsetof(FileDefRec, path) == 4);

#pragma pack(push, 2)
struct FileEntryInfo {
    int16_t kind;  // 2 folder, 3 file
    char name[32];
    int16_t attributes;
    uint32_t creationDate;
    uint32_t modificationDate;
    uint32_t backupDate;
    union {
        uint32_t reserved;  // files
        struct {
            int16_t filler;
            int16_t entryCount;  // folders
        };
    };
    uint32_t creator;
    uint32_t fileType;
    uint16_t finderFlags;
};
#pragma pack(pop)
static_assert(sizeof(FileEntryInfo) == 62);
static_assert(offsetof(FileEntryInfo, attributes) == 34 && offsetof(FileEntryInfo, creationDate) == 36 &&
              offsetof(FileEntryInfo, entryCount) == 50 && offsetof(FileEntryInfo, creator) == 52 &&
              offsetof(FileEntryInfo, fileType) == 56 && offsetof(FileEntryInfo, finderFlags) == 60);

enum : int16_t { kEntryFolder = 2, kEntryFile = 3 };

struct VolumeRecord {
    int16_t one;  // always 1
    char name[32];
    int16_t volumeIndex;
    int16_t driveNumber;  // 1 for the first drive letter
    int16_t reserved1;
    int32_t freeBytes;    // clamped to 2147483647
    int16_t attributes;   // 0x80 read-only medium
    int16_t network;
    uint8_t smallVolume;       // capacity below 8,192,000 bytes
    uint8_t reserved2;
    uint8_t reserved3[14];
};
static_assert(sizeof(VolumeRecord) == 64);
static_assert(offsetof(VolumeRecord, volumeIndex) == 34 && offsetof(VolumeRecord, freeBytes) == 40 &&
              offsetof(VolumeRecord, attributes) == 44 && offsetof(VolumeRecord, network) == 46 &&
              offsetof(VolumeRecord, smallVolume) == 48);

// Record operations.
void FI1MakeFileDefRec(FileDefRec* record, int16_t vRefNum, int32_t dirID, const char* name);
// The same with a counted-string name.
void FI1SetFileDefRec(FileDefRec* record, int16_t vRefNum, int32_t dirID, const unsigned char* name);
// Kinds 1 and 2: the name field; paths: their last component cut to 31 characters.
void FI1GetNameFromFileDef(const FileDefRec* record, char* name);
// Copies the name field; returns its length plus one.
int16_t FI1GetName(char* buffer, const FileDefRec* record);
// 0 the same; 7 kinds differ or unknown; 1 volume, 2 directory, 4 name or path differ.
int16_t FI1Different(const FileDefRec* a, const FileDefRec* b);
// Cuts a name at its last ".".
void FI1CutExtension(char* name);

// End-of-line conventions of a text: kind 0 none, 1 CR, 2 LF, 3 CR LF.
bool FI1EolType(const char* text, int8_t* kind, char* character, int8_t* length);
