#include <windows.h>

#include <string>

#include "app/startup_internal.h"
#include "include/appinterface.h"
#include "include/emulation.h"
#include "include/events.h"
#include "include/managers.h"

// The frame, main and general window procedures: every message goes to the
// event layer first; what the window manager adds comes through its hooks.

namespace {

std::string g_frameClass;
bool g_sessionEnds = false;

LRESULT CALLBACK FrameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    MsgFilter(w, msg, wp, lp);
    LRESULT result = 0;
    if (TbxHooks().frameMessage && TbxHooks().frameMessage(w, msg, wp, lp, &result))
        return result;
    switch (msg) {
    case WM_CREATE:
        SetTimer(w, kHeartbeatTimerId, 1, nullptr);
        break;
    case WM_CLOSE:
        // Closing goes through the quit callback; the program destroys the frame.
        if (IsIconic(w) && TbxAskQuit())
            DestroyWindow(w);
        return 0;
    case WM_QUERYENDSESSION:
        SetForegroundWindow(w);
        g_sessionEnds = TbxAskQuit() != 0;
        return g_sessionEnds;
    case WM_ACTIVATEAPP:
        bActiveApp = wp ? 1 : 0;
        if (wp && !GetCapture())
            TbxReadPrimaryButton();
        break;
    case WM_NCHITTEST: {
        LRESULT code = DefWindowProcA(w, msg, wp, lp);
        TbxRecordHitTest(w, lp, code);
        return code;
    }
    case WM_NCDESTROY:
        KillTimer(w, kHeartbeatTimerId);
        if (!g_sessionEnds)
            PostQuitMessage(0);
        hFrameWnd = nullptr;
        if (g_sessionEnds)
            DestroyTBXEmulation();
        break;
    default:
        break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

LRESULT CALLBACK MainProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    MsgFilter(w, msg, wp, lp);
    LRESULT result = 0;
    if (TbxHooks().mainMessage && TbxHooks().mainMessage(w, msg, wp, lp, &result))
        return result;
    return DefWindowProcA(w, msg, wp, lp);
}

LRESULT CALLBACK GeneralProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    MsgFilter(w, msg, wp, lp);
    LRESULT result = 0;
    if (TbxHooks().generalMessage && TbxHooks().generalMessage(w, msg, wp, lp, &result))
        return result;
    switch (msg) {
    case WM_CLOSE:
        return 0;  // closing goes through the event queue
    case WM_NCHITTEST: {
        LRESULT code = DefWindowProcA(w, msg, wp, lp);
        TbxRecordHitTest(w, lp, code);
        return code;
    }
    default:
        return DefWindowProcA(w, msg, wp, lp);
    }
}

bool Register(const char* name, WNDPROC proc, HICON icon, int background, const char* menu)
{
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = proc;
    wc.hInstance = TbxAppInstance();
    wc.hIcon = icon;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
    wc.lpszMenuName = menu;
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

}  // namespace

bool TbxRegisterWindowClasses(const char* programName)
{
    if (!programName || !*programName)
        return false;
    g_frameClass = programName;
    g_sessionEnds = false;
    HICON icon = LoadIconA(TbxAppInstance(), MAKEINTRESOURCEA(128));
    return Register(programName, FrameProc, icon, COLOR_APPWORKSPACE, MAKEINTRESOURCEA(1)) &&
           Register("MAIN_WINDOW", MainProc, nullptr, COLOR_APPWORKSPACE, nullptr) &&
           Register("GENERAL_WINDOW", GeneralProc, nullptr, COLOR_WINDOW, nullptr);
}

void TbxUnregisterWindowClasses()
{
    UnregisterClassA("MAIN_WINDOW", TbxAppInstance());
    UnregisterClassA("GENERAL_WINDOW", TbxAppInstance());
    if (!g_frameClass.empty())
        UnregisterClassA(g_frameClass.c_str(), TbxAppInstance());
}
