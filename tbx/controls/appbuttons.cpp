#include <windows.h>

#include <cstring>

#include "controls/ctlinternal.h"
#include "include/events.h"
#include "include/resources.h"

// Appearance buttons ("AMCDEF2" bevel, "AMCDEF23" push/check/radio,
// "AMCDEF129" TBX buttons), the pop-up button "AMCDEF25", the group box
// "AMCDEF10" and the separator line "AMCDEF9".

using namespace ctl;

namespace {

constexpr LONG kButtonJust[3] = {0x100, 0x200, 0x300};  // left, right, centre


void CreateButton(HWND window, CREATESTRUCTA* create)
{
    ControlPtr c = Record(window);
    LONG style = GetWindowLongA(window, GWL_STYLE);
    if ((c->contrlMin & 3) == 2)
        style |= BS_ICON;
    SInt16 proc = c->contrlProcID;
    if (proc >= 32 && proc <= 34) {
        int behaviour = (c->contrlMin >> 8) & 0xFF;
        if (behaviour == 1)
            style = (style & ~0x1F) | BS_PUSHLIKE | BS_CHECKBOX;
        else if (behaviour == 2)
            style = ((style & ~0x1F) | BS_PUSHLIKE | BS_RADIOBUTTON) & ~WS_TABSTOP;
    } else if (proc == 369 || proc == 2065) {
        style = (style & ~0x1F) | BS_CHECKBOX;
    } else if (proc == 370 || proc == 2066) {
        style = ((style & ~0x1F) | BS_RADIOBUTTON) & ~WS_TABSTOP;
    }
    SetWindowLongA(window, GWL_STYLE, style);
    create->style = style;
    if (style & BS_ICON) {
        c->contrlAux = c->contrlMax;
        if (HICON icon = LoadWinIcon(c->contrlAux))
            CallWindowProcA(Bases().button, window, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    }
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(TbxAppearanceFont(0)), 0);
    ControlHandle h = GetControlHandle(window);
    SetControlMaximum(h, 1);
    SetControlMinimum(h, 0);
}

OSErr ButtonContent(HWND window, ControlPtr c, UINT message, ControlDataBlock* block)
{
    if (block->size != 8)
        return errDataSizeMismatch;
    auto* info = static_cast<ControlButtonContentInfo*>(block->data);
    if (!info)
        return paramErr;
    bool hasIcon = (GetWindowLongA(window, GWL_STYLE) & BS_ICON) != 0;
    HICON current = reinterpret_cast<HICON>(CallWindowProcA(Bases().button, window, BM_GETIMAGE, IMAGE_ICON, 0));
    if (message == kCtlMsgGetData) {
        *info = {};
        if (!hasIcon) {
            info->contentType = kControlContentTextOnly;
        } else if (c->contrlAux == -1 && current) {
            info->contentType = kControlContentIconHandle;
            info->handle = static_cast<UInt32>(reinterpret_cast<uintptr_t>(current));
        } else {
            info->contentType = kControlContentIconRes;
            info->resID = c->contrlAux;
        }
        return noErr;
    }
    if (!hasIcon)
        return errDataNotSupported;
    if (info->contentType == kControlContentIconRes) {
        if (info->resID != c->contrlAux) {
            c->contrlAux = info->resID;
            CallWindowProcA(Bases().button, window, BM_SETIMAGE, IMAGE_ICON,
                            reinterpret_cast<LPARAM>(LoadWinIcon(info->resID)));
        }
        return noErr;
    }
    if (info->contentType == kControlContentIconHandle) {
        HICON icon = reinterpret_cast<HICON>(static_cast<uintptr_t>(info->handle));
        if (icon != current) {
            c->contrlAux = -1;
            CallWindowProcA(Bases().button, window, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
        }
        return noErr;
    }
    return errDataNotSupported;
}

LRESULT BestRect(HWND window, ControlBestRect* reply)
{
    ControlPtr c = Record(window);
    HDC dc = c ? GetDC(window) : nullptr;
    if (!dc)
        return errMessageNotSupported;
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
    RECT r = {0, 0, 0, 0};
    DrawTextA(dc, text, -1, &r, DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    if (reply) {
        int height = 10 * ((r.bottom - r.top) / 10) + 14;
        reply->height = static_cast<SInt16>(height);
        reply->width = static_cast<SInt16>(r.right - r.left + MulDiv(height, 3, 4));
        reply->baselineOffset = 0;
    }
    return noErr;
}

}  // namespace

namespace ctl {

LRESULT CALLBACK AppButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC base = Bases().button;
    ControlHandle control = GetControlHandle(window);
    ControlPtr c = control ? *control : nullptr;
    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        ControlInit(window, create);
        if (!Record(window))
            return -1;
        CreateButton(window, create);
        break;
    }
    case WM_DESTROY:
        ControlClose(window);
        break;
    case WM_NCHITTEST: {
        LRESULT r = CallWindowProcA(base, window, message, wParam, lParam);
        ForwardHitTest(window, wParam, lParam);
        return r;
    }
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        PushButtonDefaultLook(window, message, wParam, base);
        break;
    case BM_SETSTYLE:
        if (!IsWindowEnabled(window) && IsPushButtonWindow(window))
            wParam &= ~0x1Fu;
        break;
    case WM_GETDLGCODE:
        if (IsPushButtonWindow(window))
            return DLGC_BUTTON;
        break;
    case WM_SETTEXT:
        if (lParam && strchr(reinterpret_cast<const char*>(lParam), '\n'))
            SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | BS_MULTILINE);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEACTIVATE:
        if (c) {
            c->contrlPart = c->contrlVariant ? kControlCheckBoxPart : kControlButtonPart;
            if (message != WM_MOUSEACTIVATE)
                HangupEventsEx(1, reinterpret_cast<Handle>(control));
        }
        break;
    case WM_LBUTTONUP:
        if (c) {
            RECT r;
            GetClientRect(window, &r);
            POINT p = {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
            if (!PtInRect(&r, p))
                c->contrlPart = 0;
        }
        HangupEvents(0);
        break;
    case WM_CANCELMODE:
        if (c)
            c->contrlPart = 0;
        HangupEvents(0);
        break;
    case WM_KEYDOWN:
        if (c && wParam == VK_SPACE && !(lParam & 0x40000000) && ClassIs(GetParent(window), "EMUDIALOG")) {
            RECT r;
            GetWindowRect(window, &r);
            MsgFilter(GetParent(window), kMsgMouseDownAt, 0,
                      MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
            c->contrlPart = IsPushButtonWindow(window) ? kControlButtonPart : kControlCheckBoxPart;
            HangupEventsEx(1, reinterpret_cast<Handle>(control));
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_SPACE && ClassIs(GetParent(window), "EMUDIALOG"))
            HangupEvents(0);
        break;
    case kCtlMsgIdentify:
        return kCtlOkAnswer;
    case kCtlMsgFeatures:
        return kCtlFeatureData | kCtlFeatureBestRect;
    case kCtlMsgSetValue:
        CallWindowProcA(base, window, BM_SETCHECK, lParam == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
        return 0;
    case kCtlMsgSetMin:
    case kCtlMsgSetMax:
    case kCtlMsgTrack:
    case kCtlMsgDraw:
        return 0;
    case kCtlMsgBestRect:
        return BestRect(window, reinterpret_cast<ControlBestRect*>(lParam));
    case kCtlMsgSetData:
    case kCtlMsgGetData: {
        ControlDataBlock* block = Block(lParam);
        if (!block)
            return paramErr;
        if (block->tag == FourCC("font"))
            return SetGetFontStyleTag(window, message, block, kButtonJust[0], kButtonJust[1], kButtonJust[2]);
        if (block->tag == FourCC("cont") && c)
            return ButtonContent(window, c, message, block);
        return errDataNotSupported;
    }
    default:
        break;
    }
    return CallWindowProcA(base, window, message, wParam, lParam);
}

LRESULT CALLBACK AppPopUpProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kCtlMsgFeatures:
        return kCtlFeatureData;
    case kCtlMsgSetData:
    case kCtlMsgGetData: {
        ControlDataBlock* block = Block(lParam);
        if (!block)
            return paramErr;
        if (block->tag == FourCC("font"))
            return SetGetFontStyleTag(window, message, block, kButtonJust[0], kButtonJust[1], kButtonJust[2]);
        if (block->tag != FourCC("mhan"))
            return errDataNotSupported;
        if (block->size != 4)
            return errDataSizeMismatch;
        if (!block->data)
            return paramErr;
        ControlPtr c = Record(window);
        if (!c || !c->contrlData || !*c->contrlData)
            return errDataNotSupported;
        // The pop-up data begins with the menu handle, then the menu number.
        auto* menu = reinterpret_cast<Handle*>(*c->contrlData);
        auto* menuID = reinterpret_cast<SInt16*>(*c->contrlData + sizeof(Handle));
        UInt32* value = static_cast<UInt32*>(block->data);
        if (message == kCtlMsgGetData) {
            *value = static_cast<UInt32>(reinterpret_cast<uintptr_t>(*menu));
        } else {
            Handle h = reinterpret_cast<Handle>(static_cast<uintptr_t>(*value));
            *menu = h;
            if (h && *h)
                *menuID = *reinterpret_cast<SInt16*>(*h);
        }
        return noErr;
    }
    default:
        break;
    }
    return CallWindowProcA(Bases().popup, window, message, wParam, lParam);
}

LRESULT CALLBACK AppGroupBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC base = Bases().button;
    // The base draws on WM_PAINT: the draw message asks nothing of it.
    LRESULT answer = 0;
    if (PassiveProtocolAnswer(message, kCtlFeatureData, &answer))
        return answer;
    switch (message) {
    case WM_CREATE:
        ControlInit(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
        SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(TbxAppearanceFont(0)), 0);
        break;
    case WM_DESTROY:
        ControlClose(window);
        break;
    case WM_PAINT:
        return PaintThenHandToOwner(window, base, wParam, lParam);
    case kCtlMsgSetData:
    case kCtlMsgGetData:
        return FontTagOnly(window, message, lParam, kButtonJust[0], kButtonJust[1], kButtonJust[2]);
    default:
        break;
    }
    return CallWindowProcA(base, window, message, wParam, lParam);
}

LRESULT CALLBACK AppSeparatorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC base = Bases().statik;
    // The base draws on WM_PAINT: the draw message asks nothing of it.
    LRESULT answer = 0;
    if (PassiveProtocolAnswer(message, 0, &answer))
        return answer;
    switch (message) {
    case WM_CREATE:
        ControlInit(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
        if (ControlPtr c = Record(window)) {
            Rect& r = c->contrlRect;
            int w = r.right - r.left, h = r.bottom - r.top;
            if (w < 4 || h <= 3) {
                if (h < w)
                    r.bottom = r.top + 2;
                else
                    r.right = r.left + 2;
            }
        }
        break;
    case WM_DESTROY:
        ControlClose(window);
        break;
    case WM_PAINT:
        return PaintThenHandToOwner(window, base, wParam, lParam);
    default:
        break;
    }
    return CallWindowProcA(base, window, message, wParam, lParam);
}

}  // namespace ctl
