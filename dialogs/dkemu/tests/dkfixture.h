#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "dktables.h"
#include "loopdriver.h"
#include "include/windowmgr.h"
#include "tbxemulation.h"

// One emulation and one DKInit for the whole test program, as a program
// runs them: TBX's message hook and key filter forwarded to dkTbxFt 7 and 8.
namespace dktest {

dk::SlotProc* DkFt();
dk::SlotProc* DkTbxFt();
dk::SlotProc* WmFt();
HWND Frame();

template <typename Fn>
Fn Slot(dk::SlotProc* table, int n)
{
    return reinterpret_cast<Fn>(table[n]);
}

// The record the main program fills.
dk::DKInitRec MainProgramRecord();
// A key pressed in the window that has the focus then, as posted key
// messages: under the null driver the system's input reaches no window.
swtest::LoopDriver& PressKey(swtest::LoopDriver& drive, WORD virtualKey);

// DKExit, then DKInit with the record; DKInit's answer.
void ExitLibrary();
int16_t InitLibrary(const dk::DKInitRec& record);
int16_t Restart(const dk::DKInitRec& record);
HWND MainWindow();

// What a callback was told, in order.
struct Message {
    int16_t message, dialogId, item;
    intptr_t parameter;
    bool operator==(const Message&) const = default;
};
struct Recorder {
    std::vector<Message> messages;
    // Answer per message code (DK_CLICK: per item through clickAnswer).
    int16_t clickAnswer = 0;
    int16_t answerItem = 0;  // item whose click gets clickAnswer; 0: every item
    std::vector<int16_t> codes() const;
};
// Callback whose user data is a Recorder*.
int16_t DK_CDECL RecordingCallback(int16_t message, int16_t dialogId, int16_t item, intptr_t userData,
                                   intptr_t parameter);

}  // namespace dktest
