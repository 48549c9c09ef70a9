#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "include/controls.h"
#include "include/windowmgr.h"
#include "tbxemulation.h"

namespace ctltest {

// The emulation with QuickDraw and the Window Manager started and one
// visible document window to put controls in.
class Controls : public swtest::TbxEmulation {
protected:
    void SetUp() override;
    void TearDown() override;

    ControlHandle Make(SInt16 procID, Rect bounds, SInt16 value = 0, SInt16 min = 0, SInt16 max = 10,
                       const char* title = "Title", Boolean visible = 1);
    // A control window of `cls` made as the dialog manager makes item
    // windows, with a creation image.
    ControlHandle MakeClass(const char* cls, DWORD style, SInt16 procID, Rect bounds, SInt16 value = 0, SInt16 min = 0,
                            SInt16 max = 10, const char* title = "");
    // The controls of the window, newest first.
    std::vector<ControlHandle> List() const;
    static std::string ClassOf(HWND window);

    WindowPtr window = nullptr;
};

}  // namespace ctltest
