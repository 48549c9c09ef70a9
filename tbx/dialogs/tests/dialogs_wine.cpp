#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "include/appinterface.h"
#include "include/controls.h"
#include "include/dialogs.h"
#include "include/emulation.h"
#include "include/events.h"
#include "include/quickdraw.h"
#include "include/resources.h"
#include "include/textedit.h"
#include "include/windowmgr.h"

#include "client.h"
#include "itemlist.h"
#include "loopdriver.h"
#include "memory_interface.h"

namespace {

const char kProgramKey[] = "Software\\Carvelline\\TbxDialogsProbe";

HANDLE TakeTurn(const char* name)
{
    HANDLE turn = CreateMutexA(nullptr, FALSE, name);
    for (;;) {
        DWORD r = MsgWaitForMultipleObjects(1, &turn, FALSE, INFINITE, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED_0)
            return turn;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
}

// A key pressed in the window that has the focus.  Posted rather than
// sent through the system's input so that test programs running beside
// this one cannot take it.
void PostKey(WORD key)
{
    HWND focus = GetFocus();
    LPARAM scan = LPARAM(MapVirtualKeyA(key, 0)) << 16;
    PostMessageA(focus, WM_KEYDOWN, key, scan | 1);
    PostMessageA(focus, WM_KEYUP, key, scan | 1 | (LPARAM(3) << 30));
}

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        turn = TakeTurn("TbxDialogsProbeTurn");
        RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
        ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
        SInt32 result = 0;
        ASSERT_EQ(InitTbxEmulation(GetModuleHandleA(nullptr), "", 1, &result), 1) << result;
        HWND frame = *reinterpret_cast<HWND*>(GetProcAddress(GetModuleHandleA("TBX"), "hFrameWnd"));
        ShowWindow(frame, SW_SHOWNORMAL);
        SetWindowPos(frame, nullptr, 20, 20, 800, 600, SWP_NOZORDER);
        InitGraf(nullptr);
        InitWindows();
        // The icon item class belongs to the static item classes; the
        // dialog tests bring it when the emulation has not.
        WNDCLASSA icon = {};
        if (!GetClassInfoA(hInstance(), "ICON", &icon)) {
            icon.lpfnWndProc = TbxIconItemWndProc;
            icon.hInstance = hInstance();
            icon.lpszClassName = "ICON";
            registeredIcon = RegisterClassA(&icon) != 0;
        }
    }
    static HINSTANCE hInstance() { return *reinterpret_cast<HINSTANCE*>(GetProcAddress(GetModuleHandleA("TBX"), "hInst")); }
    void TearDown() override
    {
        DestroyTBXEmulation();
        if (registeredIcon)
            UnregisterClassA("ICON", hInstance());
        RegDeleteTreeA(HKEY_CURRENT_USER, kProgramKey);
        ReleaseMutex(turn);
        CloseHandle(turn);
    }
    static DialogRecord* Peek(DialogPtr d) { return reinterpret_cast<DialogRecord*>(d); }
    static HWND Item(DialogPtr d, int item) { return GetDlgItem(d->hWnd, item); }
    static std::string Title(HWND w)
    {
        char text[256] = {};
        GetWindowTextA(w, text, sizeof text);
        return text;
    }
    HANDLE turn = nullptr;
    bool registeredIcon = false;
};

TEST_F(Dialogs, TemplateBecomesDialogRecordAndItems)
{
    DialogPtr dialog = GetNewDialog(128, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(dialog, nullptr);
    DialogRecord* d = Peek(dialog);
    EXPECT_EQ(d->window.windowKind, dialogKind);
    EXPECT_EQ(dialog->portKind, 2);
    EXPECT_EQ(dialog->procID, 6);
    EXPECT_EQ(d->dialogProcID, 6);
    EXPECT_EQ(d->titleItems, 0x0304);
    EXPECT_EQ(Title(dialog->hWnd).substr(0, 4), "Find");
    EXPECT_TRUE(IsEMUDIALOGClass(dialog->hWnd));
    EXPECT_EQ(CountDITL(dialog), 5);
    EXPECT_EQ(dialog->portRect.right, 300);
    EXPECT_EQ(dialog->portRect.bottom, 140);
    EXPECT_EQ(d->editField, 3);
    EXPECT_EQ(GetWindowPtr(dialog->hWnd), dialog);

    // Kind 40: a pop-up with caption, 3 pixels larger than the adjusted rectangle.
    RECT outer, client;
    GetWindowRect(dialog->hWnd, &outer);
    GetClientRect(dialog->hWnd, &client);
    RECT adjusted = client;
    AdjustWindowRectEx(&adjusted, 0x80C80080, FALSE, 0x1);
    EXPECT_EQ(outer.right - outer.left, adjusted.right - adjusted.left + 6);
    EXPECT_TRUE(GetWindowLongA(dialog->hWnd, GWL_STYLE) & WS_POPUP);

    SInt16 type;
    Handle handle;
    Rect box;
    GetDialogItem(dialog, 4, &type, &handle, &box);
    EXPECT_EQ(type, 16);
    EXPECT_EQ(reinterpret_cast<HWND>(handle), Item(dialog, 4));
    EXPECT_EQ(box.right - box.left, 100);  // the text area; its window is 106 wide
    RECT edit;
    GetWindowRect(Item(dialog, 4), &edit);
    EXPECT_EQ(edit.right - edit.left, 106);
    GetDialogItem(dialog, 5, &type, &handle, &box);
    EXPECT_EQ(type, 0 | 128);
    for (SInt16 bad : {0, 6, -1}) {
        GetDialogItem(dialog, bad, &type, &handle, &box);
        EXPECT_EQ(type, -1) << bad;
        EXPECT_EQ(handle, nullptr);
    }
    DisposeDialog(dialog);
}

TEST_F(Dialogs, TitleShowsTheLeftItemWithParamText)
{
    const unsigned char anna[] = "\x04" "Anna", empty[] = "\x00";
    ParamText(anna, empty, empty, empty);
    ParamText(nullptr, empty, empty, empty);  // all four are required: nothing changes
    DialogPtr dialog = GetNewDialog(128, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Title(dialog->hWnd), "Find Name Anna");

    std::string tooLong(255, 'x');
    paramtext(tooLong.c_str(), "b", "c", "d");
    SetWindowTextA(dialog->hWnd, "Search");
    EXPECT_EQ(Title(dialog->hWnd), "Search Name ");
    EXPECT_EQ(std::string(*Peek(dialog)->window.titleHandle), "Search");
    EXPECT_EQ(GetDialogItemWindowStyle(0x15), 0x50030084u);
    DisposeDialog(dialog);
}

TEST_F(Dialogs, PushButtonsBecomeDefaultAndCancel)
{
    DialogPtr dialog = GetNewDialog(128, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(dialog, nullptr);
    DialogRecord* d = Peek(dialog);
    SInt16 type;
    Handle handle;
    Rect box;
    GetDialogItem(dialog, 1, &type, &handle, &box);
    ASSERT_EQ(type, 4);
    ASSERT_NE(handle, nullptr) << "CDEF0 binds a control record";
    EXPECT_EQ(d->aDefItem, 1);
    EXPECT_EQ(d->cancelItem, 2);
    MShowWindow(dialog);

    struct Case {
        UInt8 key;
        SInt16 item;
    } cases[] = {{13, 1}, {3, 1}, {27, 2}, {'a', 0}};
    for (const Case& c : cases) {
        EventRecord ev = {3, c.key, 0, {0, 0}, 0};
        SInt16 hit = -5;
        EXPECT_EQ(StdFilterProc(dialog, &ev, &hit) != 0, c.item != 0) << int(c.key);
        EXPECT_EQ(hit, c.item) << int(c.key);
    }
    // A disabled default button takes no Return; a hidden cancel button no Escape.
    HiliteControl(reinterpret_cast<ControlHandle>(handle), 255);
    EnableWindow(Item(dialog, 1), FALSE);
    EventRecord ret = {3, 13, 0, {0, 0}, 0};
    SInt16 hit = 0;
    EXPECT_FALSE(StdFilterProc(dialog, &ret, &hit));
    HideDialogItem(dialog, 2);
    EventRecord esc = {3, 27, 0, {0, 0}, 0};
    EXPECT_FALSE(StdFilterProc(dialog, &esc, &hit));
    EXPECT_EQ(SetDialogDefaultItem(dialog, 2), noErr);
    EXPECT_EQ(d->aDefItem, 2);
    EXPECT_EQ(SendMessageA(dialog->hWnd, DM_GETDEFID, 0, 0), 2) << "without the DC_HASDEFID mark";
    EXPECT_EQ(GetWindowLongA(Item(dialog, 2), GWL_STYLE) & 0x1F, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLongA(Item(dialog, 1), GWL_STYLE) & 0x1F, BS_PUSHBUTTON);
    EXPECT_EQ(SetDialogDefaultItem(nullptr, 1), paramErr);
    EXPECT_EQ(SetDialogCancelItem(nullptr, 2), paramErr);
    EXPECT_EQ(SetDialogCancelItem(dialog, 4), noErr);
    EXPECT_EQ(d->cancelItem, 0) << "an edit item is no push button";
    DisposeDialog(dialog);
}

TEST_F(Dialogs, HideAndShowItems)
{
    DialogPtr dialog = GetNewDialog(128, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(dialog, nullptr);
    SInt16 type;
    Handle handle;
    Rect before, box;
    GetDialogItem(dialog, 4, &type, &handle, &before);
    HideDialogItem(dialog, 4);
    HideDialogItem(dialog, 4);
    GetDialogItem(dialog, 4, &type, &handle, &box);
    EXPECT_EQ(box.left, before.left + 16384);
    ShowDialogItem(dialog, 4);
    ShowDialogItem(dialog, 4);
    GetDialogItem(dialog, 4, &type, &handle, &box);
    EXPECT_EQ(box.left, before.left);
    EXPECT_EQ(FindDialogItem(dialog, Point{SInt16(before.top + 2), SInt16(before.left - 2)}), 3) << "edit grown by 3";
    EXPECT_EQ(FindDialogItem(dialog, Point{135, 295}), -1);
    EXPECT_EQ(FindDialogItem(nullptr, Point{0, 0}), -1);
    DisposeDialog(dialog);
}

TEST_F(Dialogs, ItemTextAndSelection)
{
    DialogPtr dialog = GetNewDialog(128, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(dialog, nullptr);
    SInt16 type;
    Handle handle;
    Rect box;
    GetDialogItem(dialog, 4, &type, &handle, &box);
    const unsigned char text[] = "\x0bHello world";
    SetDialogItemText(handle, text);
    Str255 out = {};
    GetDialogItemText(handle, out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), "Hello world");
    SelectDialogItemText(dialog, 4, 0, 32767);
    DWORD start = 9, end = 9;
    SendMessageA(Item(dialog, 4), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 11u);
    char buffer[256];
    EXPECT_EQ(getdialogitemtext(nullptr, buffer), 0);
    EXPECT_EQ(buffer[0], 0);
    DisposeDialog(dialog);
}

TEST_F(Dialogs, ModalDialogAnswersTypingReturnEscapeAndMoving)
{
    struct Case {
        const char* name;
        int action;  // 0 Return after typing, 1 Escape, 2 start moving, 3 click OK
        SInt16 item;
    } cases[] = {{"return", 0, 1}, {"escape", 1, 2}, {"moving", 2, 0}, {"click", 3, 1}};
    for (const Case& c : cases) {
        DialogPtr dialog = GetNewDialog(128, nullptr, reinterpret_cast<WindowPtr>(-1));
        ASSERT_NE(dialog, nullptr);
        MShowWindow(dialog);
        HWND edit = Item(dialog, 4);
        swtest::LoopDriver drive;
        switch (c.action) {
        case 0:
            drive.Call([edit] { SetFocus(edit); SendMessageA(edit, EM_SETSEL, 0, -1); });
            for (WORD key : {WORD('A'), WORD('B'), WORD('C'), WORD(VK_RETURN)})
                drive.Call([key] { PostKey(key); });
            break;
        case 1: drive.Call([] { PostKey(VK_ESCAPE); }); break;
        case 2: drive.Send(dialog->hWnd, WM_ENTERSIZEMOVE, 0, 0).Send(dialog->hWnd, WM_EXITSIZEMOVE, 0, 0); break;
        case 3: drive.Click(Item(dialog, 1)); break;
        }
        drive.Wait(3000).Call([] { PostQuitMessage(0); });  // a broken loop still ends
        drive.Start();
        SInt16 hit = -1;
        // Typed keys answer the edit item; the caller loops until a button.
        for (int i = 0; i < 20; ++i) {
            ModalDialog(nullptr, &hit);
            if (hit != 4)
                break;
        }
        EXPECT_EQ(hit, c.item) << c.name;
        if (c.action == 0) {
            EXPECT_EQ(Title(edit), "abc");
        }
        drive.Stop();
        DisposeDialog(dialog);
    }
}

std::vector<SInt16> g_drawNow;
// The application paints the window it is asked to draw.
void TBXAPI PaintNow(void* window, SInt16 savedScreen)
{
    g_drawNow.push_back(savedScreen);
    ValidateUpdateRect(window, nullptr, 1);
}

// While a modal dialog runs, an update of a window behind it is painted from
// the screen saved when the dialog opened; a window whose update was still
// pending then is drawn by the application, told that the screen is saved.
TEST_F(Dialogs, ModalDialogRepaintsFromTheSavedScreenOrAsksTheApplication)
{
    SetApplicationInterface(nullptr, nullptr, nullptr, nullptr, nullptr, PaintNow, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
    struct Case {
        bool pendingAtOpen;
        std::vector<SInt16> calls;  // the pending update, then the one made during the loop
    } cases[] = {{false, {}}, {true, {1, 1}}};
    for (const Case& c : cases) {
        Rect bounds = {60, 60, 200, 300};
        WindowPtr doc = newcwindow(nullptr, &bounds, "doc", 1, 0, reinterpret_cast<WindowPtr>(-1), 1, 0);
        ASSERT_NE(doc, nullptr);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        ValidateUpdateRect(doc, nullptr, 1);
        if (c.pendingAtOpen)
            InvalidateUpdateRect(doc, nullptr, 2, 0);
        DialogPtr dialog = GetNewDialog(130, nullptr, reinterpret_cast<WindowPtr>(-1));
        ASSERT_NE(dialog, nullptr);
        MShowWindow(dialog);
        g_drawNow.clear();
        swtest::LoopDriver drive;
        drive.Call([doc] { InvalidateUpdateRect(doc, nullptr, 2, 0); }).Wait(300).Click(Item(dialog, 1));
        drive.Wait(3000).Call([] { PostQuitMessage(0); });  // a broken loop still ends
        drive.Start();
        SInt16 hit = 0;
        for (int i = 0; i < 20 && hit != 1; ++i)
            ModalDialog(nullptr, &hit);
        drive.Stop();
        EXPECT_EQ(hit, 1) << c.pendingAtOpen;
        EXPECT_EQ(g_drawNow, c.calls) << c.pendingAtOpen;
        DisposeDialog(dialog);
        DisposeWindow(doc);
    }
    SetApplicationInterface(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
}

TEST_F(Dialogs, ModalDialogWithoutModalDialogReturnsAtOnce)
{
    SInt16 hit = -1;
    ModalDialog(nullptr, &hit);
    EXPECT_EQ(hit, 0);
    DialogPtr palette = GetNewDialog(129, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->portKind, 3);
    EXPECT_EQ(Title(palette->hWnd), "Tools") << "modeless titles are only cut";
    hit = -1;
    ModalDialog(nullptr, &hit);
    EXPECT_EQ(hit, 0);
    DisposeDialog(palette);
}

TEST_F(Dialogs, AlertsEndWithAButtonOrAtOnce)
{
    swtest::LoopDriver drive;
    drive.Wait(100).Call([] { PostKey(VK_RETURN); }).Wait(3000).Call([] { PostQuitMessage(0); });
    drive.Start();
    EXPECT_EQ(StopAlert(130, nullptr), 1);
    drive.Stop();
    EXPECT_EQ(FrontWindow(), nullptr);

    // No enabled button: the alert cannot be answered and ends with -1.
    EXPECT_EQ(NoteAlert(131, nullptr), -1);
    EXPECT_EQ(Alert(999, nullptr), -1);
}

TEST_F(Dialogs, IconItemsLoadIconsOrBitmaps)
{
    DialogPtr dialog = GetNewDialog(130, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(dialog, nullptr);
    struct Case {
        const char* text;
        bool made;
        bool bitmap;
    } cases[] = {{"I0", true, false}, {"I1", true, false}, {"I2", true, false}, {"I300", true, true}, {"I999", false, false}};
    for (const Case& c : cases) {
        HWND w = CreateWindowExA(0, "ICON", c.text, WS_CHILD, 20, 10, 32, 32, dialog->hWnd, nullptr, hInstance(), nullptr);
        EXPECT_EQ(w != nullptr, c.made) << c.text;
        if (!w)
            continue;
        EXPECT_EQ(GetPropA(w, "HBMP") != nullptr, c.bitmap) << c.text;
        EXPECT_EQ(GetPropA(w, "HICON") != nullptr, !c.bitmap) << c.text;
        EXPECT_EQ(SendMessageA(w, kCtlMsgDraw, 0, 0), 0) << c.text;
        DestroyWindow(w);
    }
    DisposeDialog(dialog);
}

HWND helpPopup = nullptr;
int helpTop = 0;

LRESULT CALLBACK CatchHelpPopup(int code, WPARAM wp, LPARAM lp)
{
    if (code == HCBT_CREATEWND) {
        const CBT_CREATEWNDA* create = reinterpret_cast<const CBT_CREATEWNDA*>(lp);
        const char* cls = create->lpcs->lpszClass;
        if (!IS_INTRESOURCE(cls) && lstrcmpA(cls, "EmuContextHelpClass") == 0) {
            helpPopup = reinterpret_cast<HWND>(wp);
            helpTop = create->lpcs->y;
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(Dialogs, HelpKeyShowsTheItemHelpUntilAKey)
{
    DialogPtr dialog = GetNewDialog(128, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Peek(dialog)->hasHelp, 1);
    EXPECT_TRUE(GetWindowLongA(dialog->hWnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
    MShowWindow(dialog);
    HWND edit = Item(dialog, 4);
    SetFocus(edit);

    struct Case {
        int item;
        bool shown;
    } cases[] = {{4, true}, {1, false}};
    for (const Case& c : cases) {
        // The pop-up is caught as it is made: programs running beside the
        // test may take the focus and so end the help early.
        helpPopup = nullptr;
        HHOOK hook = SetWindowsHookExA(WH_CBT, CatchHelpPopup, nullptr, GetCurrentThreadId());
        swtest::LoopDriver drive;
        drive.Call([] {
                 if (helpPopup && IsWindow(helpPopup))
                     PostMessageA(helpPopup, WM_KEYDOWN, VK_SPACE, 0);
             })
            .Wait(2000)
            .Call([] { PostQuitMessage(0); });
        drive.Start();
        HELPINFO info = {sizeof info, HELPINFO_WINDOW, c.item, Item(dialog, c.item), 0, {0, 0}};
        SendMessageA(dialog->hWnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        drive.Stop();
        UnhookWindowsHookEx(hook);
        MSG quit;
        EXPECT_FALSE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the help ended by itself";
        EXPECT_EQ(helpPopup != nullptr, c.shown) << c.item;
        if (helpPopup) {
            RECT item;
            GetWindowRect(Item(dialog, c.item), &item);
            EXPECT_GE(helpTop, item.bottom) << "placed under the item";
            EXPECT_FALSE(IsWindow(helpPopup));
            EXPECT_EQ(GetFocus(), edit);
        }
    }
    DisposeDialog(dialog);
}

TEST_F(Dialogs, ListBoxCellsAndEvents)
{
    DialogPtr dialog = GetNewDialog(128, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(dialog, nullptr);
    HWND box = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 80, dialog->hWnd, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    Handle cells[6];
    for (int i = 0; i < 6; ++i) {
        cells[i] = MemNewHandle(10 + i);
        int index = int(SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("cell")));
        SendMessageA(box, LB_SETITEMDATA, WPARAM(index), reinterpret_cast<LPARAM>(cells[i]));
    }
    Handle list = MemNewHandle(sizeof(ListRec), 2);
    reinterpret_cast<ListRec*>(*list)->listWindow = box;
    reinterpret_cast<ListRec*>(*list)->dataBounds.right = 3;

    struct Case {
        SInt16 v, h, columns;
        Handle data;
        SInt16 length;
    } cases[] = {{2, 1, 3, cells[5], 15}, {0, 0, 3, cells[0], 10}, {4, 0, 1, cells[4], 14}, {4, 7, 1, cells[4], 14},
                 {-1, 0, 3, nullptr, -1}, {7, 0, 3, nullptr, -1}};
    for (const Case& c : cases) {
        reinterpret_cast<ListRec*>(*list)->dataBounds.right = c.columns;
        Handle data = nullptr;
        SInt16 length = 0;
        GetEmuCellData(&data, &length, Point{c.v, c.h}, list);
        EXPECT_EQ(data, c.data) << c.v << "," << c.h;
        EXPECT_EQ(length, c.length) << c.v << "," << c.h;
    }
    GetEmuCellData(nullptr, nullptr, Point{0, 0}, list);  // outputs are optional

    struct Key {
        UINT message;
        WPARAM wParam;
        int taken;
        bool mouseDown;
    } keys[] = {{WM_KEYDOWN, VK_DOWN, 1, true}, {WM_KEYDOWN, 'A', 0, false}, {WM_GETDLGCODE, 0, 1, false},
                {WM_LBUTTONDOWN, 0, 1, false},  {WM_CANCELMODE, 0, 0, false}, {WM_LBUTTONDBLCLK, 0, 1, true}};
    for (const Key& k : keys) {
        FlushEvents(0xFFFF, 0);
        LRESULT result = 99;
        EXPECT_EQ(ListsEventFilter(box, k.message, k.wParam, MAKELPARAM(5, 5), &result), k.taken) << k.message;
        EventRecord ev;
        EXPECT_EQ(GetNEvFromQ(1 << 1, &ev, 1) != 0, k.mouseDown) << k.message;
        if (k.message == WM_GETDLGCODE) {
            EXPECT_EQ(result, DLGC_WANTARROWS);
        }
    }
    for (Handle h : cells)
        MemDisposeHandle(&h);
    MemDisposeHandle(&list);
    DisposeDialog(dialog);
}

TEST_F(Dialogs, AppendDlogAddsItemsAfterTheOldOnes)
{
    struct Case {
        SInt16 itemNo;
        SInt16 left, top;  // of the first appended item (OK at 180,70 in its template)
    } cases[] = {{-4, 190, 110}, {1, 180, 70}};
    for (const Case& c : cases) {
        DialogPtr dialog = GetNewDialog(128, nullptr, reinterpret_cast<WindowPtr>(-1));
        ASSERT_NE(dialog, nullptr);
        Handle dlog = GetResource(FourCC("DLOG"), 130);
        ASSERT_NE(dlog, nullptr);
        AppendDLOG(dialog, dlog, c.itemNo);
        EXPECT_EQ(CountDITL(dialog), 7);
        SInt16 type;
        Handle handle;
        Rect box;
        GetDialogItem(dialog, 6, &type, &handle, &box);
        EXPECT_EQ(type, 4) << c.itemNo;
        EXPECT_EQ(box.left, c.left) << c.itemNo;
        EXPECT_EQ(box.top, c.top) << c.itemNo;
        EXPECT_EQ(GetDlgCtrlID(Item(dialog, 7)), 7);
        EXPECT_EQ(Peek(dialog)->aDefItem, 1);
        DisposeDialog(dialog);
    }
}

TEST_F(Dialogs, AppendDlogEmbedsTheItemsThatLieInsideTheContainer)
{
    ASSERT_EQ(RegisterAppearanceClient(), 0);
    DialogPtr dialog = GetNewDialog(134, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(dialog, nullptr);
    Handle dlog = GetResource(FourCC("DLOG"), 135);
    ASSERT_NE(dlog, nullptr);
    AppendDLOG(dialog, dlog, -1);
    ASSERT_EQ(CountDITL(dialog), 4);
    SInt16 type;
    Handle group, inside, outside;
    Rect box;
    GetDialogItem(dialog, 1, &type, &group, &box);
    GetDialogItem(dialog, 3, &type, &inside, &box);
    EXPECT_EQ(box.left, 30);  // moved by the group's corner
    GetDialogItem(dialog, 4, &type, &outside, &box);
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ((**reinterpret_cast<ControlHandle>(inside)).contrlSuper, reinterpret_cast<ControlHandle>(group));
    EXPECT_EQ((**reinterpret_cast<ControlHandle>(outside)).contrlSuper, nullptr);
    HideControl(reinterpret_cast<ControlHandle>(group));
    EXPECT_FALSE(GetWindowLongA(Item(dialog, 3), GWL_STYLE) & WS_VISIBLE);  // hides with its container
    EXPECT_TRUE(GetWindowLongA(Item(dialog, 4), GWL_STYLE) & WS_VISIBLE);
    ShowControl(reinterpret_cast<ControlHandle>(group));

    // Hiding and showing the container's item takes its sub-controls' items along.
    auto left = [&](SInt16 item) {
        SInt16 t;
        Handle h;
        Rect r;
        GetDialogItem(dialog, item, &t, &h, &r);
        return r.left;
    };
    HideDialogItem(dialog, 1);
    EXPECT_GE(left(3), 8192);
    EXPECT_LT(left(4), 8192);
    ShowDialogItem(dialog, 1);
    EXPECT_EQ(left(3), 30);
    DisposeDialog(dialog);
    UnregisterAppearanceClient();
}

// While a control holds the mouse events, FindDialogItem finds no other
// control; items that are no controls are found as usual.
TEST_F(Dialogs, FindDialogItemKeepsToTheControlHoldingTheMouse)
{
    DialogPtr dialog = GetNewDialog(128, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(dialog, nullptr);
    SInt16 type;
    Handle ok, other;
    Rect okBox, cancelBox, textBox;
    GetDialogItem(dialog, 1, &type, &ok, &okBox);
    GetDialogItem(dialog, 2, &type, &other, &cancelBox);
    GetDialogItem(dialog, 3, &type, &other, &textBox);
    auto centre = [](const Rect& r) { return Point{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)}; };
    EXPECT_EQ(FindDialogItem(dialog, centre(cancelBox)), 1);
    HangupEventsEx(1, ok);
    EXPECT_EQ(FindDialogItem(dialog, centre(cancelBox)), -1);
    EXPECT_EQ(FindDialogItem(dialog, centre(okBox)), 0);
    EXPECT_EQ(FindDialogItem(dialog, centre(textBox)), 2);
    HangupEvents(0);
    EXPECT_EQ(FindDialogItem(dialog, centre(cancelBox)), 1);
    DisposeDialog(dialog);
}

TEST_F(Dialogs, StaticTextsAreClippedOut)
{
    DialogPtr dialog = GetNewDialog(130, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(dialog, nullptr);
    MShowWindow(dialog);
    RECT all = {0, 0, 280, 110};
    ExcludeSTEXTFromClip(dialog, &all);
    EXPECT_FALSE(PtVisible(dialog->hDC, 75, 15)) << "on the text";
    EXPECT_TRUE(PtVisible(dialog->hDC, 20, 90)) << "beside it";
    EXPECT_FALSE(PtVisible(dialog->hDC, 290, 50)) << "outside the rectangle";
    DisposeDialog(dialog);
}

TEST_F(Dialogs, ModalOverModalDisablesTheOneBehind)
{
    DialogPtr first = GetNewDialog(128, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(first, nullptr);
    MShowWindow(first);
    DialogPtr second = GetNewDialog(130, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(IsWindowEnabled(first->hWnd));
    MShowWindow(second);
    EXPECT_FALSE(IsWindowEnabled(first->hWnd));
    HideWindow(second);
    EXPECT_TRUE(IsWindowEnabled(first->hWnd));
    DisposeDialog(second);
    DisposeDialog(first);
}

TEST_F(Dialogs, CallerStorageIsLeftToTheCaller)
{
    void* storage = VirtualAlloc(nullptr, sizeof(DialogRecord), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    ASSERT_NE(storage, nullptr);
    if (reinterpret_cast<uintptr_t>(storage) >= (uintptr_t(1) << 32)) {
        EXPECT_EQ(GetNewDialog(128, storage, reinterpret_cast<WindowPtr>(-1)), nullptr) << "refused above 4 GB";
    } else {
        DialogPtr dialog = GetNewDialog(128, storage, reinterpret_cast<WindowPtr>(-1));
        ASSERT_EQ(static_cast<void*>(dialog), storage);
        DisposeDialog(dialog);
        MEMORY_BASIC_INFORMATION info = {};
        VirtualQuery(storage, &info, sizeof info);
        EXPECT_EQ(info.State, DWORD(MEM_COMMIT));
        std::memset(storage, 0x5A, sizeof(DialogRecord));  // still the caller's
    }
    VirtualFree(storage, 0, MEM_RELEASE);
}

// A Toolbox key event as the event layer makes it.
EventRecord KeyEvent(char c, UInt16 modifiers = 0)
{
    EventRecord e = {};
    e.what = 3;
    e.message = UInt8(c);
    e.modifiers = modifiers;
    return e;
}

std::string RecordText(TEHandle te) { return std::string(*(*te)->hText, size_t((*te)->teLength)); }

std::string ScrapText() { return std::string(*TEScrapHandle(), size_t(TEGetScrapLength())); }

TEST_F(Dialogs, TextRecordFollowsTheEditItemWithFocus)
{
    DialogPtr dialog = GetNewDialog(132, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(dialog, nullptr);
    DialogRecord* d = Peek(dialog);
    TEHandle te = d->textH;
    ASSERT_NE(te, nullptr);
    HWND first = Item(dialog, 2), second = Item(dialog, 3);
    EXPECT_EQ(d->editField, 1);
    EXPECT_EQ((*te)->hEditWnd, first);
    EXPECT_EQ((*te)->inPort, dialog);
    EXPECT_EQ(RecordText(te), "one");
    EXPECT_EQ((*(*te)->hText)[3], 0);

    MShowWindow(dialog);
    SetFocus(second);
    EXPECT_EQ(d->editField, 2);
    EXPECT_EQ((*te)->hEditWnd, second);
    EXPECT_EQ(RecordText(te), "two");
    // The record's rectangles are the item's client area in dialog
    // coordinates: around the text area, inside the item window.
    SInt16 type;
    Handle handle;
    Rect box;
    GetDialogItem(dialog, 3, &type, &handle, &box);
    Rect view = (*te)->viewRect;
    EXPECT_TRUE(view.left <= box.left && view.top <= box.top && view.right >= box.right && view.bottom >= box.bottom);
    EXPECT_TRUE(view.left > box.left - 3 && view.top > box.top - 3 && view.right < box.right + 3 && view.bottom < box.bottom + 3);
    EXPECT_EQ(std::memcmp(&(*te)->destRect, &view, sizeof view), 0);
    // Moving the current item moves the record with it.
    Rect moved = {SInt16(box.top + 30), SInt16(box.left + 40), SInt16(box.bottom + 30), SInt16(box.right + 40)};
    SetDialogItem(dialog, 3, type, handle, &moved);
    EXPECT_EQ((*te)->viewRect.top, view.top + 30);
    EXPECT_EQ((*te)->viewRect.left, view.left + 40);

    // Characters reach the focused item through the record; the record
    // mirrors the result.
    SendMessageA(second, EM_SETSEL, 0, -1);
    DialogPtr hitDialog = nullptr;
    SInt16 hit = 0;
    for (char c : {'x', 'y', 'z', '\b', '\t'}) {
        EventRecord e = KeyEvent(c);
        EXPECT_TRUE(DialogSelect(&e, &hitDialog, &hit));
        EXPECT_EQ(hit, 3);
    }
    EXPECT_EQ(Title(second), "xy");
    EXPECT_EQ(RecordText(te), "xy");
    EXPECT_EQ((*te)->selStart, 2);
    EXPECT_EQ((*te)->selEnd, 2);
    SendMessageA(second, EM_SETSEL, 0, 0);
    EventRecord del = KeyEvent(0x7F);
    DialogSelect(&del, &hitDialog, &hit);
    EXPECT_EQ(RecordText(te), "y");

    // Without the focus the key still answers the item but types nothing.
    SetFocus(dialog->hWnd);
    EventRecord q = KeyEvent('q');
    EXPECT_TRUE(DialogSelect(&q, &hitDialog, &hit));
    EXPECT_EQ(hit, 3);
    EXPECT_EQ(Title(second), "y");

    SetFocus(first);
    EXPECT_EQ((*te)->hEditWnd, first);
    EXPECT_EQ(RecordText(te), "one");
    DisposeDialog(dialog);
}

TEST_F(Dialogs, EditCommandsGoThroughTheTextRecord)
{
    HANDLE clipboard = TakeTurn("TbxClipboardTurn");
    TEInit();
    DialogPtr dialog = GetNewDialog(128, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(dialog, nullptr);
    TEHandle te = Peek(dialog)->textH;
    ASSERT_NE(te, nullptr);
    MShowWindow(dialog);
    HWND edit = Item(dialog, 4);
    SetFocus(edit);
    SetDialogItemText(reinterpret_cast<Handle>(edit), reinterpret_cast<const unsigned char*>("\x0bHello world"));
    EXPECT_EQ(RecordText(te), "Hello world");

    SelectDialogItemText(dialog, 4, 6, 11);
    EXPECT_EQ((*te)->selStart, 6);
    EXPECT_EQ((*te)->selEnd, 11);
    DialogCopy(dialog);
    EXPECT_EQ(ScrapText(), "world");
    EXPECT_EQ(Title(edit), "Hello world");
    SelectDialogItemText(dialog, 4, 0, 6);
    DialogCut(dialog);
    EXPECT_EQ(ScrapText(), "Hello ");
    EXPECT_EQ(Title(edit), "world");
    EXPECT_EQ(RecordText(te), "world");
    SelectDialogItemText(dialog, 4, 5, 5);
    DialogPaste(dialog);
    EXPECT_EQ(Title(edit), "worldHello ");
    EXPECT_EQ(RecordText(te), "worldHello ");
    SelectDialogItemText(dialog, 4, 0, 5);
    DialogDelete(dialog);
    EXPECT_EQ(Title(edit), "Hello ");
    EXPECT_EQ(ScrapText(), "Hello ") << "delete leaves the scrap";

    // Command letters run the commands and type nothing; with the option
    // modifier the letter is typed.
    struct Case {
        char key;
        UInt16 modifiers;
        const char* text;
        const char* scrap;
    } cases[] = {
        {'c', 0x100, "Hello ", "Hello "}, {'X', 0x100, "", "Hello "}, {'v', 0x100, "Hello ", "Hello "},
        {'v', 0x900, "v", "Hello "},
    };
    for (const Case& c : cases) {
        SelectDialogItemText(dialog, 4, 0, 32767);
        EventRecord e = KeyEvent(c.key, c.modifiers);
        DialogPtr hitDialog = nullptr;
        SInt16 hit = 0;
        EXPECT_TRUE(DialogSelect(&e, &hitDialog, &hit));
        EXPECT_EQ(hit, 4);
        EXPECT_EQ(Title(edit), c.text) << c.key << c.modifiers;
        EXPECT_EQ(ScrapText(), c.scrap) << c.key << c.modifiers;
    }
    DisposeDialog(dialog);

    // Without edit items there is no record, and the commands do nothing.
    DialogPtr palette = GetNewDialog(129, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(Peek(palette)->textH, nullptr);
    DialogCut(palette);
    DialogPaste(palette);
    EXPECT_EQ(ScrapText(), "Hello ");
    DisposeDialog(palette);
    ReleaseMutex(clipboard);
    CloseHandle(clipboard);
}

// Reading a freed handle is fatal unless an error handler says otherwise.
int16_t VN_STDCALL NotFatal(int32_t, int32_t, int32_t, void*) { return 0; }

TEST_F(Dialogs, DisposeDialogFreesTheTextRecordAndItsText)
{
    auto setHandlers = bm::SlotProc<bm::SetHandlersProc>(vnclient::MemoryTable(), bm::SetHandlers);
    DialogPtr dialog = GetNewDialog(128, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(dialog, nullptr);
    TEHandle te = Peek(dialog)->textH;
    ASSERT_NE(te, nullptr);
    Handle record = reinterpret_cast<Handle>(te), text = (*te)->hText;
    EXPECT_GE(MemHandleSize(record), int32_t(TERecSize(1)));
    EXPECT_EQ(MemHandleSize(text), 6);
    DisposeDialog(dialog);
    setHandlers(NotFatal, nullptr, 0);
    EXPECT_LT(MemHandleSize(text), 0);
    EXPECT_LT(MemHandleSize(record), 0);
    setHandlers(nullptr, nullptr, 0);
}

std::vector<SInt16> modalStates;
void TBXAPI ModalState(SInt16 begins) { modalStates.push_back(begins); }

void SetModalStateProc(ModalStateProcPtr proc)
{
    SetApplicationInterface(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, proc, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr);
}

TEST_F(Dialogs, ShownDialogsEnterTheSaveUnderStackAndTakeTheFocus)
{
    modalStates.clear();
    SetModalStateProc(ModalState);
    DialogPtr names = GetNewDialog(132, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(names, nullptr);
    EXPECT_TRUE(modalStates.empty()) << "not open before it is shown";
    MShowWindow(names);
    EXPECT_EQ(modalStates, std::vector<SInt16>{1});
    EXPECT_EQ(GetFocus(), Item(names, 2)) << "the first edit item";
    EXPECT_EQ((*Peek(names)->textH)->hEditWnd, Item(names, 2));

    // A nested dialog keeps the modal state; without edit items its
    // default button takes the focus.
    DialogPtr alert = GetNewDialog(130, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(alert, nullptr);
    MShowWindow(alert);
    EXPECT_EQ(GetFocus(), Item(alert, 1));
    DisposeDialog(alert);
    EXPECT_EQ(modalStates, std::vector<SInt16>{1});
    // Moving the dialog goes through the save-under as well.
    SendMessageA(names->hWnd, WM_ENTERSIZEMOVE, 0, 0);
    SetWindowPos(names->hWnd, nullptr, 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(names->hWnd, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(modalStates, std::vector<SInt16>{1});
    DisposeDialog(names);
    EXPECT_EQ(modalStates, (std::vector<SInt16>{1, 0}));

    SetModalStateProc(nullptr);
}

TEST_F(Dialogs, ModelessDialogRestsWhileTheFrameIsMinimised)
{
    DialogPtr palette = GetNewDialog(133, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(palette, nullptr);
    HWND w = palette->hWnd;
    HWND frame = GetAncestor(w, GA_ROOT);
    SetDialogDefaultItem(palette, 1);
    // Activation drawing marks the record highlighted, but not while the
    // frame is minimised: then only the default processing.
    WindowPeek record = reinterpret_cast<WindowPeek>(palette);
    auto highlightedBy = [&](BOOL active) {
        record->hilited = !active;
        SendMessageA(w, WM_NCACTIVATE, active, 0);
        return record->hilited == (active ? 1 : 0);
    };
    EXPECT_TRUE(highlightedBy(TRUE));
    EXPECT_TRUE(highlightedBy(FALSE));
    ShowWindow(frame, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(frame));
    EXPECT_FALSE(highlightedBy(TRUE));
    EXPECT_EQ(LOWORD(SendMessageA(w, DM_GETDEFID, 0, 0)), 1) << "the default item is still answered";
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(w)) << "closing stays with the Dialog Manager";
    ShowWindow(frame, SW_RESTORE);
    EXPECT_TRUE(highlightedBy(TRUE));
    DisposeDialog(palette);
}

TEST_F(Dialogs, ModelessDialogGivesTheFocusToItsEditItems)
{
    DialogPtr palette = GetNewDialog(133, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(palette, nullptr);
    HWND w = palette->hWnd;
    HWND frame = GetAncestor(w, GA_ROOT);
    // Shown with activation (ShowWindow never activates a child window).
    auto showActive = [&] {
        ShowWindow(w, SW_HIDE);
        SetFocus(frame);
        SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    };
    showActive();
    EXPECT_EQ(GetFocus(), Item(palette, 2)) << "the first edit item";
    // Activation gives the focus to the window (the default WM_ACTIVATE).
    SendMessageA(w, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), Item(palette, 2)) << "kept through the activation";

    // The focus given to the dialog window itself (as activation does)
    // goes on to the edit item that had it last, while it can take it.
    SetFocus(Item(palette, 3));
    SetFocus(frame);
    SetFocus(w);
    EXPECT_EQ(GetFocus(), Item(palette, 3));
    EnableWindow(Item(palette, 3), FALSE);
    SetFocus(frame);
    SetFocus(w);
    EXPECT_EQ(GetFocus(), Item(palette, 2));

    // Without usable edit items the default button.
    HideDialogItem(palette, 2);
    HideDialogItem(palette, 3);
    SetDialogDefaultItem(palette, 1);
    showActive();
    EXPECT_EQ(GetFocus(), Item(palette, 1));
    DisposeDialog(palette);
}

// Pixels of `colour` in `area` of a picture of the whole window.
int PrintedPixels(HWND w, RECT area, COLORREF colour)
{
    RECT outer;
    GetWindowRect(w, &outer);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = outer.right - outer.left;
    info.bmiHeader.biHeight = -(outer.bottom - outer.top);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    uint32_t* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (LONG i = 0; i < info.bmiHeader.biWidth * (outer.bottom - outer.top); ++i)
        bits[i] = 0x00010203u;
    PrintWindow(w, dc, 0);
    GdiFlush();
    uint32_t want = (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
    int n = 0;
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            n += (bits[y * info.bmiHeader.biWidth + x] & 0xFFFFFF) == want;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return n;
}

TEST_F(Dialogs, TitleBarShowsTheRightItemAtTheRight)
{
    DialogPtr dialog = GetNewDialog(128, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(dialog, nullptr);
    HWND w = dialog->hWnd;
    ASSERT_EQ(GetWindowProcID(w), 6);
    RECT outer, client;
    GetWindowRect(w, &outer);
    GetClientRect(w, &client);
    MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -outer.left, -outer.top);
    // The right half of the title bar, left of the close and help buttons.
    RECT right = {(client.left + client.right) / 2, client.top - 3 - GetSystemMetrics(SM_CYCAPTION) + 1,
                  client.right + 3 - 2 * GetSystemMetrics(SM_CXSIZE) - 4, client.top - 3};
    auto ink = [&] {
        bool active = Peek(dialog)->window.hilited != 0;
        return PrintedPixels(w, right, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    };
    int start = ink();
    EXPECT_GT(start, 10) << "the text of item 4";
    SetWindowTextA(Item(dialog, 4), "started later");
    EXPECT_GT(ink(), start);
    SetWindowTextA(Item(dialog, 4), "");
    EXPECT_EQ(ink(), 0);
    DisposeDialog(dialog);
}

}  // namespace
