#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "include/textedit.h"
#include "include/windowmgr.h"
#include "tbxemulation.h"

namespace tetest {

// The emulation with QuickDraw, the Window Manager and TextEdit started,
// and a document window as the current port.  The clipboard is shared
// with other test programs, so each test takes its turn.
class TERecord : public swtest::TbxEmulation {
protected:
    void SetUp() override;
    void TearDown() override;

    // A record in the port at view (and destination) rect v.
    TEHandle Make(Rect v = Rect{10, 10, 110, 210});
    // The record's text as it stands.
    static std::string Text(TEHandle hTE);
    // The text on the clipboard, or "<closed>".
    static std::string ClipboardText();

    WindowPtr window = nullptr;
};

}  // namespace tetest
