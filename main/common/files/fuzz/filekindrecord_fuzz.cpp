// File-kind records from the national resource library and the matching of
// file names and types against them. The input is cut into a frame that
// passes the record's size check: a kind byte, a file type, the record's
// 64 bytes (zero-padded; a first byte with its top bit set keeps the record
// as short as the input gives it) and the file name. Any bytes must be
// refused or give terminated texts, and a match must follow the record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "filekindrecord.h"

namespace {

uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool Terminated(const FileKindRecord& r)
{
    return strnlen(r.name, sizeof r.name) < sizeof r.name &&
           strnlen(r.firstExtension, sizeof r.firstExtension) < sizeof r.firstExtension &&
           strnlen(r.secondExtension, sizeof r.secondExtension) < sizeof r.secondExtension;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const bool keepShort = (data[0] & 0x80) != 0;
    const int16_t kind = int16_t(data[0] & 0x7F);
    const uint32_t fileType = Big32(data + 1);
    data += 5;
    size -= 5;
    const size_t taken = std::min(size, kFileKindRecordSize);
    uint8_t frame[kFileKindRecordSize] = {};
    std::memcpy(frame, data, taken);
    const std::string name(reinterpret_cast<const char*>(data + taken), size - taken);

    FileKindRecord record;
    if (!ReadFileKindRecord(frame, keepShort ? taken : sizeof frame, &record))
        return 0;
    if (!Terminated(record))
        __builtin_trap();
    const bool matches = FileKindRecordMatches(&record, kind, name.c_str(), fileType);
    if ((fileType == record.fileType || record.fileType == kAnyFileType) && !matches)
        __builtin_trap();
    // A kind without record matches no more than one with it.
    if (FileKindRecordMatches(nullptr, kind, name.c_str(), fileType) && !matches)
        __builtin_trap();
    return 0;
}
