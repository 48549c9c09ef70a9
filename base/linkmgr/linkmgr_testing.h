#pragma once

#include "linkmgr.h"

// Test seam: the module names that InternetInit loads and checks (null
// restores "wininet.dll", "urlmon.dll", "shlwapi.dll").  Not for programs.
extern "C" void LINKMGR_CALL LinkmgrSetPlatformNames(const char* wininet, const char* urlmon, const char* shlwapi);

// Test seam: the most entries of a folder that a tree transfer moves (0
// restores 4,096); returns the limit before.  Not for programs.
extern "C" uint32_t LINKMGR_CALL LinkmgrSetTreeEntryLimit(uint32_t limit);
