// The record that describes one of the program's file kinds (resource
// 'FFIR' of the national resource library), read from its bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct FileKindRecord {
    char name[32];
    char firstExtension[12];
    uint32_t creator;
    uint32_t fileType;  // '????' accepts any type
    char secondExtension[10];  // with its leading "."
    int16_t further;
};

constexpr size_t kFileKindRecordSize = 64;
constexpr uint32_t kAnyFileType = 0x3F3F3F3F;

// False when the bytes are too short; texts are always terminated.
bool ReadFileKindRecord(const void* bytes, size_t size, FileKindRecord* out);

// Whether a file of the name and type is of the kind the record describes
// (null: a kind without record): its type, or any type ('????'), or a name
// ending in the record's second extension (compared as file names); kinds
// 31 and 32 also take the types of their companion programs.
bool FileKindRecordMatches(const FileKindRecord* record, int16_t kind, const char* fileName, uint32_t fileType);
