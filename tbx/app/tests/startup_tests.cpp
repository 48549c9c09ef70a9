#include <algorithm>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "include/appinterface.h"
#include "include/emulation.h"
#include "include/events.h"
#include "include/registry.h"
#include "include/windowmgr.h"
#include "include/system.h"

// The emulation started and ended by a test program whose own resources
// name it "TbxProbe" 7.0 with the creator 'TBXP'.  Under the null driver
// only posted and sent messages reach windows, so input is posted.

namespace {

const char kProgramKey[] = "Software\\Carvelline\\TbxProbe";
const char kStateKey[] = "Software\\Carvelline\\TbxProbe\\Main Window State";

std::vector<SInt16> g_activations;
std::vector<SInt16> g_registrations;
int g_openApplication = 0;

void TBXAPI RecordActivation(SInt16 code) { g_activations.push_back(code); }
void TBXAPI RecordRegistration(SInt16 doRegister) { g_registrations.push_back(doRegister); }
OSErr TBXAPI OpenApplication(const void*, void*, SInt32)
{
    ++g_openApplication;
    return 0;
}

template <typename T>
T Data(const char* name)
{
    return *reinterpret_cast<T*>(GetProcAddress(GetModuleHandleA("TBX"), name));
}

void SetDword(const char* key, const char* name, DWORD value)
{
    HKEY h;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr), ERROR_SUCCESS);
    RegSetValueExA(h, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(h);
}

bool ReadDword(const char* key, const char* name, DWORD& value)
{
    DWORD size = sizeof value;
    return RegGetValueA(HKEY_CURRENT_USER, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS;
}

void RegisterCallbacks()
{
    SetApplicationInterface(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            RecordActivation, nullptr, RecordRegistration, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

uint16_t X87ControlWord()
{
    uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

uint32_t Mxcsr()
{
    uint32_t mxcsr;
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    return mxcsr;
}

// The first test of this program, so that no InitFPU of another test ran
// before it in the same process.
TEST(TbxExports, FloatingPointUnitKeepsItsMasksWithoutInitFPU)
{
    // A program's own masks, unlike the unit's defaults: the denormal
    // operand exception unmasked in both units (no denormals occur here).
    uint16_t cw = uint16_t(X87ControlWord() & ~0x02);
    __asm__ volatile("fldcw %0" : : "m"(cw));
    uint32_t mxcsr = Mxcsr() & ~0x100u;
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
    ReinitFPU();  // before any InitFPU: the masks stay as they are
    EXPECT_EQ(X87ControlWord() & 0x3F, cw & 0x3F);
    EXPECT_EQ(Mxcsr() & 0x1F80, mxcsr & 0x1F80);
    EXPECT_EQ(FPUStateChanged(), 0);
    UInt32 unmasked = InitFPU(1);
    EXPECT_EQ(unmasked & 0x1C, 0u);  // invalid, zero divide and overflow unmasked
    UInt32 masked = InitFPU(0);
    EXPECT_EQ(masked & 0x1F, 0x1Fu);
    EXPECT_EQ(FPUStateChanged(), 0);
    EXPECT_EQ(FPUExceptionFilter(0xC0000005, nullptr), 0);  // not a floating-point code
}

class Emulation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program's keys are shared by every test process of the prefix.
        registryTurn = CreateMutexA(nullptr, FALSE, "TbxProbeRegistryTurn");
        ASSERT_NE(registryTurn, nullptr);
        // Keep answering messages meanwhile: the process holding the turn
        // may wait for every top-level thread.
        while (MsgWaitForMultipleObjects(1, &registryTurn, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0 &&
               MsgWaitForMultipleObjects(1, &registryTurn, FALSE, 0, QS_ALLINPUT) != WAIT_ABANDONED_0) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
        }
        RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
        g_activations.clear();
        g_registrations.clear();
        g_openApplication = 0;
        RegisterCallbacks();
    }
    void TearDown() override
    {
        DestroyTBXEmulation();
        RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
        if (registryTurn) {
            ReleaseMutex(registryTurn);
            CloseHandle(registryTurn);
        }
    }
    HANDLE registryTurn = nullptr;
    bool Start(const char* commandLine, SInt32& result)
    {
        result = 12345;
        return InitTbxEmulation(GetModuleHandleA(nullptr), commandLine, 1, &result) == 1;
    }
    HWND Frame() { return Data<HWND>("hFrameWnd"); }
    HWND Main() { return Data<HWND>("hMainWnd"); }

    // The next event of the mask, waiting at most a few heartbeats.
    bool Next(UInt16 mask, EventRecord& e)
    {
        for (int i = 0; i < 50; ++i)
            if (WaitNextEvent(mask, &e, 0, nullptr))
                return true;
        return false;
    }
};

TEST_F(Emulation, StartCreatesFrameAndMainWindowFromTheDefaultPlacement)
{
    SInt32 result;
    ASSERT_TRUE(Start("", result)) << result;
    HWND frame = Frame(), main = Main();
    ASSERT_TRUE(IsWindow(frame));
    ASSERT_TRUE(IsWindow(main));
    char name[64];
    GetClassNameA(frame, name, sizeof name);
    EXPECT_STREQ(name, "TbxProbe");
    GetClassNameA(main, name, sizeof name);
    EXPECT_STREQ(name, "MAIN_WINDOW");
    EXPECT_EQ(GetParent(main), frame);
    GetWindowTextA(frame, name, sizeof name);
    EXPECT_STREQ(name, "TbxProbe 7.0");  // release "R1": name and version only
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_TRUE(IsZoomed(frame));  // zoom defaults to 1
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    ASSERT_TRUE(GetWindowPlacement(frame, &wp));
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(wp.rcNormalPosition.left, work.left);
    EXPECT_EQ(wp.rcNormalPosition.top, work.top);
    EXPECT_EQ(wp.rcNormalPosition.right - wp.rcNormalPosition.left, 400);
    EXPECT_EQ(wp.rcNormalPosition.bottom - wp.rcNormalPosition.top, 300);
    EXPECT_EQ(Data<int>("bActiveApp"), 1);
    EXPECT_EQ(StartedWithAutomation(), 0);

    // Settings written at start: the zoom default, the last version, the switches.
    DWORD zoom = 0;
    EXPECT_TRUE(ReadDword(kStateKey, "Main Window Zoom", zoom));
    EXPECT_EQ(zoom, 1u);
    char version[64];
    DWORD size = sizeof version;
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, kProgramKey, "Last Started Version", RRF_RT_REG_SZ, nullptr, version,
                           &size), ERROR_SUCCESS);
    EXPECT_STREQ(version, "TbxProbe 7.0 Build EN");
    DWORD x = 1;
    EXPECT_FALSE(ReadDword(kStateKey, "Main Window X Position", x));  // not written back
    EXPECT_TRUE(ReadDword("Software\\Carvelline\\TbxProbe\\Driver Error Patch", "Bad Line Drawing", x));
}

TEST_F(Emulation, SavedPlacementIsKeptOnScreenAndWrittenBackAtTheEnd)
{
    SetDword(kStateKey, "Main Window Zoom", 0);
    SetDword(kStateKey, "Main Window X Position", 5000);
    SetDword(kStateKey, "Main Window Y Position", 5000);
    SetDword(kStateKey, "Main Window Width", 3000);
    SetDword(kStateKey, "Main Window Height", 350);
    SInt32 result;
    ASSERT_TRUE(Start("", result)) << result;
    RECT work, r;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(Frame(), &r);
    EXPECT_FALSE(IsZoomed(Frame()));
    EXPECT_EQ(r.left, work.left);
    EXPECT_EQ(r.top, work.top);
    EXPECT_EQ(r.right - r.left, work.right - work.left);  // cut to the desktop
    EXPECT_EQ(r.bottom - r.top, 350);

    SetWindowPos(Frame(), nullptr, 20, 30, 500, 400, SWP_NOZORDER);
    DestroyTBXEmulation();
    EXPECT_FALSE(IsWindow(Frame()));
    DWORD v = 0;
    EXPECT_TRUE(ReadDword(kStateKey, "Main Window X Position", v));
    EXPECT_EQ(v, 20u);
    EXPECT_TRUE(ReadDword(kStateKey, "Main Window Width", v));
    EXPECT_EQ(v, 500u);
    auto ends = [] { return std::count(g_activations.begin(), g_activations.end(), SInt16(2)); };
    EXPECT_EQ(ends(), 1);  // the application hears of the end once
    DestroyTBXEmulation();  // the second end does nothing
    EXPECT_EQ(ends(), 1);
}

TEST_F(Emulation, SwitchesAreWholeArguments)
{
    struct Case {
        const char* line;
        bool hidden;
        int automation, embedding;
    } cases[] = {
        {"my-automation-plan.pln", false, 0, 0},
        {"-Automation", true, 1, 0},
        {"plan.pln /EMBEDDING", true, 0, 1},
    };
    for (const Case& c : cases) {
        SInt32 result;
        ASSERT_TRUE(Start(c.line, result)) << c.line;
        EXPECT_EQ(IsWindowVisible(Frame()) == FALSE, c.hidden) << c.line;
        EXPECT_EQ(StartedWithAutomation(), c.automation) << c.line;
        EXPECT_EQ(StartedWithEmbedding(), c.embedding) << c.line;
        DestroyTBXEmulation();
    }
}

TEST_F(Emulation, RegistrationRunRegistersDocumentTypesAndStops)
{
    SInt32 result;
    EXPECT_FALSE(Start("/unregserver -REGSERVER", result));  // register wins
    EXPECT_EQ(result, 0);
    EXPECT_EQ(g_registrations, std::vector<SInt16>{1});
    EXPECT_EQ(Frame(), nullptr);
    char value[MAX_PATH + 16];
    LONG size = sizeof value;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".prq", value, &size), ERROR_SUCCESS);
    EXPECT_STREQ(value, "TbxProbe.prqFile");
    size = sizeof value;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "TbxProbe.PRBFile\\shell\\open\\command", value, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(value).substr(0, 1), "\"");
    EXPECT_NE(std::string(value).find("\" \"%1\""), std::string::npos);
    size = sizeof value;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".PRL", value, &size), ERROR_SUCCESS);
    EXPECT_STREQ(value, "TbxProbe.PRLFile");
    HKEY key;
    EXPECT_NE(RegOpenKeyExA(HKEY_CLASSES_ROOT, "TbxProbe.PRLFile", 0, KEY_READ, &key), ERROR_SUCCESS);  // kind 2

    DestroyTBXEmulation();
    g_registrations.clear();
    EXPECT_FALSE(Start("-UnregServer", result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(g_registrations, std::vector<SInt16>{0});
    EXPECT_NE(RegOpenKeyExA(HKEY_CLASSES_ROOT, ".prq", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_NE(RegOpenKeyExA(HKEY_CLASSES_ROOT, "TbxProbe.PRBFile", 0, KEY_READ, &key), ERROR_SUCCESS);
}

UInt32 g_windowWord = 0;

TEST_F(Emulation, QueuedEventsArriveThroughWaitNextEvent)
{
    SInt32 result;
    ASSERT_TRUE(Start("", result)) << result;
    ASSERT_EQ(AEInstallEventHandler(FourCC("aevt"), FourCC("oapp"), reinterpret_cast<void*>(OpenApplication), 0, 0), 0);
    HWND frame = Frame(), main = Main();
    HWND doc = CreateWindowExA(0, "GENERAL_WINDOW", "doc", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 10, 10,
                               200, 100, main, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(doc);
    UInt32 docWord = static_cast<UInt32>(reinterpret_cast<uintptr_t>(doc));

    struct Step {
        const char* what;
        void (*post)(HWND frame, HWND main, HWND doc);
        UInt16 code;
        UInt32 message;
        UInt16 modifiers;  // compared without the button bit
    } steps[] = {
        {"mouse", [](HWND, HWND m, HWND) { PostMessageA(m, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5)); }, mouseDown, 0, 0},
        {"mouse up", [](HWND, HWND m, HWND) { PostMessageA(m, WM_LBUTTONUP, 0, 0); }, mouseUp, 0, 0},
        {"posted key", [](HWND, HWND, HWND) { PostEvent(keyDown, 'a'); }, keyDown, 'a', 0},
        {"key", [](HWND f, HWND, HWND) { PostMessageA(f, WM_KEYDOWN, 'S', 0x001F0001); }, keyDown, 's' | (0x53 << 8), 0},
        {"key up", [](HWND f, HWND, HWND) { PostMessageA(f, WM_KEYUP, 'S', 0xC01F0001); }, keyUp, 's' | (0x53 << 8), 0},
        {"escape", [](HWND f, HWND, HWND) { PostMessageA(f, WM_KEYDOWN, VK_ESCAPE, 0x00010001); }, keyDown, 0x1B | (0x1B << 8), 0},
        {"update", [](HWND, HWND, HWND) { PostEvent(updateEvt, 0x1234); }, updateEvt, 0x1234, 0},
        {"activate", [](HWND f, HWND, HWND) { PostMessageA(f, kMsgActivate, 1, g_windowWord); }, activateEvt, 0, activeFlag},
        {"deactivate", [](HWND f, HWND, HWND) { PostMessageA(f, kMsgActivate, 0, g_windowWord); }, activateEvt, 0, 0},
        {"suspend", [](HWND f, HWND, HWND) { SendMessageA(f, WM_ACTIVATEAPP, FALSE, 0); }, osEvt, kSuspendMessage, 0},
        {"resume", [](HWND f, HWND, HWND) { SendMessageA(f, WM_ACTIVATEAPP, TRUE, 0); }, osEvt, kResumeMessage, 0},
        {"close box", [](HWND, HWND, HWND d) { SendMessageA(d, WM_CLOSE, 0, 0); }, mouseDown, 0, 0},
        {"menu bar", [](HWND f, HWND, HWND) { PostMessageA(f, kMsgMenuBarDown, 0, 0); }, mouseDown, 1, 0},
    };
    steps[11].message = docWord;

    EventRecord e;
    ASSERT_TRUE(Next(everyEvent, e));  // the first high-level event
    EXPECT_EQ(e.what, kHighLevelEvent);
    EXPECT_EQ(e.message, FourCC("aevt"));
    EXPECT_EQ(AEProcessAppleEvent(&e), 0);
    EXPECT_EQ(g_openApplication, 1);

    // Activate events name a Toolbox window; the queue drops them for
    // anything else.  The window stays hidden and its own events go first.
    Rect bounds = {40, 40, 140, 240};
    WindowPtr window = newcwindow(nullptr, &bounds, "events", false, 0, reinterpret_cast<WindowPtr>(-1), false, 1);
    ASSERT_NE(window, nullptr);
    g_windowWord = static_cast<UInt32>(reinterpret_cast<uintptr_t>(window));
    steps[7].message = g_windowWord;
    steps[8].message = g_windowWord;
    while (GetNextEvent(everyEvent, &e))
        ;

    for (const Step& s : steps) {
        s.post(frame, main, doc);
        ASSERT_TRUE(Next(everyEvent, e)) << s.what;
        EXPECT_EQ(e.what, s.code) << s.what;
        EXPECT_EQ(e.message, s.message) << s.what;
        EXPECT_EQ(e.modifiers & ~btnState, s.modifiers) << s.what;
    }
    ASSERT_GE(g_activations.size(), 2u);
    EXPECT_EQ(g_activations[g_activations.size() - 2], 0);
    EXPECT_EQ(g_activations.back(), 1);
    EXPECT_FALSE(EventAvail(everyEvent, &e));
    EXPECT_EQ(e.what, nullEvent);
    DisposeWindow(window);
    DestroyWindow(doc);
}

TEST_F(Emulation, FullQueueLosesTheOldestClick)
{
    SInt32 result;
    ASSERT_TRUE(Start("", result)) << result;
    POINT origin = {0, 0};
    ClientToScreen(Main(), &origin);
    for (int i = 0; i < 21; ++i)
        SendMessageA(Frame(), kMsgMouseDownAt, 0, MAKELPARAM(origin.x + i, origin.y + 7));
    EventRecord e;
    for (int i = 1; i <= 20; ++i) {
        ASSERT_TRUE(GetNEvFromQ(0x1E, &e, 1)) << i;
        EXPECT_EQ(e.what, mouseDown);
        EXPECT_EQ(e.where.h, i);
        EXPECT_EQ(e.where.v, 7);
    }
    EXPECT_FALSE(GetNEvFromQ(0x1E, &e, 1));
}

TEST_F(Emulation, OnlyTheLastSuspendOrResumeIsKeptAndARepeatedResumeIsSwallowed)
{
    SInt32 result;
    ASSERT_TRUE(Start("", result)) << result;
    for (int i = 0; i < 2; ++i) {
        SendMessageA(Frame(), WM_ACTIVATEAPP, FALSE, 0);
        SendMessageA(Frame(), WM_ACTIVATEAPP, TRUE, 0);
    }
    EventRecord e;
    EXPECT_FALSE(GetNEvFromQ(0x8000, &e, 1));  // a resume while active
    SendMessageA(Frame(), WM_ACTIVATEAPP, FALSE, 0);
    ASSERT_TRUE(GetNEvFromQ(0x8000, &e, 1));
    EXPECT_EQ(e.message, kSuspendMessage);
    SendMessageA(Frame(), WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(GetNEvFromQ(0x8000, &e, 1));  // a suspend while inactive
}

bool g_passedOn = false;

LONG CALLBACK RepairFilter(EXCEPTION_POINTERS* pointers)
{
    return FPUExceptionFilter(pointers->ExceptionRecord->ExceptionCode, pointers);
}

// The next handler: notes the fault and lets the instruction run again
// with every exception masked.
LONG CALLBACK NextHandler(EXCEPTION_POINTERS* pointers)
{
    DWORD code = pointers->ExceptionRecord->ExceptionCode;
    if (code != 0xC000008E && code != 0xC00002B4 && code != 0xC00002B5)
        return EXCEPTION_CONTINUE_SEARCH;
    g_passedOn = true;
    pointers->ContextRecord->MxCsr = pointers->ContextRecord->FltSave.MxCsr = 0x1F80;
    return EXCEPTION_CONTINUE_EXECUTION;
}

// With "FloatExceptionsEnabled" a division by zero faults; the programs'
// filter lets it go on with the substitute, or, with "FloatVerifyEnabled",
// hands it on to the next handler.
double DivideByZeroUnderTheFilter(bool& passedOn)
{
    g_passedOn = false;
    PVOID filter = AddVectoredExceptionHandler(1, RepairFilter);
    PVOID next = AddVectoredExceptionHandler(0, NextHandler);
    volatile double one = 1.0, zero = 0.0;
    double result = one / zero;
    RemoveVectoredExceptionHandler(filter);
    RemoveVectoredExceptionHandler(next);
    InitFPU(0);
    passedOn = g_passedOn;
    return result;
}

TEST_F(Emulation, FloatDivisionByZeroGoesOnWithTheSubstitute)
{
    SetDword("Software\\Carvelline\\TbxProbe\\Technical Support", "FloatExceptionsEnabled", 1);
    SInt32 result;
    ASSERT_TRUE(Start("", result)) << result;
    bool passedOn = true;
    EXPECT_EQ(DivideByZeroUnderTheFilter(passedOn), 1.0e30);
    EXPECT_FALSE(passedOn);
}

TEST_F(Emulation, FloatDivisionByZeroReachesTheNextHandlerWhenVerifying)
{
    SetDword("Software\\Carvelline\\TbxProbe\\Technical Support", "FloatExceptionsEnabled", 1);
    SetDword("Software\\Carvelline\\TbxProbe\\Technical Support", "FloatVerifyEnabled", 1);
    SInt32 result;
    ASSERT_TRUE(Start("", result)) << result;
    bool passedOn = false;
    EXPECT_GT(DivideByZeroUnderTheFilter(passedOn), 1e300);  // computed again with the fault masked
    EXPECT_TRUE(passedOn);
}

TEST_F(Emulation, FrameClicksAreDroppedAndWindowFrameActionsReachTheProgram)
{
    SInt32 result;
    ASSERT_TRUE(Start("", result)) << result;
    // Window procedures hand every message to MsgFilter first; Windows' own
    // move loop that follows is not wanted here.
    MsgFilter(Frame(), WM_NCLBUTTONDOWN, HTCAPTION, 0);  // the frame's caption
    PostEvent(keyDown, 'z');
    EventRecord e;
    ASSERT_TRUE(Next(0x1E, e));
    EXPECT_EQ(e.what, keyDown);  // the frame click was dropped when taken
    HWND doc = CreateWindowExA(0, "GENERAL_WINDOW", "doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                               Main(), nullptr, GetModuleHandleA(nullptr), nullptr);
    MsgFilter(doc, WM_SYSCOMMAND, SC_MOVE | 2, 0);  // keyboard move
    ASSERT_TRUE(GetNEvFromQ(0x1E, &e, 1));
    EXPECT_EQ(e.what, mouseDown);
    EXPECT_TRUE(StillDown());  // a keyboard move holds the button until the next event
    MsgFilter(doc, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
    ASSERT_TRUE(GetNEvFromQ(0x1E, &e, 1));
    EXPECT_EQ(e.message, 9u | (9u << 8));
    EXPECT_EQ(e.modifiers, cmdKey);
    EXPECT_FALSE(StillDown());
    DestroyWindow(doc);
}

// A fault of a scalar SSE instruction, at a context made for it: the
// destination gets the substitute and execution goes on after it.
TEST(TbxExports, FloatingPointFaultsGetTheSubstituteResult)
{
    const DWORD policy = 0x1900;  // invalid, zero divide and overflow unmasked
    const double big = 1.0e30;
    const float bigSingle = 1.0e30f;
    uint64_t bigBits = 0, bigSingleBits = 0;
    std::memcpy(&bigBits, &big, 8);
    std::memcpy(&bigSingleBits, &bigSingle, 4);
    enum Place { kXmm, kXmmSingle, kGeneral };
    struct Case {
        const char* what;
        std::vector<uint8_t> code;
        DWORD code32;
        DWORD mxcsr;
        Place place;
        int reg;
        uint64_t expected;
        int answer;
    } cases[] = {
        {"divsd xmm0,xmm1", {0xF2, 0x0F, 0x5E, 0xC1}, 0xC00002B5, policy | 0x04, kXmm, 0, bigBits, -1},
        {"divss xmm9,[rbx+8]", {0xF3, 0x44, 0x0F, 0x5E, 0x4B, 0x08}, 0xC000008E, policy | 0x04, kXmmSingle, 9,
         bigSingleBits, -1},
        {"mulsd xmm2,xmm3 overflow", {0xF2, 0x0F, 0x59, 0xD3}, 0xC00002B5, policy | 0x28, kXmm, 2, bigBits, -1},
        {"sqrtsd xmm4,xmm4 invalid", {0xF2, 0x0F, 0x51, 0xE4}, 0xC00002B5, policy | 0x01, kXmm, 4, 0, -1},
        {"cvttsd2si r9,xmm0 invalid", {0xF2, 0x4C, 0x0F, 0x2C, 0xC8}, 0xC00002B5, policy | 0x01, kGeneral, 9, 0, -1},
        {"cvttsd2si eax,xmm0 invalid", {0xF2, 0x0F, 0x2C, 0xC0}, 0xC00002B5, policy | 0x01, kGeneral, 0, 0, -1},
        {"divpd: several results", {0x66, 0x0F, 0x5E, 0xC1}, 0xC00002B5, policy | 0x04, kXmm, 0, 0, 0},
        {"inexact alone", {0xF2, 0x0F, 0x5E, 0xC1}, 0xC00002B5, (policy & ~0x1000) | 0x20, kXmm, 0, 0, 0},
        {"not a floating-point code", {0xF2, 0x0F, 0x5E, 0xC1}, 0xC0000005, policy | 0x04, kXmm, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CONTEXT context = {};
        context.ContextFlags = CONTEXT_FULL;
        context.Rip = reinterpret_cast<DWORD64>(c.code.data());
        context.MxCsr = context.FltSave.MxCsr = c.mxcsr;
        context.Rax = context.R9 = ~0ull;
        std::memset(context.FltSave.XmmRegisters, 0xEE, sizeof context.FltSave.XmmRegisters);
        EXCEPTION_RECORD record = {};
        record.ExceptionCode = c.code32;
        EXCEPTION_POINTERS pointers = {&record, &context};
        ASSERT_EQ(FPUExceptionFilter(c.code32, &pointers), c.answer) << c.what;
        if (c.answer == 0) {
            EXPECT_EQ(context.Rip, reinterpret_cast<DWORD64>(c.code.data())) << c.what;
            continue;
        }
        EXPECT_EQ(context.Rip, reinterpret_cast<DWORD64>(c.code.data() + c.code.size())) << c.what;
        EXPECT_EQ(context.MxCsr & 0x3F, 0u) << c.what;
        uint64_t got = 0;
        if (c.place == kGeneral)
            got = c.reg == 0 ? context.Rax : context.R9;
        else
            std::memcpy(&got, &context.FltSave.XmmRegisters[c.reg], c.place == kXmm ? 8 : 4);
        EXPECT_EQ(got, c.expected) << c.what;
        if (c.place == kXmmSingle) {  // the rest of the register stays
            EXPECT_EQ(reinterpret_cast<const uint8_t*>(&context.FltSave.XmmRegisters[c.reg])[4], 0xEE) << c.what;
        }
    }
}

TEST(TbxExports, VersionCheckReadsTbxsOwnFile)
{
    struct { UInt32 major, minor, release; int answer; } cases[] = {
        {7, 0, 1, 1}, {7, 0, 0, 1}, {7, 0, 2, 0}, {7, 1, 0, 0}, {6, 0, 1, 0}};
    for (auto& c : cases)
        EXPECT_EQ(TbxVersionCheck(c.major, c.minor, c.release, 0), c.answer) << c.major << c.minor << c.release;
}

SInt32 g_translateCalls = 0;
SInt32 TBXAPI Translate(SInt32 command) { ++g_translateCalls; return command == 7 ? 0x1234 : 0; }
Boolean TBXAPI ToMenu(SInt32 command, SInt32* menu, SInt32* item)
{
    *menu = 0x70000 | (command >> 8);
    *item = 0x50000 | (command & 0xFF);
    return 1;
}

TEST(TbxExports, MapCommandIDToMenuPosKeepsLow16Bits)
{
    SInt16 menu = -1, item = -1;
    SetApplicationInterface(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr);
    EXPECT_EQ(MapCommandIDToMenuPos(0x1234, &menu, &item, 1), 0);  // empty slots
    EXPECT_EQ(menu, 0);
    EXPECT_EQ(item, 0);
    SetApplicationInterface(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ToMenu, Translate,
                            nullptr, nullptr);
    EXPECT_EQ(MapCommandIDToMenuPos(0x1234, &menu, &item, 0), 1);
    EXPECT_EQ(menu, 0x12);
    EXPECT_EQ(item, 0x34);
    EXPECT_EQ(MapCommandIDToMenuPos(7, &menu, &item, 1), 1);  // translated first
    EXPECT_EQ(menu, 0x12);
    g_translateCalls = 0;
    EXPECT_EQ(MapCommandIDToMenuPos(-5, &menu, &item, 1), 0);
    EXPECT_EQ(g_translateCalls, 0);
    EXPECT_EQ(menu, 0);
    EXPECT_EQ(item, 0);
}

TEST(TbxExports, NumbersStringsAndBitsThroughTheExports)
{
    EXPECT_EQ(DoubleToShort(40000.0), 32767);
    EXPECT_EQ(DoubleToShort(-2.5), -3);
    EXPECT_EQ(DoubleToLong(-3e12), -2147483647);
    EXPECT_EQ(ArcTan2(0.000001, -0.000001), 0.0);
    unsigned char s[256];
    NumToString(-15, s);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s + 1), s[0]), "-15");
    SInt32 n = 0;
    const unsigned char twelve[] = {3, '+', '1', '2'};
    StringToNum(twelve, &n);
    EXPECT_EQ(n, 12);
    const unsigned char a[] = {3, 'a', 'B', 'c'}, b[] = {3, 'a', 'b', 'c'}, c[] = {2, 'a', 'b'};
    EXPECT_TRUE(EqualString(a, b, 0, 0));
    EXPECT_FALSE(EqualString(a, b, 1, 0));
    EXPECT_FALSE(EqualString(b, c, 0, 0));
    EXPECT_EQ(IUEqualString(a, b), 0);
    EXPECT_EQ(IUEqualString(b, c), 1);
    UInt8 bits[2] = {0, 0};
    BitSet(bits, 9);
    EXPECT_EQ(bits[1], 0x40);
    EXPECT_TRUE(BitTst(bits, 9));
    EXPECT_EQ(FixRatio(-7, 2), -3);
}
}  // namespace
