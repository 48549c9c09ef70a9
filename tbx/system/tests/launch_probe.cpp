#include <windows.h>

#include <string>

// Started by the launch tests: writes its arguments, one a line, to the
// file named by TBX_LAUNCH_RECORD (a Windows path).
int main(int argc, char** argv)
{
    char path[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("TBX_LAUNCH_RECORD", path, sizeof path))
        return 1;
    std::string text;
    for (int i = 1; i < argc; ++i)
        text += std::string(argv[i]) + "\n";
    HANDLE out = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(out);
    return 0;
}
