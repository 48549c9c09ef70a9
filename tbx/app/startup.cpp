#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client.h"
#include "debug_interface.h"
#include "perfmon_interface.h"
#include "include/appinterface.h"
#include "include/dialogsupport.h"
#include "include/emulation.h"
#include "include/events.h"
#include "include/files.h"
#include "include/managers.h"
#include "include/registry.h"
#include "include/resources.h"
#include "app/startup_internal.h"
#include "system/pure/startup_text.h"

extern "C" {
HINSTANCE hInst = nullptr;
HWND hFrameWnd = nullptr;
HWND hMainWnd = nullptr;
int bActiveApp = 0;
}

namespace {

struct StartState {
    UInt32 switches = 0;
    SInt16 generation = kWinUnknown;
    OSType creator = 0;
    bool doubleByte = false;
    TbxTimes times = {};
    DWORD patches[kDriverPatchCount] = {};
    HMODULE msimg32 = nullptr;
    TransparentBltProc transparentBlt = nullptr;
    bool ended = false;
    bool exitRegistered = false;
    bool bound = false;
    SInt16 helpIds[2] = {};
};
StartState g;

const char kComctlTooOld[] = "COMCTL32.DLL is too old. You should install IE3.0 or newer.";

const UInt16 kPatchValueIds[kDriverPatchCount] = {
    kStrBadScreenPattern, kStrBadMemoryDCPattern, kStrBadTextRotation, kStrBadLineDrawing,
    kStrBadTextLengthAdjusting, kStrBadTransparentBltOnPrinter, kStrBadTransparentBltOnOffScreen,
    kStrBadPatternXorMode};

void ExitListEnd()
{
    DestroyTBXEmulation();
}

SInt16 WindowsGeneration()
{
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info))
        return kWinUnknown;
    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32s: return kWinWin32s;
    case VER_PLATFORM_WIN32_WINDOWS: return kWin95;
    case VER_PLATFORM_WIN32_NT: return info.dwMajorVersion >= 4 ? kWinNT4 : kWinUnknown;
    default: return kWinUnknown;
    }
}

std::string ProgramString(UInt16 id, int size)
{
    std::string s(size + 1, '\0');
    int n = TbxProgramString(id, s.data(), size + 1);
    s.resize(n > 0 ? n : 0);
    return s;
}

std::string TrimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

const DBInterface* DebugChannel()
{
    return static_cast<const DBInterface*>(vnclient::interfaces[vnclient::kDB02]);
}

const PMInterface* PerfMonitor()
{
    return static_cast<const PMInterface*>(vnclient::interfaces[vnclient::kPM01]);
}

void ReadSwitches()
{
    const DBInterface* debug = DebugChannel();
    if (debug) {
        DWORD current = debug->DBGetFlags(0);
        DWORD scrumble = GetRegistryDword(kStrTechnicalSupport, kStrMemScrumble, current & 0x20 ? 1 : 0, 1);
        debug->DBSetFlags(0, scrumble ? (current | 0x20) : (current & ~0x20u));
    }
    if (GetRegistryDword(kStrTechnicalSupport, kStrFloatExceptions, 0, 1))
        InitFPU(1);
    TbxSetFloatRepairOff(GetRegistryDword(kStrTechnicalSupport, kStrFloatVerify, 0, 1) != 0);
    for (int i = 0; i < kDriverPatchCount; ++i)
        g.patches[i] = GetRegistryDword(kStrDriverErrorPatch, kPatchValueIds[i], 0, 1) ? 1 : 0;
    g.generation = WindowsGeneration();
    g.times = {};
    g.times.start = GetTickCount();
    std::string creator = ProgramString(32774, 19);
    g.creator = 0;
    for (size_t i = 0; i < 4; ++i)
        g.creator = (g.creator << 8) | (i < creator.size() ? static_cast<unsigned char>(creator[i]) : ' ');
    g.doubleByte = GetSystemMetrics(SM_DBCSENABLED) != 0;
}

bool IsLeadByte(unsigned char c)
{
    return IsDBCSLeadByte(c) != 0;
}

bool CommonControlsUsable()
{
    InitCommonControls();
    HMODULE comctl = LoadLibraryA("ComCtl32.dll");
    if (!comctl)
        return true;
    auto initEx = reinterpret_cast<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>(
        GetProcAddress(comctl, "InitCommonControlsEx"));
    if (initEx) {
        INITCOMMONCONTROLSEX icc = {8, ICC_BAR_CLASSES};
        initEx(&icc);
    }
    FreeLibrary(comctl);
    if (!initEx) {
        MessageBoxA(nullptr, kComctlTooOld, nullptr, MB_OK);
        return false;
    }
    return true;
}

tbxcore::IntRect AsIntRect(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

bool CreateFrameAndMain(const std::string& name, int32_t zoom, const tbxcore::IntRect& place)
{
    std::string version = ProgramString(32770, 19);
    std::string release = ProgramString(32771, 19);
    char title[256];
    if (!release.empty() && release[0] == 'R')
        std::snprintf(title, sizeof title, "%s %s", name.c_str(), version.c_str());
    else
        std::snprintf(title, sizeof title, "%s %s %s %s %s", name.c_str(), version.c_str(), release.c_str(),
                      ProgramString(32773, 19).c_str(), ProgramString(32775, 19).c_str());
    HWND frame = CreateWindowExA(WS_EX_WINDOWEDGE | WS_EX_ACCEPTFILES, name.c_str(), title,
                                 WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                 place.left, place.top, place.right - place.left, place.bottom - place.top,
                                 nullptr, nullptr, hInst, nullptr);
    if (!frame)
        return false;
    hFrameWnd = frame;
    // The normal rectangle is the placement whatever the show state.
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    GetWindowPlacement(frame, &wp);
    wp.rcNormalPosition = {place.left, place.top, place.right, place.bottom};
    wp.showCmd = SW_HIDE;
    SetWindowPlacement(frame, &wp);
    if (TbxHooks().initMenus && !TbxHooks().initMenus())
        return false;
    RECT client;
    GetClientRect(frame, &client);
    hMainWnd = CreateWindowExA(WS_EX_CLIENTEDGE, "MAIN_WINDOW", "",
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                               client.right, client.bottom, frame, nullptr, hInst, nullptr);
    if (!hMainWnd)
        return false;
    int show = (g.switches & (tbxcore::kSwitchAutomation | tbxcore::kSwitchEmbedding)) ? SW_HIDE
             : zoom ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    ShowWindow(frame, show);
    UpdateWindow(frame);
    return true;
}

tbxcore::IntRect ReadPlacement(int32_t& zoom)
{
    zoom = static_cast<int32_t>(GetRegistryDword(kStrMainWindowState, kStrMainWindowZoom, 1, 1));
    auto value = [](UInt16 id) {
        return static_cast<int32_t>(GetRegistryDword(kStrMainWindowState, id, 0x80000000u, 0));
    };
    int32_t x = value(kStrMainWindowX), y = value(kStrMainWindowY);
    int32_t w = value(kStrMainWindowWidth), h = value(kStrMainWindowHeight);
    RECT monitor, desktop;
    POINT at = {x, y};
    GetPointMonitorRect(at, &monitor);
    GetDesktopRect(&desktop);
    return tbxcore::ComputePlacement(AsIntRect(monitor), AsIntRect(desktop), x, y, w, h);
}

void SavePlacement()
{
    if (!hFrameWnd || IsIconic(hFrameWnd))
        return;
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    if (!GetWindowPlacement(hFrameWnd, &wp))
        return;
    bool zoomed = IsZoomed(hFrameWnd);
    SetRegistryDword(kStrMainWindowState, kStrMainWindowZoom, zoomed ? 1 : 0);
    if (zoomed)
        return;
    const RECT& r = wp.rcNormalPosition;
    SetRegistryDword(kStrMainWindowState, kStrMainWindowX, r.left);
    SetRegistryDword(kStrMainWindowState, kStrMainWindowY, r.top);
    SetRegistryDword(kStrMainWindowState, kStrMainWindowWidth, r.right - r.left);
    SetRegistryDword(kStrMainWindowState, kStrMainWindowHeight, r.bottom - r.top);
}

}  // namespace

HWND TbxFrameWindow() { return hFrameWnd; }
HWND TbxMainWindow() { return hMainWnd; }
HINSTANCE TbxAppInstance() { return hInst; }
SInt16 TbxWindowsGeneration() { return g.generation; }
OSType TbxCreatorCode() { return g.creator; }
bool TbxDoubleByte() { return g.doubleByte; }
UInt32 TbxStartSwitches() { return g.switches; }
TbxTimes& TbxTiming() { return g.times; }
bool TbxDriverPatchOn(TbxDriverPatch which) { return which < kDriverPatchCount && g.patches[which]; }
TransparentBltProc TbxTransparentBlt() { return g.transparentBlt; }

HMODULE TbxModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&TbxModule), &module);
    return module;
}

void TbxContextHelpIDs(SInt16* first, SInt16* second)
{
    if (first)
        *first = g.helpIds[0];
    if (second)
        *second = g.helpIds[1];
}

int TbxProgramString(UInt16 id, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = 0;
    if (int n = LoadResString(id, buffer, size))
        return n;
    // Before the resource chain knows the program (start-up reads its
    // strings first), the program and TBX are asked directly.
    for (HMODULE module : {static_cast<HMODULE>(hInst), TbxModule()})
        if (int n = module ? LoadStringA(module, id, buffer, size) : 0)
            return n;
    return 0;
}

extern "C" int TBXAPI StartedWithAutomation()
{
    return (g.switches & tbxcore::kSwitchAutomation) != 0;
}

extern "C" int TBXAPI StartedWithEmbedding()
{
    return (g.switches & tbxcore::kSwitchEmbedding) != 0;
}

extern "C" void TBXAPI SetContextHelpIDs(SInt16 first, SInt16 second)
{
    g.helpIds[0] = first;
    g.helpIds[1] = second;
}

extern "C" int TBXAPI TbxVersionCheck(UInt32 major, UInt32 minor, UInt32 release, UInt32)
{
    return TbxModuleVersionCheck(TbxModule(), major, minor, release);
}

extern "C" int TBXAPI InitTbxEmulation(HINSTANCE instance, const char* commandLine, int createWindows,
                                        SInt32* result)
{
    SInt32 ignored = 0;
    if (!result)
        result = &ignored;
    // 1: the base library, bound for TBX since it was loaded.
    if (BindEnvironmentInterfaces() != 0)
        return 0;
    g.bound = true;
    g.ended = false;
    // 2
    if (!g.exitRegistered) {
        std::atexit(ExitListEnd);
        g.exitRegistered = true;
    }
    *result = -3;
    hInst = instance;
    bActiveApp = 1;
    // 3, 4, 5
    OleInitialize(nullptr);
    if (GetVersion() & 0x80000000u)
        TbxStartWin16Service();
    if (!CommonControlsUsable())
        return 0;
    if (!g.msimg32) {
        g.msimg32 = LoadLibraryA("MSImg32.dll");
        g.transparentBlt = g.msimg32 ? reinterpret_cast<TransparentBltProc>(GetProcAddress(g.msimg32, "TransparentBlt"))
                                     : nullptr;
    }
    // 6
    std::string name = ProgramString(32769, 79);
    std::string versionKey = TrimRight(name + " " + ProgramString(32770, 19) + " " + ProgramString(32773, 19) +
                                       " " + ProgramString(32772, 19));
    TbxSetVersionKeyName(versionKey.c_str());
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    SetRegistryData(nullptr, nullptr, nullptr, path, static_cast<DWORD>(std::strlen(path) + 1), REG_SZ);
    if (const PMInterface* monitor = PerfMonitor())
        monitor->UseCounters(const_cast<char*>(name.c_str()));
    // 7, 8, 9, 10
    ReadSwitches();
    GetIOPortNum(nullptr, nullptr);
    TbxRegisterAppleEventMessages();
    if (TbxHooks().startQuickDraw && !TbxHooks().startQuickDraw())
        return 0;
    // 11, 12
    if (!InitFileSystem(hInst))
        return 0;
    InitResourceChain(hInst);
    // 13
    tbxcore::CommandLine line = tbxcore::ParseCommandLine(commandLine ? commandLine : "", IsLeadByte);
    g.switches = line.switches;
    *result = 0;
    const TbxAppInterface* app = TbxApplicationInterface();
    if (g.switches & tbxcore::kSwitchRegServer) {
        RegisterDocumentTypes(true, true);
        if (app->registerServer)
            app->registerServer(1);
        return 0;
    }
    if (g.switches & tbxcore::kSwitchUnregServer) {
        RegisterDocumentTypes(false, true);
        if (app->registerServer)
            app->registerServer(0);
        return 0;
    }
    // 14, 15
    RegisterDocumentTypes(true, false);
    if (TbxHooks().startInternational && !TbxHooks().startInternational())
        return 0;
    TbxReadPrimaryButton();
    // 16
    TbxManagerHooks& hooks = TbxHooks();
    if ((hooks.startFonts && !hooks.startFonts()) || (hooks.registerDialogClasses && !hooks.registerDialogClasses()) ||
        !TbxRegisterWindowClasses(name.c_str()) ||
        (hooks.registerControlClasses && !hooks.registerControlClasses()) || !TbxStartEvents())
        return 0;
    // 17, 18
    int32_t zoom = 1;
    tbxcore::IntRect place = ReadPlacement(zoom);
    if (createWindows && !CreateFrameAndMain(name, zoom, place))
        return 0;
    // 19
    bool documents = !line.documents.empty() && TbxTakeCommandLineDocuments(line.documents);
    TbxQueueHighLevel(FourCC("aevt"), documents ? FourCC("odoc") : FourCC("oapp"));
    // 20
    SetRegistryData("", nullptr, "Last Started Version", versionKey.c_str(),
                    static_cast<DWORD>(versionKey.size() + 1), REG_SZ);
    return 1;
}

extern "C" void TBXAPI DestroyTBXEmulation()
{
    if (g.ended || !g.bound)
        return;
    g.ended = true;
    TbxTellActivation(2);
    SavePlacement();
    TbxManagerHooks& hooks = TbxHooks();
    if (hooks.endTextEdit)
        hooks.endTextEdit();
    if (hooks.endToolbar)
        hooks.endToolbar();
    TbxDisposeDocuments();
    if (hFrameWnd && IsWindow(hFrameWnd))
        DestroyWindow(hFrameWnd);
    hFrameWnd = nullptr;
    hMainWnd = nullptr;
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    }
    TbxEndEvents();
    if (hooks.unregisterControlClasses)
        hooks.unregisterControlClasses();
    if (hooks.endDialogs)
        hooks.endDialogs();
    TbxUnregisterWindowClasses();
    if (hooks.endFonts)
        hooks.endFonts();
    DisposeResourceChain();
    DisposeFileSystem();
    if (hooks.endQuickDraw)
        hooks.endQuickDraw();
    if (const PMInterface* monitor = PerfMonitor())
        monitor->AbuseCounters();
    TbxStopWin16Service();
    OleUninitialize();
    ReleaseEnvironmentInterfaces();
    g.bound = false;
    FreeResourceLibraries();
    if (g.msimg32)
        FreeLibrary(g.msimg32);
    g.msimg32 = nullptr;
    g.transparentBlt = nullptr;
}
