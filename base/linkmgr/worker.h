#pragma once

#include <windows.h>

namespace linkmgr {

// The thread of one running (or finished, not yet collected) operation.
// Workers are never killed (a thread killed inside the platform's network
// calls can leave its locks held): an operation that is to stop is told so,
// and one that does not stop at once is left to end by itself.
class Worker {
public:
    ~Worker() { Join(); }

    bool Start(LPTHREAD_START_ROUTINE proc, void* argument)
    {
        // Started only once its handle and id are stored: the worker itself
        // may ask whether it is the current thread.
        handle_ = CreateThread(nullptr, 0, proc, argument, CREATE_SUSPENDED, &id_);
        if (handle_)
            ResumeThread(handle_);
        return handle_ != nullptr;
    }
    bool Exists() const { return handle_ != nullptr; }
    bool Running() const { return handle_ && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT; }
    // True when called on the worker itself, which must never wait for itself.
    bool IsCurrentThread() const { return handle_ && GetCurrentThreadId() == id_; }
    // Waits at most the given time; true when the worker has ended (or there is none).
    bool WaitFor(DWORD milliseconds) const
    {
        return !handle_ || WaitForSingleObject(handle_, milliseconds) != WAIT_TIMEOUT;
    }
    // Exit code of a finished worker (0 without one).
    DWORD ExitCode() const
    {
        DWORD code = 0;
        if (handle_ && !Running())
            GetExitCodeThread(handle_, &code);
        return code;
    }
    // Waits for the worker to end and closes its handle; on the worker
    // itself it does nothing.
    void Join()
    {
        if (!handle_ || IsCurrentThread())
            return;
        WaitForSingleObject(handle_, INFINITE);
        Forget();
    }
    // Closes the handle without waiting: the thread runs on by itself.
    void Forget()
    {
        if (handle_)
            CloseHandle(handle_);
        handle_ = nullptr;
        id_ = 0;
    }

private:
    HANDLE handle_ = nullptr;
    DWORD id_ = 0;
};

}  // namespace linkmgr
