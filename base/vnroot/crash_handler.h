#pragma once

// The process-wide handler of unhandled exceptions: appends a crash report
// to the report file beside the program and starts the bug-report program.

namespace vnroot {

void CrashHandlerInstall();
void CrashHandlerRemove();

}  // namespace vnroot
