#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace swtest {

// Acts like a person while a nested message loop runs (a modal dialog,
// control tracking, a menu, a window move or size loop): a list of actions
// run one after another on a thread timer, which every such loop
// dispatches.  Build the list, Start(), then call the code that loops.
//
//   swtest::LoopDriver drive;
//   drive.Click(button).Then().Keys("abc").Post(dialog, WM_CLOSE, 0, 0);
//   drive.Start();
//   ModalDialog(...);
//   EXPECT_TRUE(drive.Finished());
//
// One driver runs at a time per thread.  Points are screen coordinates.
class LoopDriver {
public:
    explicit LoopDriver(int stepMilliseconds = 20);
    ~LoopDriver();
    LoopDriver(const LoopDriver&) = delete;
    LoopDriver& operator=(const LoopDriver&) = delete;

    // Waits this much longer before the next action.
    LoopDriver& Wait(int milliseconds);
    LoopDriver& Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LoopDriver& Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Real input through the system's input queue.
    LoopDriver& MoveMouse(POINT screen);
    LoopDriver& MouseDown(POINT screen);
    LoopDriver& MouseUp(POINT screen);
    LoopDriver& Click(POINT screen);            // down and up
    LoopDriver& Click(HWND window);             // at the centre of its client area
    LoopDriver& Key(WORD virtualKey, bool down);
    LoopDriver& Press(WORD virtualKey);         // down and up
    LoopDriver& Keys(const std::string& text);  // typed characters
    LoopDriver& Call(std::function<void()> action);

    // Arms the timer: the first action runs after one step.
    void Start();
    // Stops what is left.
    void Stop();
    bool Finished() const { return next_ >= actions_.size(); }
    size_t Ran() const { return next_; }

private:
    struct Action {
        int delay;
        std::function<void()> run;
    };
    LoopDriver& Add(std::function<void()> run);
    void Arm();
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);

    int step_;
    int pendingWait_ = 0;
    std::vector<Action> actions_;
    size_t next_ = 0;
    UINT_PTR timer_ = 0;
};

// The centre of a window's client area on the screen.
POINT ClientCentre(HWND window);

}  // namespace swtest
