#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "client.h"
#include "include/misc.h"

// Gestalt, fixed-point conversions, low-memory accessors and ExitToShell.

namespace {

SInt32 VideoForWindowsVersion()
{
    HMODULE vfw = LoadLibraryA("msvfw32.dll");
    if (!vfw)
        return 0;
    typedef DWORD(WINAPI * VersionProc)();
    auto version = reinterpret_cast<VersionProc>(GetProcAddress(vfw, "VideoForWindowsVersion"));
    SInt32 result = version ? SInt32(version()) : 0;
    FreeLibrary(vfw);
    return result;
}

SInt16 g_sfSaveDisk = 0;
SInt32 g_curDirStore = 0;

}  // namespace

extern "C" OSErr TBXAPI Gestalt(OSType selector, SInt32* response)
{
    if (!response)
        return kGestaltNoResponse;
    struct Answer {
        OSType selector;
        SInt32 value;
    };
    static const Answer answers[] = {
        {FourCC("evnt"), 1}, {FourCC("fpu "), 1},     {FourCC("fold"), 0}, {FourCC("help"), 0},
        {FourCC("ppc "), 0}, {FourCC("rsrc"), 0},     {FourCC("scri"), 0}, {FourCC("fs  "), 6},
        {FourCC("os  "), 8}, {FourCC("powr"), 2},     {FourCC("proc"), 4}, {FourCC("qd  "), 0x200},
    };
    for (const Answer& a : answers)
        if (a.selector == selector) {
            *response = a.value;
            return noErr;
        }
    if (selector == FourCC("qtim")) {
        *response = VideoForWindowsVersion();
        return noErr;
    }
    if (selector == FourCC("a/ux"))
        return gestaltLocationErr;
    *response = 0;
    return gestaltUndefSelectorErr;
}

extern "C" Fixed TBXAPI Long2Fix(SInt32 n)
{
    return Fixed(UInt32(n) << 16);
}

extern "C" SInt32 TBXAPI Fix2Long(Fixed f)
{
    return f >> 16;
}

extern "C" double TBXAPI Fix2X(Fixed f)
{
    return f / 65536.0;
}

extern "C" SInt16 TBXAPI LMGetSFSaveDisk()
{
    return g_sfSaveDisk;
}

extern "C" void TBXAPI LMSetSFSaveDisk(SInt16 value)
{
    g_sfSaveDisk = value;
}

extern "C" SInt32 TBXAPI LMGetCurDirStore()
{
    return g_curDirStore;
}

extern "C" void TBXAPI LMSetCurDirStore(SInt32 value)
{
    g_curDirStore = value;
}

extern "C" SInt16 TBXAPI LMGetCurApRefNum()
{
    return 0;
}

extern "C" StringPtr TBXAPI LMGetCurApName()
{
    static unsigned char name[256];
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    const char* file = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            file = p + 1;
    TbxTextToCounted(file, name);
    return name;
}

extern "C" Handle TBXAPI LMGetTheCursor()
{
    return nullptr;
}

extern "C" void TBXAPI LMSetTheCursor(Handle)
{
}

extern "C" void TBXAPI ExitToShell()
{
    ForwardEnvironmentText("ExitToShell called");
    std::exit(127);
}
