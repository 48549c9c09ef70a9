#include "message_box_watch.h"

#include <windows.h>

namespace {

BOOL CALLBACK FindOwnBox(HWND w, LPARAM found)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char cls[32];
    if (pid == GetCurrentProcessId() && GetClassNameA(w, cls, sizeof cls) && std::string(cls) == "#32770") {
        *reinterpret_cast<HWND*>(found) = w;
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI Watch(void* param)
{
    MessageBoxSeen& seen = *static_cast<MessageBoxSeen*>(param);
    for (int i = 0; i < 200; ++i) {  // ten seconds at most
        Sleep(50);
        HWND box = nullptr;
        EnumWindows(FindOwnBox, reinterpret_cast<LPARAM>(&box));
        if (!box || !IsWindowVisible(box))
            continue;
        char text[512];
        seen.shown = true;
        seen.owned = GetWindow(box, GW_OWNER) != nullptr;
        GetWindowTextA(box, text, sizeof text);
        seen.caption = text;
        for (HWND c = FindWindowExA(box, nullptr, nullptr, nullptr); c; c = FindWindowExA(box, c, nullptr, nullptr)) {
            char cls[32];
            GetClassNameA(c, cls, sizeof cls);
            GetWindowTextA(c, text, sizeof text);
            if (std::string(cls) == "Button") {
                ++seen.buttons;
                seen.button = text;
            } else if (GetDlgCtrlID(c) == 0xFFFF) {
                seen.text = text;
            }
        }
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        return 0;
    }
    return 0;
}

}  // namespace

MessageBoxWatch::MessageBoxWatch() { thread_ = CreateThread(nullptr, 0, Watch, &seen_, 0, nullptr); }

MessageBoxWatch::~MessageBoxWatch() { Finish(); }

MessageBoxSeen MessageBoxWatch::Finish()
{
    if (thread_) {
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    return seen_;
}
