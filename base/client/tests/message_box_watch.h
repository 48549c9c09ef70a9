#pragma once

#include <string>

// Watches for a message box of this process on another thread, reads it and
// presses its button, so that a call that shows one does not block the test.
struct MessageBoxSeen {
    bool shown = false;
    std::string caption, text;
    int buttons = 0;
    std::string button;
    bool owned = false;
};

class MessageBoxWatch {
public:
    MessageBoxWatch();
    ~MessageBoxWatch();
    // Waits for the watcher (ten seconds at most) and tells what it saw.
    MessageBoxSeen Finish();

private:
    MessageBoxSeen seen_;
    void* thread_;
};
