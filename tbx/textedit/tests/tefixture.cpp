#include "tefixture.h"

#include "client.h"
#include "include/emulation.h"
#include "include/events.h"
#include "include/quickdraw.h"

namespace tetest {

namespace {

const char kProgramKey[] = "Software\\Carvelline\\TbxTextEditProbe";

HANDLE TakeTurn(const char* name)
{
    HANDLE turn = CreateMutexA(nullptr, FALSE, name);
    if (!turn)
        return nullptr;
    for (;;) {
        DWORD r = MsgWaitForMultipleObjects(1, &turn, FALSE, INFINITE, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED_0)
            return turn;
        TERecord::Pump();
    }
}

}  // namespace

void TERecord::SetUp()
{
    turn = TakeTurn("TbxClipboardTurn");
    ASSERT_NE(turn, nullptr);
    RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
    ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
    SInt32 result = 0;
    ASSERT_EQ(InitTbxEmulation(GetModuleHandleA(nullptr), "", 1, &result), 1) << result;
    HWND frame = *reinterpret_cast<HWND*>(GetProcAddress(GetModuleHandleA("TBX"), "hFrameWnd"));
    ShowWindow(frame, SW_SHOWNORMAL);
    SetWindowPos(frame, HWND_TOP, 20, 20, 800, 600, 0);
    InitGraf(nullptr);
    InitWindows();
    ASSERT_NE(TEInit(), 0);
    Rect bounds = {80, 40, 380, 440};
    window = newcwindow(nullptr, &bounds, "text", 1, 0, reinterpret_cast<WindowPtr>(-1), 1, 1);
    ASSERT_NE(window, nullptr);
    SelectWindow(window);
    MSetPort(window);
    Pump();
}

void TERecord::TearDown()
{
    if (window)
        DisposeWindow(window);
    DestroyTBXEmulation();
    RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
    if (turn) {
        ReleaseMutex(turn);
        CloseHandle(turn);
    }
}

TEHandle TERecord::Make(Rect v)
{
    return TENew(&v, &v);
}

std::string TERecord::Text(TEHandle hTE)
{
    return std::string(*(*hTE)->hText, size_t((*hTE)->teLength));
}

void TERecord::Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace tetest
