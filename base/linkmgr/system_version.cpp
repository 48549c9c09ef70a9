#include <windows.h>

#include <cstdio>

#include "client.h"
#include "internet.h"

namespace linkmgr {

uint32_t GetSystemDllVersion(const char* name)
{
    if (!name || !*name)
        return 0;
    char system[MAX_PATH];
    UINT length = GetSystemDirectoryA(system, sizeof system);
    if (length == 0 || length >= sizeof system)
        return 0;
    static const char* const kForms[] = {"%s\\%s", "%s\\system\\%s", "%s\\system32\\%s"};
    char path[MAX_PATH];
    bool found = false;
    for (const char* form : kForms) {
        int n = snprintf(path, sizeof path, form, system, name);
        if (n <= 0 || size_t(n) >= sizeof path)
            continue;
        DWORD attributes = GetFileAttributesA(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            found = true;
            break;
        }
    }
    if (!found)
        return 0;
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0 || size > 0x7FFFFFFF)
        return 0;
    char* block = MemNewPtr(int32_t(size));
    if (!block)
        return 0;
    uint32_t version = 0;
    void* fixed = nullptr;
    UINT fixedLength = 0;
    if (GetFileVersionInfoA(path, 0, size, block) && VerQueryValueA(block, "\\", &fixed, &fixedLength) &&
        fixed && fixedLength >= 12)
        version = static_cast<VS_FIXEDFILEINFO*>(fixed)->dwFileVersionMS;
    MemDisposePtr(&block);
    return version;
}

}  // namespace linkmgr
