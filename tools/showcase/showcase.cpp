// What ./run shows until the main program exists: each deliverable that is
// built so far, found beside this program, with a short demonstration.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "interface_codes.h"
#include "memory_interface.h"

namespace {

// VNBase: the interfaces it answers, and a handle through the memory manager.
void ShowVNBase(HMODULE module)
{
    auto getInterface = reinterpret_cast<GetInterfaceProc>(GetProcAddress(module, "GetInterface"));
    if (!getInterface) {
        std::printf("    GetInterface is missing\n");
        return;
    }
    static const char* const codes[] = {"BM01", "BM02", "BN01", "CH01", "CK01", "DB01", "DB02", "DT01", "IV01",
                                        "PM01", "RS01", "TI01", "TP01", "VA01", "VA02", "VT01"};
    std::printf("    interfaces:");
    for (const char* code : codes) {
        InterfaceCode c = (InterfaceCode(uint8_t(code[0])) << 24) | (InterfaceCode(uint8_t(code[1])) << 16) |
                          (InterfaceCode(uint8_t(code[2])) << 8) | InterfaceCode(uint8_t(code[3]));
        std::printf(" %s%s", code, getInterface(c) ? "" : "(none)");
    }
    std::printf("\n");

    const void* bm02 = getInterface(vncode::BM02);
    if (!bm02)
        return;
    auto allocate = bm::SlotProc<bm::AllocateHandleProc>(bm02, bm::AllocateHandle);
    auto realloc = bm::SlotProc<bm::ReallocHandleProc>(bm02, bm::ReallocHandle);
    auto size = bm::SlotProc<bm::GetHandleSizeProc>(bm02, bm::GetHandleSize);
    auto kill = bm::SlotProc<bm::KillHandleProc>(bm02, bm::KillHandle);
    Handle h = allocate(16, 0, nullptr);
    if (!h)
        return;
    std::strcpy(*h, "Stonewyn");
    h = realloc(h, 4096, 0, nullptr);
    std::printf("    BM02 handle at 0x%08x (below 4 GB: %s), %d bytes after growing, holds \"%s\"\n",
                unsigned(uintptr_t(h)), uintptr_t(h) < 0x100000000ull ? "yes" : "no", int(size(h)), *h);
    kill(&h);
}

struct Deliverable {
    const char* file;
    const char* what;
    void (*demonstrate)(HMODULE module);
};

const Deliverable kDeliverables[] = {
    {"VNBase.dll", "base environment library", ShowVNBase},
    {"TBX.dll", "Toolbox emulation library", nullptr},
    {"VNRoot.dll", "root library (diagnostics, crash report)", nullptr},
    {"Linkmgr.dll", "URL library (downloads, FTP)", nullptr},
    {"JPEG.dll", "JPEG conversion library", nullptr},
};

}  // namespace

int main()
{
    std::printf("Stonewyn: deliverables built so far\n");
    int found = 0;
    for (const Deliverable& d : kDeliverables) {
        HMODULE module = LoadLibraryA(d.file);
        std::printf("  %-14s %-45s %s\n", d.file, d.what, module ? "present" : "not built yet");
        if (!module)
            continue;
        ++found;
        if (d.demonstrate)
            d.demonstrate(module);
        // Modules stay loaded until the program ends: the later ones bind
        // VNBase themselves, and VNBase is not reloaded within a process.
    }
    std::printf("%d of %d listed deliverables present; the main program is not built yet.\n", found,
                int(sizeof kDeliverables / sizeof kDeliverables[0]));
    return 0;
}
