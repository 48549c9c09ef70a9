#include <windows.h>

#include <cstdio>

// Started by the launch tests: writes its arguments, one a line, to the
// file named by TBX_LAUNCH_RECORD.
int main(int argc, char** argv)
{
    char path[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("TBX_LAUNCH_RECORD", path, sizeof path))
        return 1;
    FILE* out = std::fopen(path, "w");
    if (!out)
        return 1;
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    std::fclose(out);
    return 0;
}
