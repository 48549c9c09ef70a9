#pragma once

#include <windows.h>

namespace linkmgr {

// The thread of one running (or finished, not yet collected) operation.
// Workers are never killed: an operation that is to stop is told so and
// then waited for.
class Worker {
public:
    ~Worker() { Join(); }

    bool Start(LPTHREAD_START_ROUTINE proc, void* argument)
    {
        handle_ = CreateThread(nullptr, 0, proc, argument, 0, nullptr);
        return handle_ != nullptr;
    }
    bool Exists() const { return handle_ != nullptr; }
    bool Running() const { return handle_ && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT; }
    // Exit code of a finished worker (0 without one).
    DWORD ExitCode() const
    {
        DWORD code = 0;
        if (handle_ && !Running())
            GetExitCodeThread(handle_, &code);
        return code;
    }
    // Waits for the worker to end and closes its handle.
    void Join()
    {
        if (!handle_)
            return;
        WaitForSingleObject(handle_, INFINITE);
        CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

}  // namespace linkmgr
