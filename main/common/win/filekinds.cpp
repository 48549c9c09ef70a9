#include "filekinds.h"

#include "include/resources.h"

#include "chstrings.h"
#include "client.h"
#include "filekindrecord.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr int16_t kLastOwnKind = 87;
constexpr ResType kKindResource = FourCC("FFIR");

FileKindHostHooks host = {nullptr, nullptr};

bool OwnKind(int16_t kind) { return kind >= 1 && kind <= kLastOwnKind; }

bool ReadKind(int16_t kind, FileKindRecord* record)
{
    Handle h = GetResource(kKindResource, kind);
    if (!h || !*h)
        return false;
    const int32_t size = MemHandleSize(h);
    return size > 0 && ReadFileKindRecord(*h, size_t(size), record);
}

template <size_t N>
void Copy(char* out, const char (&text)[N])
{
    if (out)
        std::memcpy(out, text, N);
}

}  // namespace

void SetFileKindHostHooks(const FileKindHostHooks* hooks) { host = hooks ? *hooks : FileKindHostHooks{}; }

bool GetFileKindInfo(int16_t kind, char* name, char* firstExtension, uint32_t* creator, uint32_t* fileType,
                     char* secondExtension)
{
    FileKindRecord record = {};
    bool known;
    if (OwnKind(kind)) {
        known = ReadKind(kind, &record);
    } else {
        char extension[12] = {};
        known = host.info && host.info(kind, record.name, &record.creator, &record.fileType, extension);
        if (known) {
            extension[sizeof extension - 1] = 0;
            CHStringCopy(record.firstExtension, extension, sizeof record.firstExtension);
            CHStringCopy(record.secondExtension, extension, sizeof record.secondExtension);
        }
        record.name[sizeof record.name - 1] = 0;
    }
    if (!known)
        record = {};
    Copy(name, record.name);
    Copy(firstExtension, record.firstExtension);
    Copy(secondExtension, record.secondExtension);
    if (creator)
        *creator = record.creator;
    if (fileType)
        *fileType = record.fileType;
    return known;
}

bool GetFileKindExtension(int16_t kind, char* buffer)
{
    return buffer && GetFileKindInfo(kind, nullptr, nullptr, nullptr, nullptr, buffer);
}

bool FileMatchesKind(int16_t kind, const char* fileName, uint32_t fileType)
{
    if (!OwnKind(kind))
        return host.matches && host.matches(kind, fileName, fileType);
    FileKindRecord record;
    const bool known = ReadKind(kind, &record);
    return FileKindRecordMatches(known ? &record : nullptr, kind, fileName, fileType);
}

int16_t FindFileKind(const char* fileName, uint32_t fileType, int16_t kind1, int16_t kind2, int16_t kind3,
                     int16_t kind4, int16_t kind5, int16_t kind6)
{
    for (int16_t kind : {kind1, kind2, kind3, kind4, kind5, kind6})
        if (kind != 0 && FileMatchesKind(kind, fileName, fileType))
            return kind;
    return 0;
}
