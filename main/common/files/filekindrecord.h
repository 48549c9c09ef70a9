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
