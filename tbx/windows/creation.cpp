#include <algorithm>
#include <cstdint>
#include <cstring>

#include "client.h"
#include "include/appinterface.h"
#include "include/emulation.h"
#include "include/managers.h"
#include "include/resources.h"
#include "windows/windows_internal.h"

// Window creation and disposal, the 'WIND' resource, titles and refCon.

using namespace tbxwin;

namespace {

constexpr uintptr_t k4GB = uintptr_t(1) << 32;

// The content rectangle given in global coordinates widened to the outer
// rectangle of the kind.
RECT OuterRect(const Rect& bounds, SInt16 procID, DWORD style, DWORD exStyle)
{
    RECT r;
    Rect2RECT(&bounds, &r);
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    if (IsDialogFramed(procID))
        InflateRect(&r, 3, 3);
    else if (IsTopStrip(procID))
        r.top -= 1 + State().smallCaption;
    else if (IsSideStrip(procID))
        r.left -= 1 + State().smallCaption;
    return r;
}

HICON WindowIcon(SInt32 refCon, SInt16 smallIcon)
{
    WindowIconProcPtr proc = TbxApplicationInterface()->windowIcon;
    SInt16 id = proc ? proc(nullptr, refCon, smallIcon) : 128;
    return LoadWinIcon(id);
}

void FreeWindowParts(WindowRecord* w)
{
    DisposeRgn(w->updateRgn);
    DisposeRgn(w->strucRgn);
    w->updateRgn = w->strucRgn = nullptr;
    MemDisposeHandle(&w->dataHandle);
    CloseColorPort(&w->port);
}

const bool g_hooks = [] {
    TbxHooks().windowInList = [](void* record) { return TbxWindowInList(static_cast<WindowPtr>(record)); };
    TbxHooks().generalMessage = GeneralMessage;
    TbxHooks().mainMessage = MainMessage;
    TbxHooks().frameMessage = FrameMessage;
    return true;
}();

}  // namespace

extern "C" void TBXAPI InitWindows()
{
    WindowState& s = State();
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        s.smallCaption = metrics.iSmCaptionHeight;
    if (!s.grayRgn)
        s.grayRgn = NewRgn();
    if (!TbxRegisterItemClasses())
        OutputDebugStringA("InitWindows: item window classes not registered\n");
    s.head = nullptr;
    s.growTracking = s.dragTracking = false;
    s.growLimits = {};
    s.pending = PendingCommand();
}

extern "C" RgnHandle TBXAPI GetGrayRgn()
{
    WindowState& s = State();
    if (!s.grayRgn)
        return nullptr;
    GDHandle device = GetMainDevice();
    if (device)
        RectRgn(s.grayRgn, &(*device)->gdRect);
    return s.grayRgn;
}

extern "C" void TBXAPI GetWMgrPort(GrafPtr* port)
{
    if (port)
        *port = qd.thePort;
}

extern "C" void TBXAPI GetCWMgrPort(CGrafPtr* port)
{
    if (port)
        *port = qd.thePort;
}

extern "C" WindowPtr TBXAPI newcwindow(void* wStorage, const Rect* bounds, const char* title, Boolean visible,
                                       SInt16 procID, WindowPtr behind, Boolean goAwayFlag, SInt32 refCon)
{
    if (!bounds)
        return nullptr;
    WindowState& s = State();
    bool dialog = refCon == 0;
    size_t size = dialog && s.dialogSize ? s.dialogSize : sizeof(WindowRecord);
    // Event messages carry the record in 32 bits.
    if (wStorage && reinterpret_cast<uintptr_t>(wStorage) + size > k4GB) {
        OutputDebugStringA("newcwindow: window storage above 4 GB refused\n");
        return nullptr;
    }
    void* storage = wStorage ? wStorage : TbxNewRecord(size);
    if (!storage)
        return nullptr;
    std::memset(storage, 0, size);
    if (dialog && s.dialogSize)
        *reinterpret_cast<SInt16*>(static_cast<char*>(storage) + s.editFieldOffset) = -1;
    WindowRecord* w = static_cast<WindowRecord*>(storage);

    w->port.portKind = kPortDocument;
    OpenColorPort(&w->port);
    if (!w->port.portPixMap) {
        CloseColorPort(&w->port);
        if (!wStorage)
            TbxDisposeRecord(storage);
        return nullptr;
    }
    DWORD exStyle = 0;
    DWORD style = StyleFor(procID, &exStyle);
    if (dialog)
        style = 0x80880000;
    RECT outer = OuterRect(*bounds, procID, style, exStyle);
    w->port.portRect = {0, 0, SInt16(bounds->bottom - bounds->top), SInt16(bounds->right - bounds->left)};
    w->port.procID = procID;
    GDHandle device = GetMainDevice();
    SetPortPixMap(&w->port, device && (*device)->gdPMap ? (*(*device)->gdPMap)->pixelSize : 32);
    if (visible)
        RectRgn(w->port.visRgn, &w->port.portRect);
    else
        SetEmptyRgn(w->port.visRgn);
    RectRgn(w->port.clipRgn, &w->port.portRect);
    w->updateRgn = NewRgn();
    w->strucRgn = NewRgn();
    Rect outerRect;
    RECT2Rect(&outer, &outerRect);
    RectRgn(w->strucRgn, &outerRect);
    w->windowKind = userKind;
    w->visible = visible ? 1 : 0;
    w->goAwayFlag = goAwayFlag ? 1 : 0;
    w->refCon = refCon;
    w->dataHandle = MemNewHandle(16, bm::kFlagClear);

    WindowCreation creation = {procID, 0, w, WindowIcon(refCon, 0), WindowIcon(refCon, 1)};
    char text[256] = {};
    if (title)
        lstrcpynA(text, title, sizeof text);
    // Pop-up kinds are placed on the screen, child kinds in the main window.
    if (style & WS_POPUP)
        GlobalToScreen(&outer);
    CreateWindowExA(exStyle, dialog ? "EMUDIALOG" : "GENERAL_WINDOW", text, style, outer.left, outer.top,
                    outer.right - outer.left, outer.bottom - outer.top, hMainWnd, nullptr, TbxAppInstance(),
                    &creation);
    if (!w->port.hWnd || !w->updateRgn || !w->strucRgn || !w->dataHandle) {
        if (w->port.hWnd)
            DestroyWindow(w->port.hWnd);
        FreeWindowParts(w);
        if (!wStorage)
            TbxDisposeRecord(storage);
        return nullptr;
    }
    BindPortDC(&w->port);
    RECT client;
    GetClientRect(w->port.hWnd, &client);
    if (client.right != w->port.portRect.right || client.bottom != w->port.portRect.bottom) {
        w->port.portRect.right = SInt16(client.right);
        w->port.portRect.bottom = SInt16(client.bottom);
        SizeWindow(AsPtr(w), SInt16(bounds->right - bounds->left), SInt16(bounds->bottom - bounds->top), 1);
    }

    WindowPtr front = reinterpret_cast<WindowPtr>(-1);
    if (behind == front)
        s.freshFront = true;
    if (!s.head || behind == front) {
        if (visible)
            SelectWindow(AsPtr(w));
        else
            BringToFront(AsPtr(w));
    } else {
        SendBehind(AsPtr(w), behind);
    }
    return AsPtr(w);
}

extern "C" WindowPtr TBXAPI newwindow(void* wStorage, const Rect* bounds, const char* title, Boolean visible,
                                      SInt16 procID, WindowPtr behind, Boolean goAwayFlag, SInt32 refCon)
{
    return newcwindow(wStorage, bounds, title, visible, procID, behind, goAwayFlag, refCon);
}

extern "C" WindowPtr TBXAPI NewCWindow(void* wStorage, const Rect* bounds, ConstStr255Param title, Boolean visible,
                                       SInt16 procID, WindowPtr behind, Boolean goAwayFlag, SInt32 refCon)
{
    char text[256] = {};
    if (title)
        std::memcpy(text, title + 1, title[0]);
    return newcwindow(wStorage, bounds, text, visible, procID, behind, goAwayFlag, refCon);
}

extern "C" WindowPtr TBXAPI NewWindow(void* wStorage, const Rect* bounds, ConstStr255Param title, Boolean visible,
                                      SInt16 procID, WindowPtr behind, Boolean goAwayFlag, SInt32 refCon)
{
    return NewCWindow(wStorage, bounds, title, visible, procID, behind, goAwayFlag, refCon);
}

extern "C" WindowPtr TBXAPI GetNewCWindow(SInt16 windowID, void* wStorage, WindowPtr behind)
{
    Handle h = GetResource(FourCC("WIND"), windowID);
    if (!h || !*h)
        return nullptr;
    WindowPtr result = nullptr;
    if (MemHandleSize(h) >= 21) {
        const unsigned char* d = reinterpret_cast<const unsigned char*>(*h);
        // Fields in the machine's (little-endian) byte order.
        auto word = [d](int at) { return SInt16(d[at] | (d[at + 1] << 8)); };
        Rect bounds = {word(0), word(2), word(4), word(6)};
        SInt32 refCon = SInt32(d[16] | (UInt32(d[17]) << 8) | (UInt32(d[18]) << 16) | (UInt32(d[19]) << 24));
        unsigned char title[256] = {};
        int length = std::min<int>(d[20], MemHandleSize(h) - 21);
        title[0] = UInt8(length);
        std::memcpy(title + 1, d + 21, length);
        result = NewCWindow(wStorage, &bounds, title, d[10], word(8), behind, d[12], refCon);
    }
    ReleaseResource(h);
    return result;
}

extern "C" WindowPtr TBXAPI GetNewWindow(SInt16 windowID, void* wStorage, WindowPtr behind)
{
    return GetNewCWindow(windowID, wStorage, behind);
}

extern "C" void TBXAPI MCloseWindow(WindowPtr window)
{
    State().freshFront = false;
    WindowRecord* w = Live(window);
    if (!w)
        return;
    HideWindow(window);
    DestroyWindow(w->port.hWnd);
}

extern "C" void TBXAPI DisposeWindow(WindowPtr window)
{
    if (!window)
        return;
    MCloseWindow(window);
    // Storage the caller supplied stays the caller's.
    TbxDisposeRecord(window);
}

extern "C" SInt16 TBXAPI GetWVariant(WindowPtr window)
{
    return window ? SInt16(window->procID & 0xF) : 0;
}

extern "C" void TBXAPI setwtitle(WindowPtr window, const char* title)
{
    if (WindowRecord* w = Live(window))
        SetWindowTextA(w->port.hWnd, title ? title : "");
}

extern "C" void TBXAPI SetWTitle(WindowPtr window, ConstStr255Param title)
{
    char text[256] = {};
    if (title)
        std::memcpy(text, title + 1, title[0]);
    setwtitle(window, text);
}

extern "C" void TBXAPI getwtitle(WindowPtr window, char* title)
{
    if (!title)
        return;
    title[0] = 0;
    if (WindowRecord* w = Live(window))
        GetWindowTextA(w->port.hWnd, title, 255);
}

extern "C" void TBXAPI GetWTitle(WindowPtr window, StringPtr title)
{
    if (!title)
        return;
    char text[256] = {};
    getwtitle(window, text);
    size_t n = std::strlen(text);
    title[0] = UInt8(n);
    std::memcpy(title + 1, text, n);
}

extern "C" void TBXAPI SetWRefCon(WindowPtr window, SInt32 value)
{
    if (window)
        Peek(window)->refCon = value;
}

extern "C" SInt32 TBXAPI GetWRefCon(WindowPtr window)
{
    return window ? Peek(window)->refCon : 0;
}

extern "C" void TBXAPI SetWindowPic(WindowPtr window, PicHandle pic)
{
    if (window)
        Peek(window)->windowPic = pic;
}

extern "C" PicHandle TBXAPI GetWindowPic(WindowPtr window)
{
    return window ? Peek(window)->windowPic : nullptr;
}

extern "C" WindowPtr TBXAPI GetWindowPtr(HWND window)
{
    if (!window || !IsWindow(window))
        return nullptr;
    WindowTag* tag = reinterpret_cast<WindowTag*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!tag || IsBadReadPtr(tag, sizeof *tag) || tag->tag != kWindowTag)
        return nullptr;
    return AsPtr(tag->window);
}

extern "C" SInt16 TBXAPI GetWindowProcID(HWND window)
{
    if (!window || !IsWindow(window))
        return -1;
    WindowTag* tag = reinterpret_cast<WindowTag*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!tag || IsBadReadPtr(tag, sizeof *tag) || tag->tag != kWindowTag)
        return -1;
    return tag->procID;
}

bool TbxAttachWindowTag(HWND window, const CREATESTRUCTA* create)
{
    const WindowCreation* c = create ? static_cast<const WindowCreation*>(create->lpCreateParams) : nullptr;
    if (!c || !c->window)
        return false;
    WindowTag* tag = new WindowTag{kWindowTag, c->procID, 0, c->window, c->largeIcon, c->smallIcon};
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(tag));
    c->window->port.hWnd = window;
    if (c->largeIcon)
        SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(c->largeIcon));
    if (c->smallIcon)
        SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(c->smallIcon));
    return true;
}

void TbxReleaseWindow(HWND window)
{
    WindowTag* tag = reinterpret_cast<WindowTag*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!tag || tag->tag != kWindowTag)
        return;
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    WindowRecord* w = tag->window;
    delete tag;
    if (!w || w->port.hWnd != window)
        return;
    Unlink(w);
    HDC dc = w->port.hDC;
    FreeWindowParts(w);
    if (dc)
        ReleaseDC(window, dc);
    w->port.hWnd = nullptr;
    MemDisposeHandle(&w->titleHandle);
    // The window picture stays the application's: it may still draw or
    // dispose of it.
    w->windowPic = nullptr;
}
