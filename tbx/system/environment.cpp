#include <windows.h>

#include <cstdio>
#include <cstring>

#include "include/dialogs.h"
#include "include/emulation.h"
#include "include/files.h"
#include "include/quickdraw.h"
#include "include/registry.h"
#include "include/resources.h"
#include "include/system.h"

// The system environment record, trap addresses, the watch cursor, version
// strings, the mouse position and bitmaps of icon ids.

extern "C" OSErr TBXAPI SysEnvirons(SInt16, SysEnvRec* record)
{
    if (!record)
        return envNotPresent;
    SYSTEM_INFO system = {};
    GetSystemInfo(&system);
    record->environsVersion = 2;
    record->machineType = 7;
    record->systemVersion = 0x0710;
    record->processor = 0;
    record->hasFPU = system.dwProcessorType == PROCESSOR_INTEL_386 ? 0 : 1;
    record->hasColorQD = 1;
    record->keyBoardType = 0;
    record->atDrvrVersNum = 0;
    // The system folder is the preferences folder of the File Manager.
    char folder[MAX_PATH + 16] = {};
    SInt16 vRefNum = 0;
    SInt32 dirID = 0, parID = 0;
    record->sysVRefNum = 0;
    if (GetDirectoryName(kStrPreferences, folder) && InsertDirectory(folder, &vRefNum, &dirID, &parID, nullptr))
        record->sysVRefNum = static_cast<SInt16>(-dirID);
    return noErr;
}

extern "C" SInt32 TBXAPI NGetTrapAddress(UInt16 trap, SInt16)
{
    return static_cast<SInt16>(trap);
}

extern "C" Boolean TBXAPI InitDialogs(void*)
{
    static const unsigned char empty[1] = {0};
    ParamText(empty, empty, empty, empty);
    return 0;
}

extern "C" void TBXAPI RotateCursor(SInt32)
{
    CursHandle watch = MGetCursor(4);
    if (watch && *watch)
        MSetCursor(*watch);
}

extern "C" int TBXAPI GetVersionString(HMODULE module, char* buffer)
{
    if (!buffer)
        return 0;
    buffer[0] = 0;
    char path[MAX_PATH] = {};
    if (!GetModuleFileNameA(module, path, sizeof path))
        return 0;
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (!size)
        return 0;
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
    if (!block)
        return 0;
    int result = 0;
    WORD* translation = nullptr;
    UINT length = 0;
    if (GetFileVersionInfoA(path, 0, size, block) &&
        VerQueryValueA(block, "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) &&
        translation && length >= 2 * sizeof(WORD)) {
        result = 1;
        char query[64];
        std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\FileVersion", translation[0], translation[1]);
        char* version = nullptr;
        if (VerQueryValueA(block, query, reinterpret_cast<void**>(&version), &length) && version)
            lstrcpynA(buffer, version, 256);
    }
    GlobalFree(block);
    return result;
}

// The point comes packed as h in the high 16 bits and v in the low 16.
extern "C" void TBXAPI WinSetMousePosn(SInt32 point)
{
    POINT p = {static_cast<SInt16>(static_cast<UInt32>(point) >> 16), static_cast<SInt16>(point & 0xFFFF)};
    if (hMainWnd)
        ClientToScreen(hMainWnd, &p);
    SetCursorPos(p.x, p.y);
}

static HBITMAP IconBitmap(SInt16 id)
{
    if (id < 0)
        return nullptr;
    if (id == 0)
        id = kDefaultResourceId;
    return static_cast<HBITMAP>(
        LoadWinResource(MAKEINTRESOURCEA(static_cast<UInt16>(id)), reinterpret_cast<const char*>(RT_BITMAP), nullptr));
}

extern "C" HBITMAP TBXAPI LoadICONbitmap(SInt16 id)
{
    return IconBitmap(id);
}

extern "C" HBITMAP TBXAPI LoadCICNbitmap(SInt16 id)
{
    return IconBitmap(id);
}
