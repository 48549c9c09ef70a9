#include <windows.h>

#include <cstdio>
#include <string>

// Stands in for the bug-report program: writes the number of its
// arguments and the first one to the file that VNROOT_STANDIN_OUT names.

int main(int argc, char** argv)
{
    char out[MAX_PATH];
    if (!GetEnvironmentVariableA("VNROOT_STANDIN_OUT", out, sizeof out))
        return 1;
    std::string text = std::to_string(argc) + "\n" + (argc > 1 ? argv[1] : "");
    HANDLE file = CreateFileA(out, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
    CloseHandle(file);
    return 0;
}
