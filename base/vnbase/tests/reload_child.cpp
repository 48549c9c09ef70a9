#include <windows.h>

#include "interface_codes.h"

// Loads the library by name, releases it and loads it again, as a program
// without its own binding does (Showcase, a host that frees an add-on
// before loading the next): 0 when every load answers its export and its
// memory table, else the step that failed.
int main()
{
    for (int round = 0; round < 3; ++round) {
        HMODULE module = LoadLibraryA("VNBase");
        if (!module)
            return 10 + round;
        auto getInterface = reinterpret_cast<GetInterfaceProc>(GetProcAddress(module, "GetInterface"));
        if (!getInterface || !getInterface(vncode::BM02))
            return 20 + round;
        FreeLibrary(module);
    }
    return 0;
}
