#include "include/windowmgr.h"

// Not built yet: no window list, so no window needs an update and no
// Win32 window carries a window record.
Boolean TBXAPI CheckUpdate(EventRecord*)
{
    return 0;
}

void* TBXAPI GetWindowPtr(HWND)
{
    return nullptr;
}

int TBXAPI ValidateUpdateRect(void*, const RECT*, SInt16)
{
    return 0;
}
