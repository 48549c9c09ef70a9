#include "winfixture.h"

#include <sys/mman.h>

#include <cstring>
#include <string>

#include "include/appinterface.h"
#include "include/controls.h"
#include "include/events.h"

// Window records over Win32 windows: kinds, the list order, the update
// regions and the calls that read the Win32 window back.

namespace {

using wintest::Windows;

const WindowPtr kFront = reinterpret_cast<WindowPtr>(-1);

DWORD Style(WindowPtr w)
{
    return DWORD(GetWindowLongA(w->hWnd, GWL_STYLE));
}

std::string ClassOf(WindowPtr w)
{
    char name[32] = {};
    GetClassNameA(w->hWnd, name, sizeof name);
    return name;
}

TEST_F(Windows, KindChoosesClassStyleAndContentIsExactlyTheBounds)
{
    struct Case {
        SInt16 procID;
        SInt32 refCon;
        const char* className;
        DWORD style;
        DWORD exStyle;
    } cases[] = {
        {0, 1, "GENERAL_WINDOW", 0x44CF0000, WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE},
        {0, 0, "EMUDIALOG", 0x80880000, WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE},
        {4, 1, "GENERAL_WINDOW", 0x44CA0000, WS_EX_DLGMODALFRAME},
        {12, 1, "GENERAL_WINDOW", 0x44CB0000, WS_EX_DLGMODALFRAME},
        {1059, 1, "GENERAL_WINDOW", 0x44840000, WS_EX_DLGMODALFRAME},
        {2, 1, "GENERAL_WINDOW", 0x44800000, WS_EX_DLGMODALFRAME},
    };
    // Until the Dialog Manager registers "EMUDIALOG", a class with the
    // general window procedure stands in for it.
    WNDCLASSA dialogClass = {};
    if (!GetClassInfoA(GetModuleHandleA(nullptr), "EMUDIALOG", &dialogClass)) {
        ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "GENERAL_WINDOW", &dialogClass));
        dialogClass.lpszClassName = "EMUDIALOG";
        ASSERT_TRUE(RegisterClassA(&dialogClass));
    }
    for (const Case& c : cases) {
        Rect bounds = {60, 50, 160, 250};
        WindowPtr w = Make(c.procID, bounds, c.refCon, 0);
        ASSERT_NE(w, nullptr) << c.procID;
        EXPECT_EQ(ClassOf(w), c.className) << c.procID;
        // Windows itself adds WS_CLIPSIBLINGS to pop-up windows.
        const DWORD added = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
        EXPECT_EQ(Style(w) & ~added, c.style & ~added) << c.procID;
        EXPECT_EQ(DWORD(GetWindowLongA(w->hWnd, GWL_EXSTYLE)) & 0x201, c.exStyle) << c.procID;
        RECT client;
        GetClientRect(w->hWnd, &client);
        EXPECT_EQ(client.right, 200) << c.procID;
        EXPECT_EQ(client.bottom, 100) << c.procID;
        EXPECT_EQ(w->portRect.right, 200);
        EXPECT_EQ(GetWindowPtr(w->hWnd), w);
        EXPECT_EQ(GetWindowProcID(w->hWnd), c.procID);
        EXPECT_EQ(reinterpret_cast<WindowPeek>(w)->windowKind, 8);
        DisposeWindow(w);
    }
    EXPECT_EQ(GetWindowProcID(main), -1);
    EXPECT_EQ(GetWindowPtr(nullptr), nullptr);
}

TEST_F(Windows, FloatingKindsAddTheCaptionStripOutsideTheContent)
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    int strip = 1 + metrics.iSmCaptionHeight;
    struct Case {
        SInt16 procID;
        int extraTop;
        int extraLeft;
    } cases[] = {{1057, strip, 0}, {1073, 0, strip}, {2, 0, 0}};
    for (const Case& c : cases) {
        WindowPtr w = Make(c.procID, {100, 100, 200, 300});
        ASSERT_NE(w, nullptr);
        RECT outer, client;
        GetWindowRect(w->hWnd, &outer);
        GetClientRect(w->hWnd, &client);
        MapWindowPoints(w->hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
        RECT frame = {0, 0, 0, 0};
        AdjustWindowRectEx(&frame, Style(w), FALSE, DWORD(GetWindowLongA(w->hWnd, GWL_EXSTYLE)));
        EXPECT_EQ(client.top - outer.top, -frame.top + c.extraTop) << c.procID;
        EXPECT_EQ(client.left - outer.left, -frame.left + c.extraLeft) << c.procID;
        EXPECT_EQ(client.right - client.left, 200) << c.procID;
        EXPECT_EQ(client.bottom - client.top, 100) << c.procID;
        DisposeWindow(w);
    }
}

TEST_F(Windows, VariantIsTheLowFourBitsOfTheProcID)
{
    WindowPtr w = Make(1031, {10, 10, 50, 50});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GetWVariant(w), 7);
    EXPECT_EQ(GetWVariant(nullptr), 0);
    DisposeWindow(w);
}

TEST_F(Windows, ListOrderFollowsSelectSendBehindAndHide)
{
    WindowPtr a = Make(0, {10, 10, 110, 110});
    WindowPtr b = Make(0, {20, 20, 120, 120});
    WindowPtr c = Make(0, {30, 30, 130, 130});
    ASSERT_TRUE(a && b && c);
    auto order = [] {
        std::string s;
        for (WindowPeek w = reinterpret_cast<WindowPeek>(FrontWindow()); w; w = w->nextWindow)
            s += char('0' + GetWRefCon(&w->port));
        return s;
    };
    SetWRefCon(a, 1);
    SetWRefCon(b, 2);
    SetWRefCon(c, 3);
    EXPECT_EQ(order(), "321");
    EXPECT_EQ(FrontWindow(), c);
    EXPECT_TRUE(reinterpret_cast<WindowPeek>(c)->hilited);
    EXPECT_FALSE(reinterpret_cast<WindowPeek>(b)->hilited);

    SelectWindow(a);
    EXPECT_EQ(order(), "132");
    EXPECT_TRUE(reinterpret_cast<WindowPeek>(a)->hilited);
    EXPECT_FALSE(reinterpret_cast<WindowPeek>(c)->hilited);
    // The Win32 z-order follows the list.
    EXPECT_EQ(GetWindow(main, GW_CHILD), a->hWnd);

    SendBehind(a, nullptr);
    EXPECT_EQ(order(), "321");
    EXPECT_TRUE(reinterpret_cast<WindowPeek>(c)->hilited);
    SendBehind(c, b);
    EXPECT_EQ(order(), "231");

    Drain();
    HideWindow(b);
    EXPECT_FALSE(reinterpret_cast<WindowPeek>(b)->visible);
    EXPECT_FALSE(IsWindowVisible(b->hWnd));
    EXPECT_EQ(FrontWindow(), c);
    EXPECT_TRUE(reinterpret_cast<WindowPeek>(c)->hilited);
    EventRecord e;
    bool activated = false;
    while (Next(1 << activateEvt, e))
        activated |= e.what == activateEvt && e.message == UInt32(reinterpret_cast<uintptr_t>(c)) &&
                     (e.modifiers & activeFlag);
    EXPECT_TRUE(activated);

    MShowWindow(b);
    EXPECT_TRUE(IsWindowVisible(b->hWnd));
    EXPECT_EQ(order(), "231");  // shown where it stood, not selected
    DisposeWindow(a);
    DisposeWindow(b);
    DisposeWindow(c);
    EXPECT_EQ(FrontWindow(), nullptr);
}

TEST_F(Windows, PalettesAttachToWindowsAndDetachWhenDisposed)
{
    WindowPtr a = Make(0, {10, 10, 110, 110});
    WindowPtr b = Make(0, {20, 20, 120, 120});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(reinterpret_cast<WindowPtr>(LMGetWindowList()), b);
    PaletteHandle pal = NewPalette(4, nullptr, 0, 0);
    ASSERT_TRUE(pal && (*pal)->hPalette);
    EXPECT_EQ(GetPalette(a), nullptr);
    SetPalette(a, pal, true);
    NSetPalette(b, pal, 0);
    NSetPalette(nullptr, pal, 0);  // no window: nothing
    for (WindowPtr w : {a, b}) {
        EXPECT_EQ(GetPalette(w), pal);
        EXPECT_EQ(w->hPalette, (*pal)->hPalette);
    }
    ActivatePalette(b);  // front: realised through the desk
    ActivatePalette(a);  // behind: as a background palette
    // A change of the system palette refreshes the windows drawing with a
    // palette; hidden ones wait.
    HideWindow(a);
    for (WindowPtr w : {a, b})
        ValidateRect(w->hWnd, nullptr);
    SendMessageA(frame, WM_PALETTECHANGED, 0, 0);
    EXPECT_TRUE(GetUpdateRect(b->hWnd, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(a->hWnd, nullptr, FALSE));
    DisposePalette(pal);
    // Neither window may keep the deleted palette.
    for (WindowPtr w : {a, b}) {
        EXPECT_EQ(GetPalette(w), nullptr);
        EXPECT_EQ(w->hPalette, nullptr);
    }
    EXPECT_EQ(GetPalette(nullptr), nullptr);
}

TEST_F(Windows, SendBehindNullOfTheOnlyWindowChangesNothing)
{
    WindowPtr w = Make(0, {10, 10, 110, 110});
    ASSERT_NE(w, nullptr);
    SendBehind(w, nullptr);
    EXPECT_EQ(FrontWindow(), w);
    EXPECT_EQ(reinterpret_cast<WindowPeek>(w)->nextWindow, nullptr);
    DisposeWindow(w);
}

TEST_F(Windows, InvalRectMakesAnUpdateEventWithoutWin32Painting)
{
    WindowPtr w = Make(0, {10, 10, 110, 210});
    ASSERT_NE(w, nullptr);
    Drain();
    MSetPort(w);
    Rect r = {10, 20, 30, 40};
    InvalRect(&r);
    EXPECT_FALSE(GetUpdateRect(w->hWnd, nullptr, FALSE));
    WindowPeek peek = reinterpret_cast<WindowPeek>(w);
    EXPECT_TRUE(MEqualRect(&(*peek->updateRgn)->rgnBBox, &r));
    EventRecord e;
    ASSERT_TRUE(Next(1 << updateEvt, e));
    EXPECT_EQ(e.what, updateEvt);
    EXPECT_EQ(e.message, UInt32(reinterpret_cast<uintptr_t>(w)));

    BeginUpdate(w);
    EXPECT_EQ(w->updateDepth, 1);
    EXPECT_TRUE(EmptyRgn(peek->updateRgn));
    EXPECT_TRUE(MEqualRect(&(*w->clipRgn)->rgnBBox, &r));  // drawing is clipped to the update
    // Again before EndUpdate: only empties the update region.
    InvalRect(&w->portRect);
    BeginUpdate(w);
    EXPECT_EQ(w->updateDepth, 1);
    EXPECT_TRUE(EmptyRgn(peek->updateRgn));
    EndUpdate(w);
    EXPECT_EQ(w->updateDepth, 0);
    EXPECT_TRUE(MEqualRect(&(*w->clipRgn)->rgnBBox, &w->portRect));
    EXPECT_FALSE(CheckUpdate(&e));

    ValidRect(&w->portRect);
    InvalRect(&r);
    ValidRect(&r);
    EXPECT_TRUE(EmptyRgn(peek->updateRgn));
    DisposeWindow(w);
}

TEST_F(Windows, UpdateServiceModesTouchTheirRegionsOnly)
{
    WindowPtr w = Make(0, {10, 10, 110, 210});
    ASSERT_NE(w, nullptr);
    Drain();
    WindowPeek peek = reinterpret_cast<WindowPeek>(w);
    RECT r = {5, 5, 25, 25};
    struct Case {
        SInt16 mode;
        bool toolbox;
        bool win32;
    } cases[] = {{1, true, true}, {2, true, false}, {3, false, true}};
    for (const Case& c : cases) {
        ValidateUpdateRect(w, nullptr, 1);
        EXPECT_EQ(InvalidateUpdateRect(w, &r, c.mode, 0), 1);
        EXPECT_EQ(!EmptyRgn(peek->updateRgn), c.toolbox) << c.mode;
        EXPECT_EQ(GetUpdateRect(w->hWnd, nullptr, FALSE) != 0, c.win32) << c.mode;
        EXPECT_EQ(ValidateUpdateRect(w, &r, c.mode), 1);
        EXPECT_TRUE(EmptyRgn(peek->updateRgn)) << c.mode;
        EXPECT_FALSE(GetUpdateRect(w->hWnd, nullptr, FALSE)) << c.mode;
    }
    EXPECT_EQ(InvalidateUpdateRect(nullptr, &r, 1, 0), 0);
    DisposeWindow(w);
}

TEST_F(Windows, DisposeWindowFreesOnlyStorageTbxAllocated)
{
    // Caller storage below 4 GB, as event messages need.
    void* storage = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    ASSERT_NE(storage, MAP_FAILED);
    std::memset(storage, 0x5A, 4096);
    Rect bounds = {10, 10, 60, 60};
    WindowPtr w = newcwindow(storage, &bounds, "own", 1, 0, kFront, 0, 5);
    ASSERT_EQ(w, storage);
    DisposeWindow(w);
    // Still the caller's: reusable for another window, and bytes after the
    // record untouched.
    EXPECT_EQ(static_cast<unsigned char*>(storage)[4095], 0x5A);
    WindowPtr again = newcwindow(storage, &bounds, "again", 1, 0, kFront, 0, 5);
    EXPECT_EQ(again, storage);
    EXPECT_EQ(GetWRefCon(again), 5);
    DisposeWindow(again);
    munmap(storage, 4096);
}

TEST_F(Windows, StorageAbove4GBIsRefused)
{
    void* high = mmap(reinterpret_cast<void*>(uintptr_t(0x500000000000)), 4096, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(high, MAP_FAILED);
    ASSERT_GT(reinterpret_cast<uintptr_t>(high), uintptr_t(0xFFFFFFFF));
    Rect bounds = {10, 10, 60, 60};
    EXPECT_EQ(newcwindow(high, &bounds, "high", 1, 0, kFront, 0, 5), nullptr);
    munmap(high, 4096);
    // What TBX allocates lies below.
    WindowPtr w = Make(0, bounds);
    ASSERT_NE(w, nullptr);
    EXPECT_LT(reinterpret_cast<uintptr_t>(w), uintptr_t(1) << 32);
    DisposeWindow(w);
}

TEST_F(Windows, GetNewWindowReadsTheWindResource)
{
    WindowPtr w = GetNewWindow(128, nullptr, kFront);
    ASSERT_NE(w, nullptr);
    unsigned char title[256] = {};
    GetWTitle(w, title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Plan");
    EXPECT_EQ(GetWRefCon(w), 77);
    EXPECT_EQ(GetWindowProcID(w->hWnd), 8);
    EXPECT_TRUE(reinterpret_cast<WindowPeek>(w)->goAwayFlag);
    RECT client = GlobalClient(w);
    EXPECT_EQ(client.left, 30);
    EXPECT_EQ(client.top, 40);
    EXPECT_EQ(client.right, 230);
    EXPECT_EQ(client.bottom, 140);
    DisposeWindow(w);
    EXPECT_EQ(GetNewWindow(999, nullptr, kFront), nullptr);
}

TEST_F(Windows, TitlesRoundTripInBothForms)
{
    WindowPtr w = Make(0, {10, 10, 60, 160});
    ASSERT_NE(w, nullptr);
    const unsigned char counted[] = "\x05Sheet";
    SetWTitle(w, counted);
    char text[256];
    getwtitle(w, text);
    EXPECT_STREQ(text, "Sheet");
    setwtitle(w, "Elevation");
    unsigned char back[256];
    GetWTitle(w, back);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back + 1), back[0]), "Elevation");
    DisposeWindow(w);
}

TEST_F(Windows, MoveSizeAndRegionsAreInGlobalCoordinates)
{
    WindowPtr w = Make(0, {50, 40, 150, 240});
    ASSERT_NE(w, nullptr);
    MMoveWindow(w, 70, 90, 0);
    RECT client = GlobalClient(w);
    EXPECT_EQ(client.left, 70);
    EXPECT_EQ(client.top, 90);

    SizeWindow(w, 300, 150, 1);
    client = GlobalClient(w);
    EXPECT_EQ(client.right - client.left, 300);
    EXPECT_EQ(client.bottom - client.top, 150);
    EXPECT_EQ(w->portRect.right, 300);
    EXPECT_EQ(w->portRect.bottom, 150);

    RgnHandle rgn = NewRgn();
    EXPECT_EQ(GetWindowRegion(w, kWindowContentRgn, rgn), noErr);
    Rect content = (*rgn)->rgnBBox;
    EXPECT_EQ(content.left, 70);
    EXPECT_EQ(content.top, 90);
    EXPECT_EQ(content.right, 370);
    EXPECT_EQ(GetWindowRegion(w, kWindowStructureRgn, rgn), noErr);
    EXPECT_LT((*rgn)->rgnBBox.left, 70);
    EXPECT_LT((*rgn)->rgnBBox.top, 90);
    EXPECT_EQ(GetWindowRegion(w, 40, rgn), paramErr);
    EXPECT_TRUE(EmptyRgn(rgn));
    EXPECT_EQ(GetWindowRegion(nullptr, kWindowContentRgn, rgn), paramErr);
    DisposeRgn(rgn);
    DisposeWindow(w);
}

TEST_F(Windows, TrackBoxAcceptsOnlyTheEventLayersZoomPoint)
{
    WindowPtr w = Make(0, {50, 40, 150, 240});
    ASSERT_NE(w, nullptr);
    RECT client = GlobalClient(w);
    Point zoom = {SInt16(client.top - 5), SInt16(client.right - 5)};
    Point inside = {SInt16(client.top + 10), SInt16(client.left + 10)};
    EXPECT_TRUE(TrackBox(w, zoom, inZoomOut));
    EXPECT_TRUE(TrackBox(w, zoom, inZoomIn));
    EXPECT_FALSE(TrackBox(w, inside, inZoomOut));
    EXPECT_FALSE(TrackBox(w, zoom, inGrow));
    DisposeWindow(w);
}

TEST_F(Windows, FindWindowAnswersContentOfTheWindowUnderThePoint)
{
    WindowPtr back = Make(0, {50, 40, 250, 340});
    WindowPtr front = Make(0, {100, 100, 200, 200});
    ASSERT_TRUE(back && front);
    Drain();
    // Other test programs share the desktop: keep their windows off ours.
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    struct Case {
        Point where;
        SInt16 part;
        WindowPtr window;
    } cases[] = {
        {{120, 120}, inContent, front},
        {{60, 50}, inContent, back},
        {{500, 700}, inDesk, nullptr},
    };
    for (const Case& c : cases) {
        WindowPtr found = reinterpret_cast<WindowPtr>(1);
        EXPECT_EQ(MFindWindow(c.where, &found), c.part) << c.where.h;
        EXPECT_EQ(found, c.window) << c.where.h;
    }
    SetWindowPos(frame, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DisposeWindow(front);
    DisposeWindow(back);
}

TEST_F(Windows, FindWindowAtTheHitTestedPointGoesByTheHitCode)
{
    WindowPtr w = Make(0, {100, 100, 200, 260});
    ASSERT_NE(w, nullptr);
    Drain();
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND hwnd = w->hWnd;
    RECT outer, client;
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    POINT caption = {(client.left + client.right) / 2, client.top - 10};
    POINT inside = {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    POINT border = {outer.left + 1, (outer.top + outer.bottom) / 2};
    struct Case {
        POINT screen;
        SInt16 part;
    } cases[] = {{caption, inDrag}, {inside, inContent}, {border, inDesk}};
    for (const Case& c : cases) {
        SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(c.screen.x, c.screen.y));
        POINT local = c.screen;
        ScreenToClient(main, &local);
        Point where = {SInt16(local.y), SInt16(local.x)};
        WindowPtr found = nullptr;
        EXPECT_EQ(MFindWindow(where, &found), c.part) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(found, w) << c.screen.x << "," << c.screen.y;
        // Another point than the tested one: the window under it decides.
        Point other = {SInt16(where.v), SInt16(where.h + 1)};
        if (c.part != inDesk) {
            EXPECT_EQ(MFindWindow(other, &found), inContent);
        }
    }
    // A press on a scroll bar is nobody's.
    SetWindowLongA(hwnd, GWL_STYLE, GetWindowLongA(hwnd, GWL_STYLE) | WS_VSCROLL);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RECT inner = GlobalClient(w);
    POINT bar = {inner.right + 3, (inner.top + inner.bottom) / 2};
    MapWindowPoints(main, nullptr, &bar, 1);
    ASSERT_EQ(SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(bar.x, bar.y)), HTVSCROLL);
    ScreenToClient(main, &bar);
    WindowPtr found = reinterpret_cast<WindowPtr>(1);
    EXPECT_EQ(MFindWindow(Point{SInt16(bar.y), SInt16(bar.x)}, &found), inDesk);
    EXPECT_EQ(found, nullptr);
    SetWindowPos(frame, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DisposeWindow(w);
}

SInt32 g_zoomSize[2] = {0, 0};
Boolean TBXAPI ZoomSize(void*, SInt32* widthHeight)
{
    widthHeight[0] = g_zoomSize[0];
    widthHeight[1] = g_zoomSize[1];
    return 1;
}

TEST_F(Windows, ZoomOutToTheStandardSizeItAlreadyHasChangesNothing)
{
    SetApplicationInterface(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ZoomSize,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
    WindowPtr w = Make(0, {50, 40, 150, 240});
    ASSERT_NE(w, nullptr);
    RECT before;
    GetWindowRect(w->hWnd, &before);
    g_zoomSize[0] = before.right - before.left;
    g_zoomSize[1] = before.bottom - before.top;
    ZoomWindow(w, inZoomOut, 1);
    RECT after;
    GetWindowRect(w->hWnd, &after);
    EXPECT_TRUE(EqualRect(&before, &after));

    g_zoomSize[0] = 400;
    g_zoomSize[1] = 300;
    ZoomWindow(w, inZoomOut, 1);
    GetWindowRect(w->hWnd, &after);
    EXPECT_EQ(after.right - after.left, 400);
    EXPECT_EQ(after.bottom - after.top, 300);
    RECT client;
    GetClientRect(w->hWnd, &client);
    EXPECT_EQ(w->portRect.right, client.right);  // the port follows
    DisposeWindow(w);
    SetApplicationInterface(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
}

// The maximise box goes when the window already has the standard size the
// application gives as width and height, and comes back when it has not.
TEST_F(Windows, MaximizeBoxFollowsTheStandardWidthAndHeight)
{
    RECT frameRect;
    GetWindowRect(frame, &frameRect);
    ASSERT_GE(frameRect.right - frameRect.left, 400);
    ASSERT_GE(frameRect.bottom - frameRect.top, 300);
    SetApplicationInterface(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ZoomSize,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
    WindowPtr w = Make(0, {50, 40, 150, 240});
    ASSERT_NE(w, nullptr);
    RECT outer;
    GetWindowRect(w->hWnd, &outer);
    struct Case {
        int widen;
        bool box;
    } cases[] = {{0, false}, {10, true}};
    for (const Case& c : cases) {
        g_zoomSize[0] = outer.right - outer.left + c.widen;
        g_zoomSize[1] = outer.bottom - outer.top;
        SetMaximizeBoxState(w);
        EXPECT_EQ((GetWindowLongA(w->hWnd, GWL_STYLE) & WS_MAXIMIZEBOX) != 0, c.box) << c.widen;
    }
    DisposeWindow(w);
    SetApplicationInterface(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
}

TEST_F(Windows, GrowAndDragDoNothingOnAMaximisedWindow)
{
    WindowPtr w = Make(0, {50, 40, 150, 240});
    ASSERT_NE(w, nullptr);
    ShowWindow(w->hWnd, SW_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(w->hWnd));
    RECT before;
    GetWindowRect(w->hWnd, &before);
    // A press on the frame defers the system command; on a maximised window
    // it is dropped instead of running the sizing or moving loop.
    Rect limits = {20, 20, 1000, 1000};
    SendMessageA(w->hWnd, WM_SYSCOMMAND, SC_SIZE, 0);
    EXPECT_EQ(GrowWindow(w, Point{60, 60}, &limits), 0);
    SendMessageA(w->hWnd, WM_SYSCOMMAND, SC_MOVE, 0);
    DragWindow(w, Point{45, 60}, &limits);
    RECT after;
    GetWindowRect(w->hWnd, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    DisposeWindow(w);
}

TEST_F(Windows, ResizingTheFrameKeepsOnlyTheTopmostWindowMaximised)
{
    WindowPtr back = Make(0, {50, 40, 150, 240});
    WindowPtr floating = Make(1057, {60, 50, 160, 250});
    WindowPtr front = Make(0, {70, 60, 170, 260});
    ASSERT_TRUE(back && floating && front);
    ShowWindow(back->hWnd, SW_MAXIMIZE);
    ShowWindow(front->hWnd, SW_MAXIMIZE);
    SelectWindow(floating);  // a floating window above does not count
    ASSERT_EQ(GetWindow(main, GW_CHILD), floating->hWnd);
    SetWindowPos(frame, nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(main, nullptr, 0, 0, 600, 400, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageA(frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 400));
    EXPECT_TRUE(IsZoomed(front->hWnd));
    EXPECT_FALSE(IsZoomed(back->hWnd));
    // Maximised anew for the new area: the main window's client size plus
    // the sizing frame on both sides and one edge.
    RECT outer, area;
    GetWindowRect(front->hWnd, &outer);
    GetClientRect(main, &area);
    EXPECT_EQ(outer.right - outer.left, area.right + 2 * GetSystemMetrics(SM_CXSIZEFRAME) + GetSystemMetrics(SM_CXEDGE));
    EXPECT_EQ(outer.bottom - outer.top, area.bottom + 2 * GetSystemMetrics(SM_CYSIZEFRAME) + GetSystemMetrics(SM_CYEDGE));
    DisposeWindow(front);
    DisposeWindow(floating);
    DisposeWindow(back);
}

TEST_F(Windows, GrowIconPlacesTheSizeGripOnlyBetweenTwoScrollBars)
{
    WindowPtr w = Make(0, {40, 40, 190, 240});
    ASSERT_NE(w, nullptr);
    DrawGrowIcon(w);
    EXPECT_EQ(GetDlgItem(w->hWnd, 11111), nullptr);

    Rect vertical = {-1, 185, 136, 201};
    Rect horizontal = {135, -1, 151, 186};
    ASSERT_NE(NewControl(w, &vertical, nullptr, 1, 0, 0, 10, 16, 0), nullptr);
    DrawGrowIcon(w);
    EXPECT_EQ(GetDlgItem(w->hWnd, 11111), nullptr);  // one scroll bar is not enough
    ASSERT_NE(NewControl(w, &horizontal, nullptr, 1, 0, 0, 10, 16, 0), nullptr);
    DrawGrowIcon(w);
    HWND grip = GetDlgItem(w->hWnd, 11111);
    ASSERT_NE(grip, nullptr);
    auto cornerOf = [&](HWND child) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, w->hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT r = cornerOf(grip);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 150);
    EXPECT_EQ(r.right - r.left, 16 - GetSystemMetrics(SM_CXEDGE));
    EXPECT_EQ(r.bottom - r.top, 16 - GetSystemMetrics(SM_CYEDGE));

    // A second call finds the grip and only moves it.
    SizeWindow(w, 260, 180, 0);
    DrawGrowIcon(w);
    EXPECT_EQ(GetDlgItem(w->hWnd, 11111), grip);
    r = cornerOf(grip);
    EXPECT_EQ(r.right, 260);
    EXPECT_EQ(r.bottom, 180);
    DisposeWindow(w);
}

}  // namespace
