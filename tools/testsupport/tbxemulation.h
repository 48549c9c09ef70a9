#pragma once

#include <gtest/gtest.h>
#include <windows.h>

namespace swtest {

// Base of the fixtures that start the Toolbox emulation in a test program
// (TBX beside it, the program's strings in its resources).  Outside a
// desktop slot, test programs share the desktop, the clipboard, the
// keyboard state and their registry keys, so each test takes its turn on a
// named mutex and leaves the program's key as it found it: absent.
//
//   void SetUp() override
//   {
//       ASSERT_NO_FATAL_FAILURE(TakeTurn("TbxWindowsProbeTurn"));
//       ASSERT_NO_FATAL_FAILURE(StartEmulation());
//       ShowFrame();
//   }
//   void TearDown() override { EndEmulation(); }
class TbxEmulation : public ::testing::Test {
public:
    // Dispatches what is waiting, at most `most` messages.
    static void Pump(int most = 1000);

protected:
    // Waits (a minute at most) for the mutex `turnName`, then clears the
    // keyboard state and the program's registry key.
    void TakeTurn(const char* turnName);
    // Starts the emulation with its windows and finds the frame and the
    // main window.
    void StartEmulation();
    // Shows the frame at 20,20 (800 x 600) above other programs' windows.
    void ShowFrame();
    // Ends the emulation, clears the keyboard state and the program's key
    // and gives up the turn.
    void EndEmulation();

    HANDLE turn = nullptr;
    HWND frame = nullptr;
    HWND main = nullptr;
};

}  // namespace swtest
