// File kinds: kinds 1 to 87 are the program's own ('FFIR' resources of the
// national resource library); every other kind belongs to an add-on, and
// the add-on host answers for it through the hooks it registers.
#pragma once

#include <cstdint>

struct FileKindHostHooks {
    // Name, creator, type and one extension of an add-on's kind.
    bool (*info)(int16_t kind, char* name, uint32_t* creator, uint32_t* fileType, char* extension);
    bool (*matches)(int16_t kind, const char* fileName, uint32_t fileType);
};
// Null: no add-on kinds are known.
void SetFileKindHostHooks(const FileKindHostHooks* hooks);

// Buffers: name 32, first extension 12, second extension 10 bytes.
bool GetFileKindInfo(int16_t kind, char* name, char* firstExtension, uint32_t* creator, uint32_t* fileType,
                     char* secondExtension);
bool GetFileKindExtension(int16_t kind, char* buffer);
bool FileMatchesKind(int16_t kind, const char* fileName, uint32_t fileType);
int16_t FindFileKind(const char* fileName, uint32_t fileType, int16_t kind1, int16_t kind2, int16_t kind3,
                     int16_t kind4, int16_t kind5, int16_t kind6);
