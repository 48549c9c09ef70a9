#include <cstdio>
#include <cstring>

#include "include/controls.h"
#include "include/resources.h"
#include "include/system.h"
#include "include/text.h"

#include "client.h"
#include "dkemu.h"
#include "slots.h"

// The library's start and end: the init record, the version check and the
// three function tables.

namespace dkemu {

namespace {

Library g_lib;

constexpr SInt16 kOwnStrings = 32767;

bool CheckCallerVersion(SInt8 major, SInt8 minor, SInt8 revision)
{
    UInt8 have[3] = {};
    GetLibraryVersion(&have[0], &have[1], &have[2]);
    SInt8 M = SInt8(have[0]), m = SInt8(have[1]), r = SInt8(have[2]);
    if (major == M && (minor < m || (minor == m && revision <= r)))
        return true;
    UsingResFile own(OwnResFile());
    char text[256], title[256], mine[32], needed[32], message[600];
    getindstring(text, kOwnStrings, 1);
    getindstring(title, kOwnStrings, 12);
    std::snprintf(mine, sizeof mine, "%1d.%1d.%1d", M, m, r);
    std::snprintf(needed, sizeof needed, "%1d.%1d.%1d", major, minor, revision);
    // The text is the library's own resource: used as a format only with
    // its two "%s" and no other conversion.
    const char* first = std::strstr(text, "%s");
    const char* second = first ? std::strstr(first + 2, "%s") : nullptr;
    int percents = 0;
    for (const char* c = text; *c; ++c)
        percents += *c == '%';
    if (second && percents == 2)
        std::snprintf(message, sizeof message, text, mine, needed);
    else
        std::snprintf(message, sizeof message, "%s (%s, %s)", text, mine, needed);
    MessageBoxA(nullptr, message, title, MB_ICONHAND | MB_OK);
    return false;
}

bool FillFunctionTables()
{
    auto alloc = [](int slots) { return reinterpret_cast<dk::SlotProc*>(MemNewPtr(int32_t(slots * sizeof(void*)), 2)); };
    dkFt = alloc(dk::kDkFtSlots);
    dkTbxFt = dkFt ? alloc(dk::kDkTbxFtSlots) : nullptr;
    wmFt = dkTbxFt ? alloc(dk::kWmFtSlots) : nullptr;
    if (!wmFt) {
        MemDisposePtr(reinterpret_cast<Ptr*>(&dkFt));
        MemDisposePtr(reinterpret_cast<Ptr*>(&dkTbxFt));
        return false;
    }
    StoreSlots(dkFt, dkTbxFt, wmFt);
    return true;
}

void FreeFunctionTables()
{
    MemDisposePtr(reinterpret_cast<Ptr*>(&dkFt));
    MemDisposePtr(reinterpret_cast<Ptr*>(&dkTbxFt));
    MemDisposePtr(reinterpret_cast<Ptr*>(&wmFt));
}

void TakeUnitMarks(const dk::DKInitRec* record)
{
    UsingResFile own(OwnResFile());
    for (int i = 0; i < dk::kUnitMarkCount; ++i) {
        if (record->unitMarks[i][0]) {
            char mark[4] = {};
            std::memcpy(mark, record->unitMarks[i], 3);
            dk::SetUnitMark(g_lib.values, dk::UnitMark(i), mark);
        } else {
            unsigned char counted[256] = {};
            GetIndString(counted, kOwnStrings, SInt16(2 + i));
            char mark[256] = {};
            std::memcpy(mark, counted + 1, counted[0]);
            dk::SetUnitMark(g_lib.values, dk::UnitMark(i), mark);
        }
    }
}

}  // namespace

Library& Lib()
{
    return g_lib;
}

UsingResFile::UsingResFile(SInt16 file) : previous_(CurResFile())
{
    UseResFile(file);
}

UsingResFile::~UsingResFile()
{
    UseResFile(previous_);
}

UInt32 Ticks()
{
    return GetTickCount();
}

SInt16 TBXAPI_SLOT DKSetResFile(SInt16 file)
{
    SInt16 previous = CurResFile();
    UseResFile(file);
    return previous;
}

SInt32 TBXAPI_SLOT DKGetDialogResFile(HWND window)
{
    if (!window)
        return CurResFile();
    DialogHandle d = DialogEntryOfWindow(GetWindowPtr(window));
    return d ? Entry(d)->resourceFile : CurResFile();
}

void TBXAPI_SLOT DKReservedSlot(intptr_t, intptr_t, intptr_t, intptr_t) {}

}  // namespace dkemu

using namespace dkemu;

extern "C" {

dk::SlotProc* dkFt = nullptr;
dk::SlotProc* dkTbxFt = nullptr;
dk::SlotProc* wmFt = nullptr;

SInt16 DK_CDECL DKInit(const dk::DKInitRec* record)
{
    if (!record)
        return 0;
    // A second start would leak the first tables and settings: refused,
    // nothing changes.
    if (g_lib.ready)
        return 0;
    if (BindEnvironmentInterfaces() < 0)
        return 0;
    if (!InitDialogResources(record)) {
        ReleaseEnvironmentInterfaces();
        return 0;
    }
    if (!CheckCallerVersion(record->majorVersion, record->minorVersion, record->revision) || !FillFunctionTables()) {
        ReleaseDialogResources();
        ReleaseEnvironmentInterfaces();
        return 0;
    }
    ClearWindowLayers();
    g_lib.appearanceWasRegistered = RegisterAppearanceClient() == appearanceClientRegisteredErr;
    InstallEditKeyFilter();

    g_lib.values = dk::ValueSettings{};
    TakeUnitMarks(record);
    dk::SetLengthScale(g_lib.values, record->lengthScale);
    g_lib.editCheckDelay = 1000;
    g_lib.alertTimeout = -1;
    Handle intl = GetIntlResource(0);
    g_lib.values.decimalSeparator = intl && *intl && **intl ? **intl : '.';
    dk::DKValueFormat f = dk::DefaultValueFormat();
    Slot<void(DK_CDECL*)(const dk::DKValueFormat*)>(dkFt, 3)(&f);

    // A null QuickDraw record is kept as null and never read.
    g_lib.quickDrawGlobals = record->quickDrawGlobals;
    char text[256] = {};
    std::memcpy(text, record->callerText, 255);
    size_t n = std::strlen(text);
    g_lib.callerText[0] = UInt8(n);
    std::memcpy(g_lib.callerText + 1, text, n);
    g_lib.keptValue = record->keptValue ? record->keptValue : 128;

    g_lib.shortcutsEnabled = true;
    g_lib.dialogs = nullptr;
    g_lib.shortcutTable = nullptr;
    g_lib.shortcutCount = 0;
    g_lib.programBusy = 0;
    LoadDialogRects();
    g_lib.ready = true;
    return 1;
}

void DK_CDECL DKExit()
{
    if (!g_lib.ready)
        return;
    MemDisposeHandle(&g_lib.shortcutTable);
    g_lib.shortcutCount = 0;
    SaveDialogRects();
    FreeFunctionTables();
    FreeWindowLayers();
    ReleaseDialogResources();
    if (!g_lib.appearanceWasRegistered)
        UnregisterAppearanceClient();
    g_lib.ready = false;
    ReleaseEnvironmentInterfaces();
}

void DK_CDECL DKGetVersion(UInt8* major, UInt8* minor, UInt8* revision)
{
    GetLibraryVersion(major, minor, revision);
}

}  // extern "C"
