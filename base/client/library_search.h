#pragma once

// Loading a library of the system's own by full path, from the program's
// folder, the folder of the module that asks or the system folder.  The
// plain search by bare name also looks in the current folder, where anyone
// may have left a library of that name to be run inside the program.

#include <windows.h>

#include <string>

namespace vnlibrary {

// The folder part of a module's file, with its separator (empty when unknown).
inline std::string ModuleFolder(HMODULE module)
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(module, path, sizeof path);
    if (n == 0 || n >= sizeof path)
        return std::string();
    std::string folder(path, n);
    size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

// `fileName` with its extension; `inModule` an address inside the module
// that asks.  Null when none of the three folders has the library.
inline HMODULE LoadLibraryFromOwnFolders(const char* fileName, const void* inModule)
{
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCSTR>(inModule), &self);
    char system[MAX_PATH];
    UINT n = GetSystemDirectoryA(system, sizeof system);
    const std::string folders[] = {ModuleFolder(nullptr), self ? ModuleFolder(self) : std::string(),
                                   n > 0 && n < sizeof system ? std::string(system, n) + "\\" : std::string()};
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        std::string path = folder + fileName;
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        if (HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH))
            return module;
    }
    return nullptr;
}

}  // namespace vnlibrary
