#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "include/textedit.h"
#include "include/windowmgr.h"
#include "tbxemulation.h"
#include "textedit/tewindow.h"

namespace tetest {

// The emulation started with one document window as the current port and
// TextEdit ready; records are made by Make.
class Edit : public swtest::TbxEmulation {
protected:
    void SetUp() override;
    void TearDown() override;

    // A record whose view (and destination) is `width` x `height` pixels at
    // (10, 10) of the window; crOnly as given.
    TEHandle Make(int width, int height, SInt16 crOnly = 1);
    void SetText(TEHandle h, const std::string& text);
    std::string Text(TEHandle h);
    static std::vector<SInt16> Starts(TEHandle h);
    // Width of the text in the record's window font (no overhang).
    int Width(TEHandle h, const std::string& text);
    HWND EditWindow(TEHandle h) { return (*h)->hEditWnd; }
    // The private block: the second value behind the edit class's own.
    TEWindowData* Block(TEHandle h);
    // A key-down as Windows delivers it, with the given modifier keys held.
    void Key(TEHandle h, WPARAM vk, bool shift = false, bool ctrl = false);
    // Lets the window's posted messages run (the key events the program
    // would answer with TEKey are dropped).
    void Pump();

    WindowPtr window = nullptr;
};

}  // namespace tetest
