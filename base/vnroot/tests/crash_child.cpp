#include <windows.h>

#include <cstring>

// A program that loads VNRoot and then crashes on purpose ("crash": a
// write through a null pointer) or writes two reports through the export
// ("report").  Exit codes: 2 the library or export is missing, 3 the
// write did not fault.

typedef int32_t(WINAPI* ReportProc)(const char* text);

volatile int* volatile target = nullptr;

int main(int argc, char** argv)
{
    HMODULE library = LoadLibraryA("VNRoot");
    if (argc < 2 || !library)
        return 2;
    if (std::strcmp(argv[1], "report") == 0) {
        auto report = reinterpret_cast<ReportProc>(GetProcAddress(library, "_BugRep_ReportError@4"));
        if (!report)
            return 2;
        report("first text\r\n");
        report("second text\r\n");
        return 0;
    }
    *target = 42;
    return 3;
}
