#pragma once

// Hooks through which start-up, shut-down and the window procedures reach
// managers that fill them in when they are built.  An empty hook means the
// manager has nothing to start, end or handle.

#include <windows.h>

#include "include/tbx_types.h"

// A window procedure hook: true when the message was answered (*result set).
using TbxMessageHook = bool (*)(HWND, UINT, WPARAM, LPARAM, LRESULT* result);

struct TbxManagerHooks {
    // Start (false fails the start) and end, in the order start-up runs them.
    bool (*startQuickDraw)();          // cursor table and work buffers
    void (*endQuickDraw)();
    bool (*startInternational)();      // names and separators
    bool (*startFonts)();
    void (*endFonts)();
    bool (*registerDialogClasses)();
    void (*endDialogs)();              // classes and brushes
    bool (*registerControlClasses)();  // "CDEF0" ... "SGRIP"
    void (*unregisterControlClasses)();
    bool (*initMenus)();
    void (*endTextEdit)();
    void (*endToolbar)();

    // Window procedures of the frame, "MAIN_WINDOW" and "GENERAL_WINDOW":
    // true when the message was answered (*result set).
    TbxMessageHook frameMessage;
    TbxMessageHook mainMessage;
    TbxMessageHook generalMessage;

    // Window list: false when the record is no longer a window.
    bool (*windowInList)(void* windowRecord);
    // Status bar: refresh the indicators with a null event's time.
    void (*statusBarIdle)(UInt32 when);
    // The window shown full screen, null when none.
    HWND (*fullScreenWindow)();
};

TbxManagerHooks& TbxHooks();

// A manager's place in the chain of one message hook.  A hook is chained in
// front of the one the slot holds once only: a hook chained in front of it
// later still calls it, and chaining it again would make the two call each
// other forever.  It is taken out only while nothing stands in front of it.
struct TbxHookLink {
    TbxMessageHook previous = nullptr;
    bool chained = false;

    void Chain(TbxMessageHook& slot, TbxMessageHook own)
    {
        if (chained)
            return;
        previous = slot;
        slot = own;
        chained = true;
    }
    void Unchain(TbxMessageHook& slot, TbxMessageHook own)
    {
        if (!chained || slot != own)
            return;
        slot = previous;
        previous = nullptr;
        chained = false;
    }
    bool CallPrevious(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) const
    {
        return previous && previous(w, msg, wp, lp, result);
    }
};
