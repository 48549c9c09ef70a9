#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include "include/windowmgr.h"
#include "tbxemulation.h"

namespace wintest {

// The emulation with its frame and main windows, QuickDraw and the Window
// Manager started; the program's keys and the cursor are taken in turn.
class Windows : public swtest::TbxEmulation {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window of the given kind with its content at `bounds` (global).
    WindowPtr Make(SInt16 procID, Rect bounds, SInt32 refCon = 1, Boolean visible = 1,
                   WindowPtr behind = reinterpret_cast<WindowPtr>(-1));
    // Events of the given mask that are there now (at most a few heartbeats).
    bool Next(UInt16 mask, EventRecord& e);
    void Drain();
    // The client area of a window in global coordinates.
    RECT GlobalClient(WindowPtr w);
};

}  // namespace wintest
