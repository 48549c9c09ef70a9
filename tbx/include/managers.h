#pragma once

// Hooks through which start-up, shut-down and the window procedures reach
// managers that fill them in when they are built.  An empty hook means the
// manager has nothing to start, end or handle.

#include <windows.h>

#include "include/tbx_types.h"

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
    bool (*frameMessage)(HWND, UINT, WPARAM, LPARAM, LRESULT* result);
    bool (*mainMessage)(HWND, UINT, WPARAM, LPARAM, LRESULT* result);
    bool (*generalMessage)(HWND, UINT, WPARAM, LPARAM, LRESULT* result);

    // Window list: false when the record is no longer a window.
    bool (*windowInList)(void* windowRecord);
    // Status bar: refresh the indicators with a null event's time.
    void (*statusBarIdle)(UInt32 when);
    // The window shown full screen, null when none.
    HWND (*fullScreenWindow)();
};

TbxManagerHooks& TbxHooks();
