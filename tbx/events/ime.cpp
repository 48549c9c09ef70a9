#include <windows.h>

#include "events/events_internal.h"
#include "include/emulation.h"
#include "include/quickdraw.h"
#include "include/windowmgr.h"

// The input-method editor of double-byte systems: IMM32 is bound by name
// and kept only when it has the calls TBX needs; its window is kept from
// hiding while a dialog runs.

namespace {

struct ImeState {
    HMODULE imm32 = nullptr;
    HWND window = nullptr;  // the subclassed IME window
    WNDPROC previous = nullptr;
    bool hadWindow = false;  // an IME window was current at mode 0
};
ImeState g_ime;

LRESULT CALLBACK KeepShown(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WINDOWPOSCHANGING && lParam)
        reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_HIDEWINDOW;
    return CallWindowProcA(g_ime.previous, window, message, wParam, lParam);
}

BOOL CALLBACK FindImeWindow(HWND window, LPARAM found)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, "MSIME95F") == 0 && GetWindow(window, GW_OWNER) == hFrameWnd) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void Release()
{
    if (g_ime.window && g_ime.previous && IsWindow(g_ime.window))
        SetWindowLongPtrA(g_ime.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_ime.previous));
    g_ime.window = nullptr;
    g_ime.previous = nullptr;
}

}  // namespace

namespace tbxev {

void BindInputMethod(bool doubleByte)
{
    if (!doubleByte || g_ime.imm32)
        return;
    g_ime.imm32 = LoadLibraryA("IMM32.DLL");
    if (g_ime.imm32 && !(GetProcAddress(g_ime.imm32, "ImmGetContext") &&
                         GetProcAddress(g_ime.imm32, "ImmGetCompositionStringA") &&
                         GetProcAddress(g_ime.imm32, "ImmReleaseContext"))) {
        FreeLibrary(g_ime.imm32);
        g_ime.imm32 = nullptr;
    }
}

void UnbindInputMethod()
{
    Release();
    if (g_ime.imm32)
        FreeLibrary(g_ime.imm32);
    g_ime = ImeState();
}

}  // namespace tbxev

extern "C" void TBXAPI ValidateIME(SInt16 mode)
{
    if (!g_ime.imm32)
        return;
    if (mode == 0) {
        g_ime.hadWindow = g_ime.window != nullptr;
        Release();
        HWND found = nullptr;
        EnumWindows(FindImeWindow, reinterpret_cast<LPARAM>(&found));
        if (!found)
            return;
        g_ime.previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(found, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeepShown)));
        g_ime.window = g_ime.previous ? found : nullptr;
    } else if (mode == 1) {
        bool current = g_ime.window != nullptr;
        Release();
        if (g_ime.hadWindow && !current)
            return;
        GrafPtr port = nullptr;
        GetPort(&port);
        void* dialog = port && port->hWnd ? GetWindowPtr(port->hWnd) : nullptr;
        if (dialog)
            ValidateUpdateRect(dialog, nullptr, 1);
    }
}
