#include <vector>

#include "dkfixture.h"

#include <commctrl.h>

#include "include/menus.h"

// The procedures DKEmu puts in front of windows it does not own: dialog
// windows of any class and the program's frame.

using namespace dktest;

namespace {

typedef int16_t(DK_CDECL* ModelessProc)(int16_t, dk::DKDialogCallback, intptr_t, int16_t);

int16_t OpenModeless(int16_t layout, Recorder& r)
{
    return Slot<ModelessProc>(DkFt(), 19)(layout, RecordingCallback, intptr_t(&r), 1);
}
HWND DialogWindow(int16_t id)
{
    WindowPtr w = Slot<WindowPtr(DK_CDECL*)(int16_t)>(DkFt(), 23)(id);
    return w ? w->hWnd : nullptr;
}
void Close(int16_t id) { Slot<void(DK_CDECL*)(int16_t)>(DkFt(), 21)(id); }

constexpr UINT kProbe = WM_APP + 17;

// A dialog window class of the program's own in front of the modal dialog
// class: it counts the probes that reach it.
WNDPROC g_dialogClassProc = nullptr;
int g_probesSeen = 0;

LRESULT CALLBACK CountingDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kProbe)
        ++g_probesSeen;
    return CallWindowProcA(g_dialogClassProc, window, message, wParam, lParam);
}

bool RegisterCountingClass()
{
    WNDCLASSA wc = {};
    if (!GetClassInfoA(GetModuleHandleA(nullptr), "EMUDIALOG", &wc))
        return false;
    g_dialogClassProc = wc.lpfnWndProc;
    wc.style |= CS_GLOBALCLASS;
    wc.lpfnWndProc = CountingDialogProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "DKTESTDIALOG";
    return RegisterClassA(&wc) != 0;
}

// A procedure the program puts on its frame after DKInit.
WNDPROC g_beforeProbe = nullptr;
int g_frameProbes = 0;

LRESULT CALLBACK FrameProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kProbe)
        ++g_frameProbes;
    return CallWindowProcA(g_beforeProbe, window, message, wParam, lParam);
}

}  // namespace

TEST(DialogWindowProc, EachWindowPassesOnToItsOwnPreviousProcedure)
{
    ASSERT_TRUE(RegisterCountingClass());
    Recorder r;
    // Two modeless dialogs on windows of different classes: the second
    // must not take over the first one's chain.
    int16_t own = OpenModeless(212, r);
    int16_t plain = OpenModeless(211, r);
    ASSERT_GT(own, 0);
    ASSERT_GT(plain, 0);
    SendMessageA(DialogWindow(own), kProbe, 0, 0);
    EXPECT_EQ(g_probesSeen, 1);
    SendMessageA(DialogWindow(plain), kProbe, 0, 0);
    EXPECT_EQ(g_probesSeen, 1);
    char title[64] = {};
    GetWindowTextA(DialogWindow(own), title, sizeof title);
    EXPECT_STREQ(title, "Own class");
    Close(plain);
    Close(own);
}

TEST(DialogWindowProc, DeleteItemLeavesTheDataOfACallersListAlone)
{
    Recorder r;
    int16_t id = OpenModeless(201, r);
    HWND dialog = DialogWindow(id);
    ASSERT_TRUE(dialog);
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | LBS_OWNERDRAWFIXED, 0, 0, 50, 50, dialog,
                                reinterpret_cast<HMENU>(900), GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(list);
    HLOCAL block = LocalAlloc(LMEM_FIXED, 16);
    ASSERT_TRUE(block);
    DELETEITEMSTRUCT del = {ODT_LISTBOX, 900, 0, list, ULONG_PTR(block)};
    SendMessageA(dialog, WM_DELETEITEM, 900, LPARAM(&del));
    EXPECT_EQ(del.itemData, ULONG_PTR(block));
    EXPECT_NE(LocalFlags(block), UINT(LMEM_INVALID_HANDLE));
    LocalFree(block);
    DestroyWindow(list);
    Close(id);
}

TEST(FrameHook, ALaterSubclassOfTheFrameKeepsItsChainThroughDKExit)
{
    HWND frame = Frame();
    ASSERT_TRUE(frame);
    g_beforeProbe = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(frame, GWLP_WNDPROC, LONG_PTR(FrameProbeProc)));
    ASSERT_TRUE(g_beforeProbe);
    char before[128] = {};
    GetWindowTextA(frame, before, sizeof before);
    // DKExit leaves the program's procedure in place, DKInit does not chain
    // the hook a second time, and messages still reach the frame.
    ASSERT_EQ(Restart(MainProgramRecord()), 1);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(frame, GWLP_WNDPROC)), FrameProbeProc);
    SendMessageA(frame, kProbe, 0, 0);
    EXPECT_EQ(g_frameProbes, 1);
    char after[128] = {};
    GetWindowTextA(frame, after, sizeof after);
    EXPECT_STREQ(after, before);
    SendMessageA(frame, WM_ACTIVATEAPP, TRUE, 0);
    // The program takes its procedure off again; the hook is the frame's
    // procedure once more and DKExit takes it off.
    SetWindowLongPtrA(frame, GWLP_WNDPROC, LONG_PTR(g_beforeProbe));
    ASSERT_EQ(Restart(MainProgramRecord()), 1);
    SendMessageA(frame, kProbe, 0, 0);
    EXPECT_EQ(g_frameProbes, 1);
}

// A date changed in the control reaches the callback with the date it
// had before; the item keeps the new one.  (The control itself refuses
// dates beyond the item's default limits.)
TEST(DialogWindowProc, DateChangesReachTheCallbackWithThePreviousDate)
{
    auto append = Slot<int16_t(DK_CDECL*)(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t)>(
        DkFt(), 16);
    Recorder r;
    int16_t id = OpenModeless(201, r);
    ASSERT_GT(id, 0);
    int16_t item = append(id, 12, 0, 0, 10, 40, 150, 22);
    ASSERT_GT(item, 0);
    HWND dialog = DialogWindow(id);
    HWND date = GetDlgItem(dialog, item);
    ControlHandle control = GetControlHandle(date);
    uint32_t previous = 0;
    ASSERT_EQ(GetControlData(control, 0, FourCC("date"), sizeof previous, &previous, nullptr), noErr);
    for (uint32_t typed : {86400u * 400, 86400u * 800}) {
        r.messages.clear();
        ASSERT_EQ(SetControlData(control, 0, FourCC("date"), sizeof typed, &typed), noErr);
        NMHDR header = {date, UINT_PTR(item), UINT(DTN_DATETIMECHANGE)};
        SendMessageA(dialog, WM_NOTIFY, item, LPARAM(&header));
        EXPECT_EQ(r.messages, (std::vector<Message>{{dk::DK_CHANGE, id, item, intptr_t(previous)}}));
        previous = typed;
    }
    Close(id);
}
