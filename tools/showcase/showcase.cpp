// What ./run shows until the main program exists: each deliverable that is
// built so far, found beside this program, with a short demonstration.
#include <windows.h>

#include <cstdio>

namespace {

struct Deliverable {
    const char* file;
    const char* what;
    void (*demonstrate)(HMODULE module);
};

const Deliverable kDeliverables[] = {
    {"VNBase.dll", "base environment library", nullptr},
    {"TBX.dll", "Toolbox emulation library", nullptr},
    {"VNRoot.dll", "root library (diagnostics, crash report)", nullptr},
    {"Linkmgr.dll", "URL library (downloads, FTP)", nullptr},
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
        FreeLibrary(module);
    }
    std::printf("%d of %d listed deliverables present; the main program is not built yet.\n", found,
                int(sizeof kDeliverables / sizeof kDeliverables[0]));
    return 0;
}
