#include <cstring>
#include <string>
#include <vector>

#include "client.h"
#include "events/events_internal.h"
#include "include/dialogs.h"
#include "include/menus.h"
#include "include/windowmgr.h"
#include "itemlist.h"

// The Appearance additions to the Control and Dialog Managers, over the
// control-window protocol: features, tagged data, embedding, keyboard
// focus, best size, and moving, sizing and fitting dialog items.

namespace {

constexpr SInt16 kDialogKind = 2;
constexpr SInt16 kControlItem = 7;
constexpr SInt16 kItemDisabledBit = 128;
constexpr SInt16 kEditTextPart = 5;

HWND WindowOf(WindowPtr window) { return window ? window->hWnd : nullptr; }
HWND WindowOf(ControlHandle control) { return control && *control ? (**control).contrlHwnd : nullptr; }

bool HasClass(HWND window, const char* name)
{
    char cls[64] = "";
    return window && GetClassNameA(window, cls, sizeof cls) && lstrcmpiA(cls, name) == 0;
}

OSErr CheckSupport(ControlHandle control, UInt32 bits, OSErr error)
{
    if (!control || !bits)
        return paramErr;
    UInt32 features = 0;
    if (OSErr err = GetControlFeatures(control, &features))
        return err;
    return (features & bits) == bits ? OSErr(noErr) : error;
}

// The dialog record of a window that is a dialog, with its item list.
struct DialogItems {
    DialogRecord* dialog = nullptr;
    HWND window = nullptr;
    tbxdlg::DialogItemList* list = nullptr;
    int count = 0;
};

bool ReadDialog(WindowPtr window, DialogItems& d)
{
    HWND w = WindowOf(window);
    if (!w || reinterpret_cast<WindowRecord*>(window)->windowKind != kDialogKind)
        return false;
    DialogRecord* dialog = reinterpret_cast<DialogRecord*>(window);
    if (!dialog->items || !*dialog->items)
        return false;
    d.dialog = dialog;
    d.window = w;
    d.list = reinterpret_cast<tbxdlg::DialogItemList*>(*dialog->items);
    d.count = tbxdlg::ItemCount(d.list, size_t(MemHandleSize(dialog->items)));
    return true;
}

bool IsControlItem(const tbxdlg::DialogItemEntry& e) { return (e.type & ~kItemDisabledBit) == kControlItem; }

// Keeps a handle locked for a walk and puts its state back afterwards.
class LockedFor {
public:
    explicit LockedFor(Handle h) : h_(h), state_(MemHandleOp(h, 0)) { MemHandleOp(h, 1); }
    ~LockedFor() { MemHandleOp(h_, 6, state_); }
    LockedFor(const LockedFor&) = delete;
    LockedFor& operator=(const LockedFor&) = delete;

private:
    Handle h_;
    int32_t state_;
};

bool InControlList(WindowPtr window, ControlHandle control)
{
    for (ControlHandle c = reinterpret_cast<WindowRecord*>(window)->controlList; c && *c; c = (**c).nextControl)
        if (c == control)
            return true;
    return false;
}

RECT ClientRectOf(HWND dialog, RECT screen)
{
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&screen), 2);
    return screen;
}

// Repaints after an item moved or changed size: the item at once, then the
// dialog, and neither place is left for a Toolbox update.
void RepaintItem(const DialogItems& d, HWND item, const RECT& oldScreen)
{
    RECT now = {};
    if (item)
        GetWindowRect(item, &now);
    RECT oldRect = ClientRectOf(d.window, oldScreen), newRect = ClientRectOf(d.window, now);
    if (item)
        UpdateWindow(item);
    ValidateUpdateRect(d.dialog, &newRect, 1);
    UpdateWindow(d.window);
    ValidateUpdateRect(d.dialog, &oldRect, 1);
}

enum class Change { Move, Size };

OSErr ChangeItem(WindowPtr dialog, SInt16 item, SInt16 a, SInt16 b, Change change)
{
    DialogItems d;
    if (!ReadDialog(dialog, d) || item < 1 || item > d.count)
        return paramErr;
    tbxdlg::DialogItemEntry& e = d.list->items[item - 1];
    Rect& box = e.box;
    if (change == Change::Move) {
        if (box.left == a && box.top == b)
            return noErr;
        box = {b, a, SInt16(b + box.bottom - box.top), SInt16(a + box.right - box.left)};
    } else {
        if (box.right - box.left == a && box.bottom - box.top == b)
            return noErr;
        box.right = SInt16(box.left + a);
        box.bottom = SInt16(box.top + b);
    }
    RECT old = {};
    HWND window;
    if (IsControlItem(e)) {
        ControlHandle control = static_cast<ControlHandle>(e.handle);
        if (!control)
            return errItemNotControl;
        window = WindowOf(control);
        if (window)
            GetWindowRect(window, &old);
        if (change == Change::Move) {
            MoveControl(control, a, b);
            if ((**control).contrlFlags & kCtlFlagHidden)
                return noErr;  // its rectangles follow; nothing shows
        } else {
            SizeControl(control, a, b);
        }
    } else {
        window = GetDlgItem(d.window, item);
        if (window) {
            GetWindowRect(window, &old);
            if (change == Change::Move)
                SetWindowPos(window, nullptr, a, b, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            else
                SetWindowPos(window, nullptr, 0, 0, a, b, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    RepaintItem(d, window, old);
    return noErr;
}

}  // namespace

extern "C" {

OSErr TBXAPI GetControlFeatures(ControlHandle control, UInt32* features)
{
    if (!control || !features)
        return paramErr;
    HWND window = WindowOf(control);
    if (!window || SendMessageA(window, kCtlMsgIdentify, 0, 0) != kCtlOkAnswer)
        return errMessageNotSupported;
    *features = UInt32(SendMessageA(window, kCtlMsgFeatures, 0, 0));
    return noErr;
}

OSErr TBXAPI GetControlData(ControlHandle control, SInt16 part, OSType tag, SInt32 bufferSize, void* buffer,
                            SInt32* actualSize)
{
    if (!control)
        return paramErr;
    if (OSErr err = CheckSupport(control, kCtlFeatureData, errDataNotSupported))
        return err;
    ControlDataBlock block = {tag, SInt32(part), bufferSize, buffer};
    OSErr err = OSErr(SendMessageA(WindowOf(control), kCtlMsgGetData, 0, reinterpret_cast<LPARAM>(&block)));
    if (err == noErr && actualSize)
        *actualSize = block.size;
    return err;
}

OSErr TBXAPI GetControlDataSize(ControlHandle control, SInt16 part, OSType tag, SInt32* size)
{
    return GetControlData(control, part, tag, 0, nullptr, size);
}

OSErr TBXAPI SetControlData(ControlHandle control, SInt16 part, OSType tag, SInt32 size, const void* data)
{
    if (!control || (size && !data))
        return paramErr;
    if (OSErr err = CheckSupport(control, kCtlFeatureData, errDataNotSupported))
        return err;
    ControlDataBlock block = {tag, SInt32(part), size, const_cast<void*>(data)};
    return OSErr(SendMessageA(WindowOf(control), kCtlMsgSetData, 0, reinterpret_cast<LPARAM>(&block)));
}

OSErr TBXAPI SetControlFontStyle(ControlHandle control, const ControlFontStyleRec* style)
{
    return SetControlData(control, 0, FourCC("font"), sizeof(ControlFontStyleRec), style);
}

OSErr TBXAPI GetTabContentRect(ControlHandle control, Rect* rect)
{
    if (!control || !rect)
        return paramErr;
    SInt32 size = 0;
    if (OSErr err = GetControlData(control, 0, FourCC("rect"), sizeof(Rect), rect, &size))
        return err;
    return size == SInt32(sizeof(Rect)) ? OSErr(noErr) : OSErr(paramErr);
}

OSErr TBXAPI GetBestControlRect(ControlHandle control, Rect* rect, SInt16* baselineOffset)
{
    if (!control || !*control || !rect || !baselineOffset)
        return paramErr;
    UInt32 features = 0;
    if (GetControlFeatures(control, &features) != noErr || !(features & kCtlFeatureBestRect)) {
        *rect = (**control).contrlRect;
        *baselineOffset = 0;
        return noErr;
    }
    ControlBestRect reply = {};
    OSErr err = OSErr(SendMessageA(WindowOf(control), kCtlMsgBestRect, 0, reinterpret_cast<LPARAM>(&reply)));
    if (err == noErr) {
        *rect = {0, 0, reply.height, reply.width};
        *baselineOffset = reply.baselineOffset;
    }
    return err;
}

OSErr TBXAPI ActivateControl(ControlHandle control)
{
    if (!control)
        return paramErr;
    HiliteControl(control, 0);
    return noErr;
}

OSErr TBXAPI DeactivateControl(ControlHandle control)
{
    if (!control)
        return paramErr;
    HiliteControl(control, 255);
    return noErr;
}

Boolean TBXAPI IsControlActive(ControlHandle control) { return control && *control && (**control).contrlHilite != 255; }

Boolean TBXAPI IsControlVisible(ControlHandle control) { return control && *control && (**control).contrlVis == 255; }

OSErr TBXAPI EmbedControl(ControlHandle control, ControlHandle container)
{
    if (!control || !container)
        return paramErr;
    if (!TbxAppearanceRegistered())
        return errNoRootControl;
    if (control == container)
        return errCantEmbedIntoSelf;
    if (OSErr err = CheckSupport(container, kCtlFeatureEmbedding, errControlIsNotEmbedder))
        return err;
    (**control).contrlSuper = container;
    return noErr;
}

OSErr TBXAPI GetSuperControl(ControlHandle control, ControlHandle* container)
{
    if (!control || !container)
        return paramErr;
    if (!TbxAppearanceRegistered())
        return errNoRootControl;
    *container = (**control).contrlSuper;
    UInt32 features = 0;
    if (!*container || GetControlFeatures(*container, &features) != noErr || (features & kCtlFeatureEmbedding))
        return noErr;
    return errControlIsNotEmbedder;
}

OSErr TBXAPI CountSubControls(ControlHandle control, UInt16* count)
{
    if (!control || !*control || !count)
        return paramErr;
    if (OSErr err = CheckSupport(control, kCtlFeatureEmbedding, errControlIsNotEmbedder))
        return err;
    *count = 0;
    auto* owner = static_cast<WindowRecord*>((**control).contrlOwner);
    for (ControlHandle c = owner ? owner->controlList : nullptr; c && *c; c = (**c).nextControl)
        if ((**c).contrlSuper == control)
            ++*count;
    return noErr;
}

OSErr TBXAPI GetIndexedSubControl(ControlHandle control, UInt16 index, ControlHandle* sub)
{
    if (!control || !sub || index < 1)
        return paramErr;
    UInt16 count = 0;
    if (OSErr err = CountSubControls(control, &count))
        return err;
    if (index > count)
        return paramErr;
    // The list holds the newest control first; sub-controls count from the oldest.
    int wanted = count - index + 1, seen = 0;
    auto* owner = static_cast<WindowRecord*>((**control).contrlOwner);
    for (ControlHandle c = owner->controlList; c && *c; c = (**c).nextControl)
        if ((**c).contrlSuper == control && ++seen == wanted) {
            *sub = c;
            return noErr;
        }
    return paramErr;
}

ControlHandle TBXAPI FindControlUnderMouse(Point where, WindowPtr window, SInt16* part)
{
    HWND w = WindowOf(window);
    if (!w || !part)
        return nullptr;
    *part = 0;
    POINT screen = {where.h, where.v};
    ClientToScreen(w, &screen);
    DialogItems d;
    if (!ReadDialog(window, d) || !d.dialog->embedding)
        return nullptr;
    LockedFor lock(d.dialog->items);
    ControlHandle held = tbxev::State().hangState == 1 ? reinterpret_cast<ControlHandle>(tbxev::State().hangControl)
                                                       : nullptr;
    ControlHandle found = nullptr, behind = nullptr;
    for (int i = 0; i < d.count && !found; ++i) {
        const tbxdlg::DialogItemEntry& e = d.list->items[i];
        ControlHandle control = IsControlItem(e) ? static_cast<ControlHandle>(e.handle) : nullptr;
        HWND cw = WindowOf(control);
        RECT r;
        if (!cw || !IsWindowVisible(cw) || !GetWindowRect(cw, &r) || !PtInRect(&r, screen))
            continue;
        if (held) {
            if (control == held)
                found = control;
        } else if (HasClass(cw, "AMCDEF16TAB")) {
            continue;  // tab panes lie under their contents
        } else if (!(GetWindowLongA(cw, GWL_EXSTYLE) & WS_EX_TRANSPARENT) && !HasClass(cw, "AMCDEF19") &&
                   !HasClass(cw, "AMCDEF20")) {
            found = control;
        } else {
            behind = control;  // transparent controls, pictures, icons: the last one
        }
    }
    if (!found)
        found = behind;
    if (found)
        *part = (**found).contrlPart;
    return found;
}

SInt16 TBXAPI HandleControlClick(ControlHandle control, Point where, SInt16, ControlActionProcPtr action)
{
    return TrackControl(control, where, action);
}

void TBXAPI IdleControls(WindowPtr) {}

OSErr TBXAPI ClearKeyboardFocus(WindowPtr window)
{
    HWND w = WindowOf(window);
    if (!w)
        return paramErr;
    HWND target = nullptr;
    if (reinterpret_cast<WindowRecord*>(window)->windowKind == kDialogKind) {
        LRESULT def = SendMessageA(w, DM_GETDEFID, 0, 0);
        SInt16 aDefItem = reinterpret_cast<DialogRecord*>(window)->aDefItem;
        if (HIWORD(def) == DC_HASDEFID)
            target = GetDlgItem(w, LOWORD(def));
        else if (aDefItem >= 1)
            target = GetDlgItem(w, aDefItem);
    }
    SetFocus(target);
    return noErr;
}

OSErr TBXAPI GetKeyboardFocus(WindowPtr window, ControlHandle* control)
{
    HWND w = WindowOf(window);
    if (!w || !control)
        return paramErr;
    *control = nullptr;
    HWND focus = GetFocus();
    if (!focus || !IsChild(w, focus))
        return noErr;
    ControlHandle c = GetControlHandle(focus);
    if (!c)
        c = GetControlHandle(GetParent(focus));
    if (c && InControlList(window, c))
        *control = c;
    return noErr;
}

OSErr TBXAPI SetKeyboardFocus(WindowPtr window, ControlHandle control, SInt16 part)
{
    HWND cw = WindowOf(control);
    if (!WindowOf(window) || !cw)
        return paramErr;
    if (!InControlList(window, control))
        return errUnknownControl;
    SetFocus(cw);
    if (part == kEditTextPart && HasClass(cw, "AMCDEF17"))
        SendMessageA(cw, EM_SETSEL, 0, -1);
    return noErr;
}

OSErr TBXAPI GetDialogItemAsControl(WindowPtr dialog, SInt16 item, ControlHandle* control)
{
    DialogItems d;
    if (!ReadDialog(dialog, d) || !control)
        return paramErr;
    *control = nullptr;
    if (item < 1 || item > d.count)
        return paramErr;
    const tbxdlg::DialogItemEntry& e = d.list->items[item - 1];
    if (!IsControlItem(e))
        return errItemNotControl;
    *control = static_cast<ControlHandle>(e.handle);
    return noErr;
}

OSErr TBXAPI MoveDialogItem(WindowPtr dialog, SInt16 item, SInt16 h, SInt16 v)
{
    return ChangeItem(dialog, item, h, v, Change::Move);
}

OSErr TBXAPI SizeDialogItem(WindowPtr dialog, SInt16 item, SInt16 width, SInt16 height)
{
    return ChangeItem(dialog, item, width, height, Change::Size);
}

OSErr TBXAPI AutoSizeDialog(WindowPtr dialog)
{
    DialogItems d;
    if (!ReadDialog(dialog, d))
        return paramErr;
    LockedFor lock(d.dialog->items);
    for (int i = 1; i <= d.count; ++i) {
        HWND item = GetDlgItem(d.window, i);
        if (!HasClass(item, "AMCDEF18"))
            continue;
        RECT client;
        GetClientRect(item, &client);
        RECT needed = client;
        char text[1024] = "";
        int length = GetWindowTextA(item, text, sizeof text);
        HDC dc = length > 0 ? GetDC(nullptr) : nullptr;
        if (dc) {
            HFONT font = reinterpret_cast<HFONT>(SendMessageA(item, WM_GETFONT, 0, 0));
            HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
            DrawTextA(dc, text, length, &needed, DT_CALCRECT | DT_WORDBREAK);
            if (old)
                SelectObject(dc, old);
            ReleaseDC(nullptr, dc);
        }
        int delta = (needed.bottom - needed.top) - (client.bottom - client.top);
        if (delta == 0)
            continue;
        SInt16 bottom = d.list->items[i - 1].box.bottom;
        for (int j = 1; j <= d.count; ++j) {
            const Rect& box = d.list->items[j - 1].box;
            if (j != i && box.top >= bottom)
                MoveDialogItem(dialog, SInt16(j), box.left, SInt16(box.top + delta));
        }
        SizeDialogItem(dialog, SInt16(i), SInt16(needed.right - needed.left), SInt16(needed.bottom - needed.top));
        const Rect& port = dialog->portRect;
        SizeWindow(dialog, SInt16(port.right - port.left), SInt16(port.bottom - port.top + delta), true);
    }
    return noErr;
}

}  // extern "C"
