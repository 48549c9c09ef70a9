#include "tbxemulation.h"

#include <string>

#include "include/emulation.h"

namespace swtest {

namespace {

// The emulation names the program's key after string 32769 of the program.
std::string ProgramKey()
{
    char name[80] = "";
    if (LoadStringA(GetModuleHandleA(nullptr), 32769, name, sizeof name) <= 0)
        return "";
    return std::string("Software\\Carvelline\\") + name;
}

void ClearProgram()
{
    BYTE keys[256] = {};
    SetKeyboardState(keys);
    std::string key = ProgramKey();
    if (!key.empty())
        RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
}

HWND Exported(const char* name)
{
    FARPROC address = GetProcAddress(GetModuleHandleA("TBX"), name);
    return address ? *reinterpret_cast<HWND*>(address) : nullptr;
}

}  // namespace

void TbxEmulation::Pump(int most)
{
    MSG msg;
    for (int i = 0; i < most && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void TbxEmulation::TakeTurn(const char* turnName)
{
    // Without its name the whole company key would go.
    ASSERT_FALSE(ProgramKey().empty()) << "string 32769 names the program";
    turn = CreateMutexA(nullptr, FALSE, turnName);
    ASSERT_NE(turn, nullptr);
    for (;;) {
        DWORD wait = MsgWaitForMultipleObjects(1, &turn, FALSE, 60000, QS_ALLINPUT);
        if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED_0)
            break;
        if (wait != WAIT_OBJECT_0 + 1) {
            // Not ours: TearDown must not release it.
            CloseHandle(turn);
            turn = nullptr;
            FAIL() << "no turn on " << turnName << " within a minute";
        }
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    ClearProgram();
}

void TbxEmulation::StartEmulation()
{
    SInt32 result = 0;
    ASSERT_EQ(InitTbxEmulation(GetModuleHandleA(nullptr), "", 1, &result), 1) << result;
    frame = Exported("hFrameWnd");
    main = Exported("hMainWnd");
    ASSERT_TRUE(frame && main);
}

void TbxEmulation::ShowFrame()
{
    // Placed before it shows: the status bar's parts follow the first
    // showing size.
    SetWindowPos(frame, HWND_TOP, 20, 20, 800, 600, 0);
    ShowWindow(frame, SW_SHOWNORMAL);
}

void TbxEmulation::EndEmulation()
{
    DestroyTBXEmulation();
    ClearProgram();
    if (turn) {
        ReleaseMutex(turn);
        CloseHandle(turn);
        turn = nullptr;
    }
}

}  // namespace swtest
