#include "loopdriver.h"

namespace swtest {

namespace {

LoopDriver* g_active = nullptr;

void SendMouse(POINT screen, DWORD flags)
{
    SetCursorPos(screen.x, screen.y);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = width > 1 ? MulDiv(screen.x, 65535, width - 1) : 0;
    input.mi.dy = height > 1 ? MulDiv(screen.y, 65535, height - 1) : 0;
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof input);
}

void SendKey(WORD vk, bool down)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = WORD(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

}  // namespace

POINT ClientCentre(HWND window)
{
    RECT r = {};
    GetClientRect(window, &r);
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(window, &p);
    return p;
}

LoopDriver::LoopDriver(int stepMilliseconds) : step_(stepMilliseconds > 0 ? stepMilliseconds : 1) {}

LoopDriver::~LoopDriver()
{
    Stop();
}

LoopDriver& LoopDriver::Add(std::function<void()> run)
{
    actions_.push_back({step_ + pendingWait_, std::move(run)});
    pendingWait_ = 0;
    return *this;
}

LoopDriver& LoopDriver::Wait(int milliseconds)
{
    pendingWait_ += milliseconds > 0 ? milliseconds : 0;
    return *this;
}

LoopDriver& LoopDriver::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Add([=] { PostMessageA(window, message, wParam, lParam); });
}

LoopDriver& LoopDriver::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Add([=] { SendMessageA(window, message, wParam, lParam); });
}

LoopDriver& LoopDriver::MoveMouse(POINT screen)
{
    return Add([=] { SendMouse(screen, 0); });
}

LoopDriver& LoopDriver::MouseDown(POINT screen)
{
    return Add([=] { SendMouse(screen, MOUSEEVENTF_LEFTDOWN); });
}

LoopDriver& LoopDriver::MouseUp(POINT screen)
{
    return Add([=] { SendMouse(screen, MOUSEEVENTF_LEFTUP); });
}

LoopDriver& LoopDriver::Click(POINT screen)
{
    return MouseDown(screen).MouseUp(screen);
}

LoopDriver& LoopDriver::Click(HWND window)
{
    // Where the window is when the click happens, not when it is planned.
    Add([=] { SendMouse(ClientCentre(window), MOUSEEVENTF_LEFTDOWN); });
    return Add([=] { SendMouse(ClientCentre(window), MOUSEEVENTF_LEFTUP); });
}

LoopDriver& LoopDriver::Key(WORD virtualKey, bool down)
{
    return Add([=] { SendKey(virtualKey, down); });
}

LoopDriver& LoopDriver::Press(WORD virtualKey)
{
    return Key(virtualKey, true).Key(virtualKey, false);
}

LoopDriver& LoopDriver::Keys(const std::string& text)
{
    for (char c : text) {
        SHORT scan = VkKeyScanA(c);
        if (scan == -1)
            continue;
        WORD vk = LOBYTE(scan);
        bool shift = (HIBYTE(scan) & 1) != 0;
        Add([=] {
            if (shift)
                SendKey(VK_SHIFT, true);
            SendKey(vk, true);
            SendKey(vk, false);
            if (shift)
                SendKey(VK_SHIFT, false);
        });
    }
    return *this;
}

LoopDriver& LoopDriver::Call(std::function<void()> action)
{
    return Add(std::move(action));
}

void LoopDriver::Arm()
{
    if (timer_)
        KillTimer(nullptr, timer_);
    timer_ = 0;
    if (next_ < actions_.size())
        timer_ = SetTimer(nullptr, 0, UINT(actions_[next_].delay), Tick);
}

void LoopDriver::Start()
{
    if (g_active && g_active != this)
        g_active->Stop();
    g_active = this;
    next_ = 0;
    Arm();
}

void LoopDriver::Stop()
{
    if (timer_)
        KillTimer(nullptr, timer_);
    timer_ = 0;
    if (g_active == this)
        g_active = nullptr;
}

void CALLBACK LoopDriver::Tick(HWND, UINT, UINT_PTR id, DWORD)
{
    LoopDriver* d = g_active;
    if (!d || id != d->timer_) {
        KillTimer(nullptr, id);
        return;
    }
    // The next action is armed before this one runs: an action may itself
    // start a nested loop, which then dispatches the following ones.
    std::function<void()> run = d->actions_[d->next_++].run;
    d->Arm();
    run();
}

}  // namespace swtest
