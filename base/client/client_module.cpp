#include <windows.h>

#include "client.h"
#include "client_module.h"

// Loading the base environment library by module name, so that the
// system's library search applies.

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
    baseModule = LoadLibraryA(libraryName);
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
