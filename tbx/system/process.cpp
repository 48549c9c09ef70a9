#include <windows.h>

#include <cstring>
#include <string>

#include "client.h"
#include "include/emulation.h"
#include "include/files.h"
#include "include/system.h"
#include "system/pure/textutil.h"

// The Process Manager's questions about the running program and the start
// of another one.

namespace {

// The figure reported as active time never decreases.
UInt32 g_largestActiveTime = 0;

UInt32 MillisecondsToTicks(ULONGLONG ms)
{
    return static_cast<UInt32>(static_cast<double>(ms) * 0.06);
}

UInt32 FileTimeToTicks(const FILETIME& t)
{
    ULONGLONG units = (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return static_cast<UInt32>(static_cast<ULONGLONG>(static_cast<double>(units) * 6e-6));
}

// Launch date and active time in ticks; false when the process cannot be
// asked.
bool ProcessTimes(const ProcessSerialNumber& psn, UInt32& launchDate, UInt32& activeTime)
{
    if (TbxWindowsGeneration() == kWin95) {
        DWORD now = GetTickCount();
        TbxTimes& times = TbxTiming();
        if (now <= times.start)
            times.start = 0;
        if (now <= times.start + times.waitingTotal)
            times.waitingTotal = 0;
        activeTime = MillisecondsToTicks(now - times.start - times.waitingTotal);
        launchDate = MillisecondsToTicks(times.start);
        return true;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, psn.lowLongOfPSN);
    if (!process)
        return false;
    FILETIME created, exited, kernel, user;
    BOOL ok = GetProcessTimes(process, &created, &exited, &kernel, &user);
    CloseHandle(process);
    if (!ok)
        return false;
    ULARGE_INTEGER k = {{kernel.dwLowDateTime, kernel.dwHighDateTime}};
    ULARGE_INTEGER u = {{user.dwLowDateTime, user.dwHighDateTime}};
    ULARGE_INTEGER sum;
    sum.QuadPart = k.QuadPart + u.QuadPart;
    launchDate = FileTimeToTicks(created);
    activeTime = FileTimeToTicks({sum.LowPart, sum.HighPart});
    return true;
}

}  // namespace

extern "C" OSErr TBXAPI MGetCurrentProcess(ProcessSerialNumber* psn)
{
    if (psn) {
        psn->highLongOfPSN = 0;
        psn->lowLongOfPSN = GetCurrentProcessId();
    }
    return noErr;
}

extern "C" OSErr TBXAPI GetProcessInformation(const ProcessSerialNumber* psn, ProcessInfoRec* info)
{
    if (!psn || !info)
        return paramErr;
    char path[MAX_PATH] = {};
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    Str255 name = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    if (!InsertFile(path, &vRefNum, &dirID, name))
        return fnfErr;
    UInt32 launchDate = 0, activeTime = 0;
    if (!ProcessTimes(*psn, launchDate, activeTime))
        return procNotFound;
    if (activeTime > g_largestActiveTime)
        g_largestActiveTime = activeTime;
    // 60 is the record's length as the Toolbox counted it with 4-byte
    // pointers; callers of this layout may also give its own size.
    if (info->processInfoLength != kProcessInfoLength && info->processInfoLength != sizeof(ProcessInfoRec))
        return paramErr;
    if (info->processName)
        std::memcpy(info->processName, name, sizeof name);
    info->processNumber = *psn;
    info->processType = FourCC("APPL");
    info->processSignature = TbxCreatorCode();
    info->processMode = 0;
    info->processLocation = nullptr;
    info->processSize = 0x1404000;
    info->processFreeMem = static_cast<UInt32>(MemFreeSpace(0));
    info->processLauncher = {0, 0};
    info->processLaunchDate = launchDate;
    info->processActiveTime = g_largestActiveTime;
    if (info->processAppSpec)
        FSMakeFSSpec(vRefNum, dirID, name, static_cast<FSSpec*>(info->processAppSpec));
    return noErr;
}

// The program is started with its path quoted and each argument quoted as
// needed, so that blanks in the path or the program name cannot change
// which program runs or what it is given.
extern "C" OSErr TBXAPI LaunchApplication(LaunchParamBlockRec* params)
{
    if (!params || !params->launchAppSpec)
        return fnfErr;
    const FSSpec* spec = static_cast<const FSSpec*>(params->launchAppSpec);
    char path[MAX_PATH + 256] = {};
    if (!GetFilePath(spec->vRefNum, spec->parID, spec->name, path) || !path[0])
        return fnfErr;
    char program[80] = {};
    TbxProgramString(32769, program, sizeof program);
    std::string commandLine = tbxcore::QuoteArgument(path) + " 4000 " +
                              tbxcore::QuoteArgument(std::string("by") + program) + " psn" +
                              std::to_string(GetCurrentProcessId());
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(path, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return memFullErr;
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return noErr;
}

extern "C" OSErr TBXAPI SetFrontProcess(const ProcessSerialNumber*)
{
    return noErr;
}
