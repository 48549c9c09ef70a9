#include "filekindrecord.h"

#include <cstring>
#include <initializer_list>

#include "chstrings.h"

namespace {

uint32_t Little32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

template <size_t N>
void Text(char (&out)[N], const unsigned char* p)
{
    std::memcpy(out, p, N);
    out[N - 1] = 0;
}

}  // namespace

bool ReadFileKindRecord(const void* bytes, size_t size, FileKindRecord* out)
{
    std::memset(out, 0, sizeof *out);
    // The last field is not used here: a record without it is accepted.
    if (!bytes || size < kFileKindRecordSize - 2)
        return false;
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    Text(out->name, p);
    Text(out->firstExtension, p + 32);
    out->creator = Little32(p + 44);
    out->fileType = Little32(p + 48);
    Text(out->secondExtension, p + 52);
    if (size >= kFileKindRecordSize)
        out->further = int16_t(uint16_t(p[62] | p[63] << 8));
    return true;
}

namespace {

constexpr uint32_t Four(const char (&t)[5])
{
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
           uint32_t(uint8_t(t[3]));
}

}  // namespace

bool FileKindRecordMatches(const FileKindRecord* record, int16_t kind, const char* fileName, uint32_t fileType)
{
    if (record && (fileType == record->fileType || record->fileType == kAnyFileType))
        return true;
    if (kind == 31)
        for (uint32_t t : {Four(".WPS"), Four(".CPS"), Four(".SPS"), Four(".RPS"), Four(".FPS")})
            if (fileType == t)
                return true;
    if (kind == 32 && fileType == Four("TXKP"))
        return true;
    const char* dot = fileName ? std::strrchr(fileName, '.') : nullptr;
    return record && dot && record->secondExtension[0] && CHEqualFileNames(dot, record->secondExtension);
}
