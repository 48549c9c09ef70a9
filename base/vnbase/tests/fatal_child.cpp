#include <cstring>

#include "bm_calls.h"
#include "client.h"

// A program that binds the library through the client and makes one
// failing memory call, so that a test can watch the fatal-error protocol
// end a process.  Exit codes: 0 the call returned, 2 not bound.

namespace {
int16_t VN_STDCALL KeepGoing(int32_t, int32_t, int32_t, void*) { return 0; }
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || !vnclient::MemoryTable())
        return 2;
    BMCalls bm{vnclient::MemoryTable()};
    const char* what = argv[1];
    if (std::strcmp(what, "handler") == 0)
        bm.SetHandlers(KeepGoing, nullptr, 0);
    if (std::strcmp(what, "kill") == 0 || std::strcmp(what, "handler") == 0) {
        Handle h = bm.NewHandle(10);
        Handle stale = h;
        bm.KillHandle(&h);
        bm.KillHandle(&stale);
    } else if (std::strcmp(what, "forward") == 0) {
        ForwardEnvironmentText("ExitToShell called");
    } else if (std::strcmp(what, "allocate") == 0) {
        bm.SetContext("plan.cpp", 42);
        bm.NewHandle(-5);
        bm.NewHandle(-6);
    }
    return 0;
}
