#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client.h"
#include "controls/ctlinternal.h"
#include "events/events_internal.h"
#include "include/dialogs.h"
#include "include/emulation.h"
#include "include/events.h"
#include "include/quickdraw.h"
#include "include/resources.h"
#include "include/windowmgr.h"
#include "quickdraw/qdinternal.h"

// The Toolbox Control Manager calls over the control windows.

using namespace ctl;

namespace {

HWND WindowOf(ControlHandle control)
{
    return control && *control ? (*control)->contrlHwnd : nullptr;
}

bool Embeds(ControlHandle control)
{
    return (TbxControlFeatures(control) & kCtlFeatureEmbedding) != 0;
}

std::vector<ControlHandle> SubControls(ControlHandle control)
{
    std::vector<ControlHandle> subs;
    for (ControlHandle c : OwnerControls((*control)->contrlOwner))
        if ((*c)->contrlSuper == control && c != control)
            subs.push_back(c);
    return subs;
}

bool SuperChainVisible(ControlHandle control)
{
    int depth = 0;
    for (ControlHandle s = (*control)->contrlSuper; s && *s && depth < 256; s = (*s)->contrlSuper, ++depth)
        if (!(*s)->contrlVis)
            return false;
    return true;
}

// Redraws a control window at once over `region` (control coordinates,
// null for all), with WS_EX_TRANSPARENT off during the redraw.
void RedrawNow(HWND window, HRGN region)
{
    LONG ex = GetWindowLongA(window, GWL_EXSTYLE);
    if (ex & WS_EX_TRANSPARENT)
        SetWindowLongA(window, GWL_EXSTYLE, ex & ~WS_EX_TRANSPARENT);
    RedrawWindow(window, nullptr, region, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    if (ex & WS_EX_TRANSPARENT)
        SetWindowLongA(window, GWL_EXSTYLE, ex);
}

void HideOne(ControlHandle control, bool repaintOwner)
{
    ControlPtr c = *control;
    HWND window = c->contrlHwnd;
    if (c->contrlVis == 255) {
        c->contrlVis = 0;
        ShowWindow(window, SW_HIDE);
        HWND owner = OwnerWindow(c->contrlOwner);
        if (repaintOwner && owner && IsWindowVisible(owner)) {
            RECT mine = RectInParent(window), client = {}, under = {};
            GetClientRect(owner, &client);
            if (IntersectRect(&under, &mine, &client))
                RedrawWindow(owner, &under, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    }
    if (Embeds(control))
        for (ControlHandle sub : SubControls(control))
            HideOne(sub, repaintOwner);
    LONG style = GetWindowLongA(window, GWL_STYLE);
    if (style & WS_TABSTOP) {
        SetWindowLongA(window, GWL_STYLE, style & ~WS_TABSTOP);
        (*control)->contrlFlags |= kCtlFlagTabStopTaken;
    }
}

void ShowOne(ControlHandle control)
{
    if ((*control)->contrlFlags & kCtlFlagHidden)
        return;
    if (SuperChainVisible(control)) {
        HWND window = (*control)->contrlHwnd;
        if ((*control)->contrlFlags & kCtlFlagTabStopTaken) {
            SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | WS_TABSTOP);
            (*control)->contrlFlags &= ~kCtlFlagTabStopTaken;
        }
        if (!IsWindowVisible(window) || !(GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE)) {
            ShowWindow(window, SW_SHOWNA);
            (*control)->contrlVis = 255;
            HWND owner = OwnerWindow((*control)->contrlOwner);
            if (owner && IsWindowVisible(owner)) {
                RECT mine = RectInParent(window), client = {}, over = {};
                GetClientRect(owner, &client);
                if (IntersectRect(&over, &mine, &client))
                    ValidateUpdateRect((*control)->contrlOwner, &over, 1);
                RedrawNow(window, nullptr);
            }
        }
    }
    if (Embeds(control))
        for (ControlHandle sub : SubControls(control))
            ShowOne(sub);
}

// The window style that a template gives the Appearance kinds whose
// look or record depends on it; the others keep `style`.
DWORD AppearanceStyle(SInt16 procID, const Rect& bounds, DWORD style)
{
    const DWORD plain = style & ~WS_TABSTOP;
    switch (procID >> 4) {
    case 9:  // separator line, along its longer side
        return plain | (bounds.right - bounds.left < bounds.bottom - bounds.top ? SS_ETCHEDVERT : SS_ETCHEDHORZ);
    case 10:
        return plain | BS_GROUPBOX;
    case 15:
        return (procID & 0xF) < 2 ? style | DTS_TIMEFORMAT : style;
    case 17:
        if (procID == 274)
            return style | ES_AUTOHSCROLL | ES_PASSWORD;
        if (procID == 275)
            return style | ES_AUTOHSCROLL | ES_WANTRETURN;
        return style | ES_AUTOHSCROLL;
    case 18:
        return plain;
    case 19:
        return plain | SS_BITMAP;
    case 20:
        return plain | SS_ICON;
    default:
        return style;
    }
}

}  // namespace

extern "C" ControlHandle TBXAPI NewControl(void* window, const Rect* boundsRect, ConstStr255Param title,
                                           Boolean visible, SInt16 value, SInt16 min, SInt16 max, SInt16 procID,
                                           SInt32 refCon)
{
    HWND owner = OwnerWindow(window);
    if (!owner || !boundsRect)
        return nullptr;
    CNTLImage image = {};
    image.rect = *boundsRect;
    image.value = value;
    image.visible = visible ? 1 : 0;
    image.max = max;
    image.min = min;
    image.procID = procID;
    image.refCon = refCon;
    if (title)
        memcpy(image.title, title, title[0] + 1);

    char cls[32];
    snprintf(cls, sizeof cls, "CDEF%d", procID >> 4);
    SInt16 code = 3;
    if (procID == 0 || procID == 368)
        code = 0;
    else if (procID == 1 || procID == 369)
        code = 1;
    else if (procID == 2 || procID == 370)
        code = 2;
    DWORD style = GetDialogItemWindowStyle(code);
    WNDCLASSA known;
    if (!GetClassInfoA(TbxAppInstance(), cls, &known)) {
        // No "CDEF" class of that number: the Appearance class of the
        // definition, shaped as a dialog template would shape it.  Kept on
        // purpose: until the dialog manager registers its "CDEF" classes,
        // a program's NewControl of an Appearance kind would otherwise get
        // no control at all.
        char appearance[32];
        snprintf(appearance, sizeof appearance, "AMCDEF%d", procID >> 4);
        if (GetClassInfoA(TbxAppInstance(), appearance, &known)) {
            memcpy(cls, appearance, sizeof cls);
            style = AppearanceStyle(procID, *boundsRect, style);
        }
    }
    if (!visible)
        style &= ~WS_VISIBLE;
    HWND hwnd = CreateWindowExA(0, cls, "", style, boundsRect->left, boundsRect->top,
                                boundsRect->right - boundsRect->left, boundsRect->bottom - boundsRect->top, owner,
                                nullptr, TbxAppInstance(), &image);
    return GetControlHandle(hwnd);
}

extern "C" ControlHandle TBXAPI GetNewControl(SInt16 controlID, void* window)
{
    if (!window)
        return nullptr;
    Handle res = GetResource(FourCC("CNTL"), controlID);
    if (!res || !*res)
        return nullptr;
    CNTLImage raw = {};
    int32_t size = MemHandleSize(res);
    if (size > static_cast<int32_t>(sizeof raw))
        size = sizeof raw;
    if (size > 0)
        memcpy(&raw, *res, size);
    ReleaseResource(res);
    SInt16 left = raw.rect.top, top = raw.rect.left, width = raw.rect.bottom, height = raw.rect.right;
    Rect bounds = {top, left, static_cast<SInt16>(top + height), static_cast<SInt16>(left + width)};
    char text[256] = {};
    memcpy(text, raw.title, 255);
    Str255 title;
    CopyCounted(title, text);
    return NewControl(window, &bounds, title, raw.visible, raw.value, raw.min, raw.max, raw.procID, raw.refCon);
}

extern "C" void TBXAPI DisposeControl(ControlHandle control)
{
    if (HWND window = WindowOf(control))
        DestroyWindow(window);
}

extern "C" void TBXAPI KillControls(void* window)
{
    ControlHandle* list = ControlListOf(window);
    while (list && *list) {
        ControlHandle head = *list;
        DisposeControl(head);
        if (*list == head)  // a window that kept its record: take it out so the loop ends
            *list = (*head)->nextControl;
    }
}

extern "C" void TBXAPI SetControlValue(ControlHandle control, SInt16 value)
{
    HWND window = WindowOf(control);
    if (!window)
        return;
    ControlPtr c = *control;
    if (value > c->contrlMax)
        value = c->contrlMax;
    if (value < c->contrlMin)
        value = c->contrlMin;
    if (value == c->contrlValue)
        return;
    c->contrlValue = value;
    SendMessageA(window, kCtlMsgSetValue, 0, value);
}

extern "C" void TBXAPI SetControlMinimum(ControlHandle control, SInt16 min)
{
    HWND window = WindowOf(control);
    if (!window || (*control)->contrlMin == min)
        return;
    if ((*control)->contrlMax < min) {
        (*control)->contrlMax = min;
        SendMessageA(window, kCtlMsgSetValue, 0, min);
    }
    (*control)->contrlMin = min;
    SendMessageA(window, kCtlMsgSetMin, 0, min);
}

extern "C" void TBXAPI SetControlMaximum(ControlHandle control, SInt16 max)
{
    HWND window = WindowOf(control);
    if (!window || (*control)->contrlMax == max)
        return;
    if ((*control)->contrlMin > max) {
        (*control)->contrlMin = max;
        SendMessageA(window, kCtlMsgSetValue, 0, max);
    }
    (*control)->contrlMax = max;
    SendMessageA(window, kCtlMsgSetMax, 0, max);
}

extern "C" SInt16 TBXAPI GetControlValue(ControlHandle control)
{
    return control && *control ? (*control)->contrlValue : 0;
}

extern "C" SInt16 TBXAPI GetControlMinimum(ControlHandle control)
{
    return control && *control ? (*control)->contrlMin : 0;
}

extern "C" SInt16 TBXAPI GetControlMaximum(ControlHandle control)
{
    return control && *control ? (*control)->contrlMax : 0;
}

extern "C" SInt16 TBXAPI GetControlVariant(ControlHandle control)
{
    return control && *control ? (*control)->contrlVariant : 0;
}

extern "C" SInt32 TBXAPI GetControlReference(ControlHandle control)
{
    return control && *control ? (*control)->contrlRfCon : 0;
}

extern "C" void TBXAPI SetControlReference(ControlHandle control, SInt32 refCon)
{
    if (control && *control)
        (*control)->contrlRfCon = refCon;
}

extern "C" void TBXAPI SetControlAction(ControlHandle control, ControlActionProcPtr action)
{
    if (control && *control)
        (*control)->contrlAction = action;
}

extern "C" void TBXAPI setcontroltitle(ControlHandle control, const char* text)
{
    HWND window = WindowOf(control);
    if (!window || !text)
        return;
    CopyCounted((*control)->contrlTitle, text);
    SetWindowTextA(window, text);
}

extern "C" void TBXAPI SetControlTitle(ControlHandle control, StringPtr title)
{
    if (!title)
        return;
    // A copy rather than converting the caller's string in place: the
    // title may be a constant.
    char text[256];
    memcpy(text, title + 1, title[0]);
    text[title[0]] = 0;
    setcontroltitle(control, text);
}

extern "C" int TBXAPI getcontroltitle(ControlHandle control, char* buffer)
{
    HWND window = WindowOf(control);
    if (!window || !buffer)
        return 0;
    return GetWindowTextA(window, buffer, 256);
}

extern "C" int TBXAPI GetControlTitle(ControlHandle control, StringPtr title)
{
    if (!title)
        return 0;
    char text[256] = {};
    int n = getcontroltitle(control, text);
    if (n > 255)
        n = 255;
    title[0] = static_cast<unsigned char>(n);
    memcpy(title + 1, text, n);
    return n;
}

extern "C" void TBXAPI HideControl(ControlHandle control)
{
    if (!WindowOf(control) || !OwnerWindow((*control)->contrlOwner))
        return;
    (*control)->contrlFlags |= kCtlFlagHidden;
    HideOne(control, true);
}

extern "C" void TBXAPI ShowControl(ControlHandle control)
{
    if (!WindowOf(control) || !OwnerWindow((*control)->contrlOwner))
        return;
    (*control)->contrlFlags &= ~kCtlFlagHidden;
    ShowOne(control);
}

extern "C" void TBXAPI Draw1Control(ControlHandle control)
{
    HWND window = WindowOf(control);
    if (!window || !(*control)->contrlVis)
        return;
    void* ownerRecord = (*control)->contrlOwner;
    HWND owner = OwnerWindow(ownerRecord);
    GrafPtr port = static_cast<GrafPtr>(ownerRecord);
    if (!owner || !IsWindowVisible(owner) || !port->visRgn || !qdi::RegionToWin32(port->visRgn))
        return;
    RECT r = RectInParent(window);
    HRGN vis = (*port->visRgn)->hRgn;
    if (!RectInRegion(vis, &r)) {
        SendMessageA(window, kCtlMsgDraw, 0, 0);
        return;
    }
    HRGN region = CreateRectRgnIndirect(&r);
    if (region && CombineRgn(region, region, vis, RGN_AND) != ERROR) {
        ValidateUpdateRgn(ownerRecord, region, 1);
        OffsetRgn(region, -r.left, -r.top);
    } else {
        ValidateUpdateRect(ownerRecord, nullptr, 1);
    }
    RedrawNow(window, region);
    if (region)
        DeleteObject(region);
}

extern "C" void TBXAPI DrawControls(void* window)
{
    for (ControlHandle c : OwnerControls(window))
        Draw1Control(c);
}

extern "C" void TBXAPI HiliteControl(ControlHandle control, SInt16 state)
{
    HWND window = WindowOf(control);
    if (!window || !OwnerWindow((*control)->contrlOwner))
        return;
    UInt8 hilite = static_cast<UInt8>(state);
    bool enabled = IsWindowEnabled(window) != 0;
    if ((*control)->contrlHilite == hilite && enabled == (hilite != 255))
        return;
    (*control)->contrlHilite = hilite;
    EnableWindow(window, hilite != 255);
    if (Embeds(control))
        for (ControlHandle sub : SubControls(control))
            HiliteControl(sub, state);
}

extern "C" void TBXAPI MoveControl(ControlHandle control, SInt16 h, SInt16 v)
{
    HWND window = WindowOf(control);
    if (!window)
        return;
    Rect& r = (*control)->contrlRect;
    SInt16 dh = h - r.left, dv = v - r.top;
    if (!dh && !dv)
        return;
    SetWindowPos(window, nullptr, h, v, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    r = {v, h, static_cast<SInt16>(r.bottom + dv), static_cast<SInt16>(r.right + dh)};
    if (Embeds(control))
        for (ControlHandle sub : SubControls(control))
            MoveControl(sub, (*sub)->contrlRect.left + dh, (*sub)->contrlRect.top + dv);
}

extern "C" void TBXAPI SizeControl(ControlHandle control, SInt16 w, SInt16 h)
{
    HWND window = WindowOf(control);
    if (!window)
        return;
    Rect& r = (*control)->contrlRect;
    if (r.right - r.left == w && r.bottom - r.top == h)
        return;
    UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    bool quiet = ClassIs(window, "AMCDEF16TAB") || ClassIs(window, "AMCDEF130");
    if (quiet)
        flags |= SWP_NOREDRAW;
    SetWindowPos(window, nullptr, 0, 0, w, h, flags);
    if (ClassIs(window, "AMCDEF22") || ClassIs(window, "CDEF132") || ClassIs(window, "CDEF134"))
        UpdateWindow(window);
    else if (!quiet)
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    r.right = r.left + w;
    r.bottom = r.top + h;
}

extern "C" SInt16 TBXAPI FindControl(Point thePoint, void* window, ControlHandle* whichControl)
{
    HWND owner = OwnerWindow(window);
    if (!owner || !whichControl)
        return 0;
    POINT p = {thePoint.h, thePoint.v};
    ClientToScreen(owner, &p);
    ControlHandle holding =
        tbxev::State().hangState == 1 ? reinterpret_cast<ControlHandle>(tbxev::State().hangControl) : nullptr;
    ControlHandle found = nullptr;
    std::vector<ControlHandle> controls = OwnerControls(window);
    // The control that holds the mouse events is the answer wherever the
    // point lies.
    if (holding && std::find(controls.begin(), controls.end(), holding) != controls.end()) {
        *whichControl = holding;
        return (*holding)->contrlPart;
    }
    for (ControlHandle c : controls) {
        HWND w = (*c)->contrlHwnd;
        RECT r = {};
        GetWindowRect(w, &r);
        if (!IsWindowVisible(w) || !IsWindowEnabled(w) || !PtInRect(&r, p))
            continue;
        // Tab panes, transparent controls, pictures and icons give way to a
        // solid control under them in every window, not only in embedding
        // dialogs: a click meant for a button inside a group is the
        // button's wherever the group lies.
        if (ClassIs(w, "AMCDEF16TAB"))
            continue;
        bool seeThrough = (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TRANSPARENT) || ClassIs(w, "AMCDEF19") ||
                          ClassIs(w, "AMCDEF20");
        found = c;
        if (!seeThrough)
            break;
    }
    *whichControl = found;
    return found ? (*found)->contrlPart : 0;
}

extern "C" SInt16 TBXAPI findcontrol(const Point* thePoint, void* window, ControlHandle* whichControl)
{
    return thePoint ? FindControl(*thePoint, window, whichControl) : 0;
}

extern "C" SInt16 TBXAPI TrackControl(ControlHandle control, Point, ControlActionProcPtr actionProc)
{
    HWND window = WindowOf(control);
    if (!window)
        return 0;
    if (actionProc == kUseControlAction)
        actionProc = (*control)->contrlAction;
    if (HangedUp()) {
        PostMessageA(window, kCtlMsgTrack, 0, reinterpret_cast<LPARAM>(actionProc));
        MSG msg = {};
        while (HangedUp() && GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (msg.message == WM_QUIT)
            PostQuitMessage(static_cast<int>(msg.wParam));
    }
    FlushEvents(everyEvent, 0);
    return control && *control ? (*control)->contrlPart : 0;
}
