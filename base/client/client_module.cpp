#include <windows.h>

#include <string>

#include "client.h"
#include "client_module.h"
#include "library_search.h"

// Loading the base environment library by its module name from the
// program's folder, the folder of the module that carries this client or
// the system folder: never from the current folder.

namespace vnclient {
namespace {
HMODULE baseModule;
const char* libraryName = "VNBase";
}  // namespace

// No owner window, the system's default caption, a single OK button.
void ShowBindFailure(const char* text) { MessageBoxA(nullptr, text, nullptr, MB_OK); }

void SetBaseLibraryName(const char* name) { libraryName = name ? name : "VNBase"; }

}  // namespace vnclient

using namespace vnclient;

int LoadBaseLibrary()
{
    std::string file = libraryName;
    if (file.find('.') == std::string::npos)
        file += ".dll";
    baseModule = vnlibrary::LoadLibraryFromOwnFolders(file.c_str(), reinterpret_cast<const void*>(&LoadBaseLibrary));
    return baseModule ? 0 : -1;
}

void FreeBaseLibrary()
{
    if (baseModule)
        FreeLibrary(baseModule);
    baseModule = nullptr;
}

int GetBaseInterfaceProc(GetInterfaceProc* proc)
{
    *proc = baseModule ? reinterpret_cast<GetInterfaceProc>(GetProcAddress(baseModule, "GetInterface")) : nullptr;
    return *proc ? 0 : -2;
}
