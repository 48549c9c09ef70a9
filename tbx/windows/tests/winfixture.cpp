#include "winfixture.h"

#include "client.h"
#include "include/emulation.h"
#include "include/events.h"

namespace wintest {

namespace {

const char kProgramKey[] = "Software\\Carvelline\\TbxWindowsProbe";

HANDLE TakeTurn(const char* name)
{
    HANDLE turn = CreateMutexA(nullptr, FALSE, name);
    if (!turn)
        return nullptr;
    for (;;) {
        DWORD r = MsgWaitForMultipleObjects(1, &turn, FALSE, INFINITE, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED_0)
            return turn;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
}

}  // namespace

void Windows::SetUp()
{
    turn = TakeTurn("TbxWindowsProbeTurn");
    ASSERT_NE(turn, nullptr);
    RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
    ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
    SInt32 result = 0;
    ASSERT_EQ(InitTbxEmulation(GetModuleHandleA(nullptr), "", 1, &result), 1) << result;
    frame = *reinterpret_cast<HWND*>(GetProcAddress(GetModuleHandleA("TBX"), "hFrameWnd"));
    main = *reinterpret_cast<HWND*>(GetProcAddress(GetModuleHandleA("TBX"), "hMainWnd"));
    ASSERT_TRUE(frame && main);
    ShowWindow(frame, SW_SHOWNORMAL);
    // Above the windows of other test programs sharing the desktop.
    SetWindowPos(frame, HWND_TOP, 20, 20, 800, 600, 0);
    InitGraf(nullptr);
    InitWindows();
    Drain();
}

void Windows::TearDown()
{
    DestroyTBXEmulation();
    RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
    if (turn) {
        ReleaseMutex(turn);
        CloseHandle(turn);
    }
}

WindowPtr Windows::Make(SInt16 procID, Rect bounds, SInt32 refCon, Boolean visible, WindowPtr behind)
{
    return newcwindow(nullptr, &bounds, "probe", visible, procID, behind, 1, refCon);
}

bool Windows::Next(UInt16 mask, EventRecord& e)
{
    for (int i = 0; i < 20; ++i)
        if (WaitNextEvent(mask, &e, 0, nullptr) && e.what != nullEvent)
            return true;
    return false;
}

void Windows::Drain()
{
    EventRecord e;
    for (int i = 0; i < 100 && Next(everyEvent, e); ++i) {
        if (e.what == updateEvt) {
            WindowPtr w = reinterpret_cast<WindowPtr>(static_cast<uintptr_t>(e.message));
            BeginUpdate(w);
            EndUpdate(w);
        }
    }
}

RECT Windows::GlobalClient(WindowPtr w)
{
    RECT r = {};
    GetClientRect(w->hWnd, &r);
    MapWindowPoints(w->hWnd, main, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace wintest
