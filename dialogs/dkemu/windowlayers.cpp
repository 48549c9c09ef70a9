#include <cstring>

#include "include/events.h"
#include "include/quickdraw.h"

#include "client.h"
#include "dkemu.h"
#include "placement.h"
#include "slots.h"

// The window manager table: every window made through it belongs to a
// layer (modal, floating, document), and the slots keep TBX's window list
// ordered by layer and the right windows active.

namespace dkemu {

namespace {

struct WindowLayerEntry {
    WindowPtr window;
    SInt16 layer;
};

constexpr int kGrowth = 100;

struct Layers {
    Handle block = nullptr;
    int capacity = 0;
    int used = 0;
} g_layers;

WindowLayerEntry* Entries()
{
    return g_layers.block && *g_layers.block ? reinterpret_cast<WindowLayerEntry*>(*g_layers.block) : nullptr;
}

int FindWindowEntry(WindowPtr window)
{
    WindowLayerEntry* e = Entries();
    for (int i = 0; window && e && i < g_layers.used; ++i)
        if (e[i].window == window)
            return i;
    return -1;
}

int AllocWindowEntry()
{
    WindowLayerEntry* e = Entries();
    for (int i = 0; e && i < g_layers.used; ++i)
        if (!e[i].window)
            return i;
    if (!g_layers.block) {
        g_layers.block = MemNewHandle(int32_t(kGrowth * sizeof(WindowLayerEntry)), 2);
        if (!g_layers.block)
            return -1;
        g_layers.capacity = kGrowth;
    }
    if (g_layers.used == g_layers.capacity) {
        int grown = g_layers.capacity + kGrowth;
        MemSetHandleSize(g_layers.block, int32_t(grown * sizeof(WindowLayerEntry)));
        if (MemError())
            return -1;
        std::memset(Entries() + g_layers.capacity, 0, kGrowth * sizeof(WindowLayerEntry));
        g_layers.capacity = grown;
    }
    return g_layers.used++;
}

bool Registered(WindowPtr window) { return FindWindowEntry(window) >= 0; }
SInt16 LayerOf(WindowPtr window)
{
    int i = FindWindowEntry(window);
    return i >= 0 ? Entries()[i].layer : 0;
}
WindowPtr NextOf(WindowPtr window)
{
    return window ? reinterpret_cast<WindowPtr>(reinterpret_cast<WindowPeek>(window)->nextWindow) : nullptr;
}
WindowPtr Head() { return reinterpret_cast<WindowPtr>(LMGetWindowList()); }
bool Visible(WindowPtr w) { return w && reinterpret_cast<WindowPeek>(w)->visible; }
bool Hilited(WindowPtr w) { return w && reinterpret_cast<WindowPeek>(w)->hilited; }
void HiliteIfWindow(WindowPtr w, bool on)
{
    if (w)
        HiliteWindow(w, on);
}

WindowPtr Previous(WindowPtr window)
{
    WindowPtr prev = nullptr;
    for (WindowPtr w = Head(); w && w != window; w = NextOf(w))
        prev = w;
    return prev;
}

// Puts a window directly behind the last floating window, or in front.
void BehindFloating(WindowPtr window)
{
    WindowPtr last = WMLastFloatingWindow();
    if (last && last != window)
        SendBehind(window, last);
    else if (!last)
        BringToFront(window);
}

void RaiseLayers()
{
    WindowPtr placed = nullptr;
    for (SInt16 layer : {dk::kModalLayer, dk::kFloatingLayer}) {
        // Collect first: moving windows changes the list being walked.
        WindowPtr list[256];
        int n = 0;
        for (WindowPtr w = Head(); w && n < 256; w = NextOf(w))
            if (Registered(w) && LayerOf(w) == layer)
                list[n++] = w;
        for (int i = 0; i < n; ++i) {
            WindowPtr w = list[i];
            if (!placed) {
                if (Head() != w)
                    BringToFront(w);
            } else if (NextOf(placed) != w) {
                SendBehind(w, placed);
            }
            placed = w;
        }
    }
}

WindowPtr NewInLayer(const Rect* bounds, const char* title, UInt8 visible, SInt16 procID, UInt8 goAway,
                     SInt32 refCon, SInt16 layer)
{
    int at = AllocWindowEntry();
    if (at < 0)
        return nullptr;
    unsigned char counted[256] = {};
    size_t n = title ? strnlen(title, 255) : 0;
    counted[0] = UInt8(n);
    std::memcpy(counted + 1, title, n);
    WindowPtr window = NewCWindow(nullptr, bounds, counted, 0, procID, nullptr, goAway, refCon);
    if (!window)
        return nullptr;
    Entries()[at] = {window, layer};
    if (visible)
        ShowHide(window, 1);
    return window;
}

void DisposeAs(WindowPtr window, bool dialog)
{
    if (!window)
        return;
    WindowPtr previous = nullptr;
    for (WindowPtr w = FrontWindow(); w; w = NextOf(w))
        if (Registered(w)) {
            previous = LayerOf(w) == dk::kModalLayer ? w : WMFrontDocumentWindow();
            break;
        }
    int at = FindWindowEntry(window);
    if (at < 0)
        return;
    SInt16 layer = Entries()[at].layer;
    if (layer == dk::kDocumentLayer && window == WMFrontDocumentWindow())
        ActivateWindow(window, false);
    ShowHide(window, 0);
    DialogHandle owner = DialogEntryOfWindow(window);
    if (owner)
        EndDialogCleanup(owner);
    if (dialog)
        DisposeDialog(window);
    else
        DisposeWindow(window);
    Entries()[at] = {nullptr, 0};
    if (owner) {
        while (DialogHandle page = NextTabPage(owner))
            UnlinkDialogEntry(page);
        UnlinkDialogEntry(owner);
    }
    if (layer == dk::kDocumentLayer) {
        WindowPtr front = WMFrontDocumentWindow();
        if (front && front != previous)
            ActivateWindow(front, true);
    } else if (layer == dk::kModalLayer) {
        WMActivateWindows();
    }
}

}  // namespace

void ClearWindowLayers()
{
    g_layers = Layers{};
}

void FreeWindowLayers()
{
    MemDisposeHandle(&g_layers.block);
    g_layers = Layers{};
}

SInt16 WindowLayer(WindowPtr window)
{
    return LayerOf(window);
}

void ActivateWindow(WindowPtr window, bool on)
{
    if (!window)
        return;
    HiliteWindow(window, on);
    HWND hwnd = window->hWnd;
    if (on && hwnd) {
        HWND focus = GetFocus();
        if (focus != hwnd && !IsChild(hwnd, focus))
            SetFocus(hwnd);
    }
    DialogHandle h = DialogEntryOfWindow(window);
    DialogEntry* d = Entry(h);
    if (!d || (d->kind != dk::DKKindModeless && d->kind != dk::DKKindPalette))
        return;
    if (d->kind == dk::DKKindModeless) {
        if (!on) {
            d->savedFocus = GetFocusedControl(window);
            ClearDialogFocus(window);
        } else if (d->savedFocus && IsControlActive(d->savedFocus)) {
            SInt16 item = 0;
            DialogHandle owner = FindItemOfControl(d->savedFocus, &item);
            ItemEntry* e = owner ? Entry(owner)->Item(item) : nullptr;
            FocusControl(Entry(h)->savedFocus, e && e->type == dk::DKItemEditText ? 5 : -1);
        }
    }
    SendDialogMessage(h, dk::DK_ACTIVATE, 0, on ? 1 : 0);
}

WindowPtr TBXAPI_SLOT WMNewWindow(const Rect* bounds, const char* title, UInt8 visible, SInt16 procID, UInt8 goAway,
                                  SInt32 refCon)
{
    return NewInLayer(bounds, title, visible, procID, goAway, refCon, dk::LayerFromProcID(procID));
}

WindowPtr TBXAPI_SLOT WMNewWindowInLayer(const Rect* bounds, const char* title, UInt8 visible, SInt16 procID,
                                         UInt8 goAway, SInt32 refCon, SInt16 layer)
{
    return NewInLayer(bounds, title, visible, procID, goAway, refCon, layer);
}

WindowPtr TBXAPI_SLOT WMNewDialog(SInt16 id)
{
    int at = AllocWindowEntry();
    if (at < 0)
        return nullptr;
    Handle dlog = GetResource(FourCC("DLOG"), id);
    if (!dlog || !*dlog || MemHandleSize(dlog) < 10)
        return nullptr;
    SInt16 procID;
    std::memcpy(&procID, *dlog + 8, 2);
    WindowPtr dialog = GetNewDialog(id, nullptr, nullptr);
    if (!dialog)
        return nullptr;
    Entries()[at] = {dialog, dk::LayerFromProcID(procID)};
    return dialog;
}

void TBXAPI_SLOT WMDisposeWindow(WindowPtr window)
{
    DisposeAs(window, false);
}

void TBXAPI_SLOT WMDisposeDialog(WindowPtr window)
{
    DisposeAs(window, true);
}

WindowPtr TBXAPI_SLOT WMLastFloatingWindow()
{
    WindowPtr last = nullptr;
    for (WindowPtr w = Head(); w && Registered(w) && LayerOf(w) != dk::kDocumentLayer; w = NextOf(w))
        last = w;
    return last;
}

WindowPtr TBXAPI_SLOT WMFrontDocumentWindow()
{
    WindowPtr last = WMLastFloatingWindow();
    if (!last)
        return FrontWindow();
    for (WindowPtr w = NextOf(last); w; w = NextOf(w))
        if (Visible(w))
            return w;
    return nullptr;
}

SInt16 TBXAPI_SLOT WMGetWindowLayer(WindowPtr window)
{
    return LayerOf(window);
}

void TBXAPI_SLOT WMShowWindow(WindowPtr window)
{
    if (!window)
        return;
    ShowHide(window, 1);
    if (window == WMFrontDocumentWindow())
        ActivateWindow(window, true);
}

void TBXAPI_SLOT WMHideWindow(WindowPtr window)
{
    if (!window)
        return;
    if (window != WMFrontDocumentWindow()) {
        ShowHide(window, 0);
        return;
    }
    ShowHide(window, 0);
    ActivateWindow(window, false);
    if (WindowPtr front = WMFrontDocumentWindow()) {
        BehindFloating(front);
        ActivateWindow(front, true);
    }
}

void TBXAPI_SLOT WMSelectWindow(WindowPtr window)
{
    if (!Registered(window))
        return;
    switch (LayerOf(window)) {
    case dk::kModalLayer:
        WMDeactivateWindows();
        BringToFront(window);
        ActivateWindow(window, true);
        break;
    case dk::kFloatingLayer:
        if (Head() == window && Hilited(window))
            return;
        BringToFront(window);
        ActivateWindow(window, true);
        break;
    default: {
        WindowPtr front = WMFrontDocumentWindow();
        if (front == window && Hilited(window))
            return;
        if (front && front != window)
            ActivateWindow(front, false);
        BehindFloating(window);
        ActivateWindow(window, true);
    }
    }
}

void TBXAPI_SLOT WMSendBehind(WindowPtr window, WindowPtr behind)
{
    if (!window || behind == reinterpret_cast<WindowPtr>(intptr_t(-1)) || (behind && NextOf(behind) == window))
        return;
    if (!Registered(window) || LayerOf(window) == dk::kModalLayer)
        return;
    if (!behind) {
        for (WindowPtr w = Head(); w; w = NextOf(w))
            behind = w;
        if (!behind) {
            SendBehind(window, nullptr);
            return;
        }
    }
    WindowPtr follower = NextOf(behind) == window ? NextOf(window) : NextOf(behind);
    if (!Registered(behind) || LayerOf(behind) == dk::kModalLayer ||
        (follower && (!Registered(follower) || LayerOf(follower) == dk::kModalLayer)))
        return;
    SInt16 layer = LayerOf(window);
    if (layer == dk::kFloatingLayer && LayerOf(behind) == dk::kDocumentLayer)
        return;
    if (layer == dk::kDocumentLayer && follower && LayerOf(follower) == dk::kFloatingLayer)
        return;
    WindowPtr preceding = Previous(window);
    WindowPtr precedingOrHead = preceding ? preceding : window;
    if (!Registered(precedingOrHead))
        return;
    if (LayerOf(behind) == dk::kFloatingLayer && layer == dk::kDocumentLayer) {
        if (follower && follower != window)
            ActivateWindow(follower, false);
        if (window != behind)
            SendBehind(window, behind);
        ActivateWindow(window, true);
    } else if (preceding && LayerOf(preceding) == dk::kFloatingLayer && layer == dk::kDocumentLayer) {
        ActivateWindow(window, false);
        SendBehind(window, behind);
        if (WindowPtr now = NextOf(preceding))
            ActivateWindow(now, true);
    } else {
        SendBehind(window, behind);
    }
}

void TBXAPI_SLOT WMHiliteWindows(UInt8 on)
{
    WindowPtr front = FrontWindow();
    bool modalInFront = front && Registered(front) && LayerOf(front) == dk::kModalLayer;
    bool hilite = on && !modalInFront;
    for (WindowPtr w = Head(); w && Registered(w); w = NextOf(w))
        if (LayerOf(w) == dk::kFloatingLayer)
            HiliteWindow(w, hilite);
    HiliteIfWindow(WMFrontDocumentWindow(), hilite);
}

UInt8 TBXAPI_SLOT WMDragWindow(WindowPtr window, Point start)
{
    if (!window || !StillDown())
        return 0;
    GrafPtr saved;
    GetPort(&saved);
    GrafPtr wmPort;
    GetWMgrPort(&wmPort);
    MSetPort(wmPort);
    RgnHandle clip = NewRgn();
    GetClip(clip);
    SetClip(GetGrayRgn());
    RgnHandle outline = NewRgn();
    GetWindowRegion(window, kWindowStructureRgn, outline);
    const Rect limit = {-32768, -32768, 32767, 32767};
    SInt32 moved = DragGrayRgn(outline, start, &limit, &limit, 0, nullptr);
    DisposeRgn(outline);
    SetClip(clip);
    DisposeRgn(clip);
    MSetPort(saved);
    if (moved == SInt32(0x80008000) || moved == 0)
        return 0;
    GrafPtr keep;
    GetPort(&keep);
    MSetPort(window);
    Point corner = {window->portRect.top, window->portRect.left};
    LocalToGlobal(&corner);
    MSetPort(keep);
    MMoveWindow(window, SInt16(corner.h + SInt16(moved & 0xFFFF)), SInt16(corner.v + SInt16(moved >> 16)), 0);
    return 1;
}

UInt8 TBXAPI_SLOT WMGrowWindow(WindowPtr window, SInt16 minWidth, Point start, SInt16 maxWidth, SInt16 minHeight,
                               SInt16 maxHeight)
{
    if (!window)
        return 0;
    Rect size = {minHeight, minWidth, SInt16(maxHeight == 32767 ? 32767 : maxHeight + 1),
                 SInt16(maxWidth == 32767 ? 32767 : maxWidth + 1)};
    SInt32 grown = GrowWindow(window, start, &size);
    SInt16 w = SInt16(grown & 0xFFFF), h = SInt16(grown >> 16);
    const Rect& port = window->portRect;
    if (grown == 0 || (w == port.right - port.left && h == port.bottom - port.top))
        return 0;
    SizeWindow(window, w, h, DialogEntryOfWindow(window) ? 0 : 1);
    return 1;
}

void TBXAPI_SLOT WMDeactivateWindows()
{
    WindowPtr head = Head();
    if (head && Registered(head) && Visible(head) && LayerOf(head) == dk::kModalLayer) {
        ActivateWindow(head, false);
        return;
    }
    for (WindowPtr w = head; w && Registered(w); w = NextOf(w))
        if (LayerOf(w) == dk::kFloatingLayer)
            HiliteWindow(w, 0);
    if (WindowPtr front = WMFrontDocumentWindow())
        ActivateWindow(front, false);
}

void TBXAPI_SLOT WMActivateWindows()
{
    RaiseLayers();
    WindowPtr head = Head();
    if (head && Registered(head) && LayerOf(head) == dk::kModalLayer) {
        ActivateWindow(head, true);
        return;
    }
    bool first = true;
    for (WindowPtr w = head; w && Registered(w); w = NextOf(w)) {
        if (LayerOf(w) != dk::kFloatingLayer)
            continue;
        if (first)
            ActivateWindow(w, true);
        else
            HiliteWindow(w, 1);
        first = false;
    }
    if (WindowPtr front = WMFrontDocumentWindow())
        ActivateWindow(front, true);
}

WindowPtr TBXAPI_SLOT WMFrontWindow()
{
    return FrontWindow();
}

}  // namespace dkemu
