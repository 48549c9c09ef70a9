#pragma once

#include "linkmgr.h"

// Test seam: the module names that InternetInit loads and checks (null
// restores "wininet.dll", "urlmon.dll", "shlwapi.dll").  Not for programs.
extern "C" void LINKMGR_CALL LinkmgrSetPlatformNames(const char* wininet, const char* urlmon, const char* shlwapi);
