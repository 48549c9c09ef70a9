#include <windows.h>

#include <mmsystem.h>

#include "include/emulation.h"
#include "include/system.h"

// The Notification Manager's request for attention: the frame's caption
// blinks once a second while the program is in the background.

namespace {

UINT_PTR g_flashTimer = 0;

void CALLBACK FlashFrame(HWND, UINT, UINT_PTR, DWORD)
{
    if (hFrameWnd)
        FlashWindow(hFrameWnd, !bActiveApp);
}

}  // namespace

extern "C" OSErr TBXAPI NMInstall(NMRec* request)
{
    if (g_flashTimer)
        return noErr;
    g_flashTimer = SetTimer(nullptr, 0, 1000, FlashFrame);
    if (!g_flashTimer)
        return -1;
    if (request && request->nmSound &&
        !PlaySoundA("SystemExclamation", nullptr, SND_ASYNC))
        MessageBeep(0);
    WaitMessage();
    return noErr;
}

extern "C" OSErr TBXAPI NMRemove(NMRec*)
{
    if (g_flashTimer) {
        if (hFrameWnd)
            FlashWindow(hFrameWnd, FALSE);
        KillTimer(nullptr, g_flashTimer);
        g_flashTimer = 0;
    }
    return noErr;
}
