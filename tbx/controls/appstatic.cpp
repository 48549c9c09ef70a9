#include <windows.h>

#include <cstring>

#include "client.h"
#include "controls/ctlinternal.h"
#include "include/events.h"
#include "include/quickdraw.h"
#include "include/resources.h"

// Appearance user panes ("AMCDEF16", "AMCDEF16TAB"), edit text
// ("AMCDEF17"), static text ("AMCDEF18"), pictures and icons ("AMCDEF19",
// "AMCDEF20") and the multi-part group ("AMCDEF130").

using namespace ctl;

namespace {

constexpr LONG kTextLeft = 0, kTextRight = 2, kTextCentre = 1;

struct UserPaneData {
    ControlUserPaneDrawProcPtr draw;
    ControlUserPaneHitTestProcPtr hitTest;
};

UserPaneData* Pane(ControlPtr c)
{
    return c && c->contrlData && *c->contrlData ? reinterpret_cast<UserPaneData*>(*c->contrlData) : nullptr;
}

}  // namespace

namespace ctl {

OSErr ClientRectInParent(HWND window, ControlDataBlock* block, const RECT* area)
{
    if (!block->data)
        return paramErr;
    if (block->size < 8)
        return errDataSizeMismatch;
    RECT r;
    if (area)
        r = *area;
    else
        GetClientRect(window, &r);
    MapWindowPoints(window, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    Rect out = {static_cast<SInt16>(r.top), static_cast<SInt16>(r.left), static_cast<SInt16>(r.bottom),
                static_cast<SInt16>(r.right)};
    memcpy(block->data, &out, sizeof out);
    block->size = 8;
    return noErr;
}

}  // namespace ctl

namespace {

// A zero-filled buffer of size + 1 bytes: on the stack when it fits.
class TextBuffer {
public:
    explicit TextBuffer(SInt32 size)
        : bytes_(static_cast<size_t>(size) + 1),
          heap_(bytes_ > sizeof local_ ? static_cast<char*>(LocalAlloc(LPTR, bytes_)) : nullptr)
    {
    }
    ~TextBuffer()
    {
        if (heap_)
            LocalFree(heap_);
    }
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    char* data() { return bytes_ > sizeof local_ ? heap_ : local_; }
    size_t size() const { return bytes_; }

private:
    size_t bytes_;
    char local_[256] = {};
    char* heap_;
};

OSErr TextTag(HWND window, UINT message, ControlDataBlock* block)
{
    WNDPROC base = Bases().statik;
    if (message == kCtlMsgSetData) {
        if (block->size < 0 || (block->size > 0 && !block->data))
            return paramErr;
        TextBuffer buffer(block->size);
        if (!buffer.data())
            return memFullErr;
        if (block->size)
            memcpy(buffer.data(), block->data, block->size);
        CallWindowProcA(base, window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
        return noErr;
    }
    LRESULT length = CallWindowProcA(base, window, WM_GETTEXTLENGTH, 0, 0);
    if (block->size == 0 && !block->data) {
        if (length < 0)
            return errDataNotSupported;
        block->size = static_cast<SInt32>(length);
        return noErr;
    }
    if (!block->data || block->size < length)
        return paramErr;
    TextBuffer buffer(block->size);
    if (!buffer.data())
        return memFullErr;
    LRESULT read = CallWindowProcA(base, window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    if (read < 0)
        return errDataNotSupported;
    memcpy(block->data, buffer.data(), block->size);
    block->size = static_cast<SInt32>(read);
    return noErr;
}

bool IsPicture(HWND window)
{
    return ClassIs(window, "AMCDEF19");
}

OSErr ImageContent(HWND window, ControlPtr c, UINT message, ControlDataBlock* block)
{
    if (block->size != 8)
        return errDataSizeMismatch;
    auto* info = static_cast<ControlButtonContentInfo*>(block->data);
    if (!info)
        return paramErr;
    WNDPROC base = Bases().statik;
    bool picture = IsPicture(window);
    UINT kind = picture ? IMAGE_BITMAP : IMAGE_ICON;
    HANDLE current = reinterpret_cast<HANDLE>(CallWindowProcA(base, window, STM_GETIMAGE, kind, 0));
    if (message == kCtlMsgGetData) {
        *info = {};
        if (picture && c->contrlAux == 0 && current) {
            info->contentType = kControlContentPictHandle;
            info->handle = static_cast<UInt32>(reinterpret_cast<uintptr_t>(current));
        } else if (!picture && c->contrlAux == -1 && current) {
            info->contentType = kControlContentIconHandle;
            info->handle = static_cast<UInt32>(reinterpret_cast<uintptr_t>(current));
        } else {
            info->contentType = picture ? kControlContentPictRes : kControlContentIconRes;
            info->resID = c->contrlAux;
        }
        return noErr;
    }
    SInt16 resType = picture ? kControlContentPictRes : kControlContentIconRes;
    SInt16 handleType = picture ? kControlContentPictHandle : kControlContentIconHandle;
    HANDLE image = nullptr;
    bool oldLoaded = picture && c->contrlAux > 0;
    if (info->contentType == resType) {
        if (info->resID == c->contrlAux)
            return noErr;
        char name[16];
        wsprintfA(name, "#%d", info->resID);
        image = picture ? LoadWinResource(name, MAKEINTRESOURCEA(2), nullptr)
                        : static_cast<HANDLE>(LoadWinIcon(info->resID));
        c->contrlAux = info->resID;
    } else if (info->contentType == handleType) {
        image = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(info->handle));
        if (image == current)
            return noErr;
        c->contrlAux = picture ? 0 : -1;
    } else {
        return errDataNotSupported;
    }
    HANDLE old = reinterpret_cast<HANDLE>(CallWindowProcA(base, window, STM_SETIMAGE, kind, reinterpret_cast<LPARAM>(image)));
    if (old && picture && oldLoaded && old != image)
        DeleteObject(old);
    return noErr;
}

}  // namespace

namespace ctl {

LRESULT CALLBACK AppUserPaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC base = Bases().statik;
    ControlHandle control = GetControlHandle(window);
    ControlPtr c = control ? *control : nullptr;
    LRESULT features = !c ? 0 : (c->contrlAux & 2) ? kCtlFeatureData | kCtlFeatureEmbedding : kCtlFeatureData;
    LRESULT answer = 0;
    if (PassiveProtocolAnswer(message, features, &answer))
        return answer;
    switch (message) {
    case WM_CREATE: {
        ControlInit(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
        control = GetControlHandle(window);
        if (!control)
            return -1;
        Handle data = MemNewHandle(sizeof(UserPaneData), 2);
        if (!data)
            return -1;
        (*control)->contrlData = data;
        (*control)->contrlAux = (*control)->contrlValue;
        if (ClassIs(window, "AMCDEF16"))
            SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | SS_NOTIFY);
        break;
    }
    case WM_DESTROY:
        ControlClose(window);
        break;
    case WM_PAINT: {
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        int kind = region ? GetUpdateRgn(window, region, FALSE) : ERROR;
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        if (c && c->contrlOwner && Pane(c)) {
            if (kind > NULLREGION)
                HandUpdateToOwner(window, region, nullptr, false);
            UserPaneData* d = Pane(*control);
            if (kind != NULLREGION && d && d->draw)
                d->draw(control, 0);
        }
        if (region)
            DeleteObject(region);
        return 1;
    }
    case WM_NCHITTEST: {
        if (UserPaneData* d = Pane(c); d && d->hitTest) {
            POINT p = {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
            ScreenToClient(GetParent(window), &p);
            Point where = {static_cast<SInt16>(p.y), static_cast<SInt16>(p.x)};
            SInt16 part = d->hitTest(control, where);
            if (ControlPtr now = Record(window))
                now->contrlPart = part;
        }
        LRESULT r = CallWindowProcA(base, window, message, wParam, lParam);
        ForwardHitTest(window, wParam, lParam);
        return r;
    }
    case WM_ENABLE: {
        LRESULT r = CallWindowProcA(base, window, message, wParam, lParam);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return r;
    }
    case kCtlMsgSetData: {
        ControlDataBlock* block = Block(lParam);
        if (!block)
            return paramErr;
        bool draw = block->tag == FourCC("draw"), hit = block->tag == FourCC("hitt");
        if (!draw && !hit)
            return errDataNotSupported;
        UserPaneData* d = Pane(c);
        if (!block->data || !d)
            return errDataNotSupported;
        void* proc = *static_cast<void**>(block->data);
        if (draw)
            d->draw = reinterpret_cast<ControlUserPaneDrawProcPtr>(proc);
        else
            d->hitTest = reinterpret_cast<ControlUserPaneHitTestProcPtr>(proc);
        return noErr;
    }
    default:
        break;
    }
    return CallWindowProcA(base, window, message, wParam, lParam);
}

LRESULT CALLBACK AppEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC base = Bases().edit;
    LRESULT answer = 0;
    if (PassiveProtocolAnswer(message, kCtlFeatureData, &answer))
        return answer;
    switch (message) {
    case WM_CREATE: {
        LRESULT r = CallWindowProcA(base, window, message, wParam, lParam);
        INT stop = 16;
        CallWindowProcA(base, window, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
        ControlInit(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
        return r;
    }
    case WM_DESTROY:
        ControlClose(window);
        break;
    case WM_NCHITTEST: {
        LRESULT r = CallWindowProcA(base, window, message, wParam, lParam);
        ForwardHitTest(window, wParam, lParam);
        return r;
    }
    case WM_ENABLE: {
        LRESULT r = CallWindowProcA(base, window, message, wParam, lParam);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return r;
    }
    case WM_CHAR: {
        bool ctrlOnly = (GetKeyState(VK_CONTROL) < 0) && GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_RMENU) >= 0;
        if (wParam == VK_BACK || IsDBCSLeadByte(static_cast<BYTE>(wParam)) || ctrlOnly)
            break;
        ControlHandle control = GetControlHandle(window);
        ControlKeyFilterProcPtr filter = EditKeyFilter();
        if (control && filter) {
            char ch = static_cast<char>(wParam);
            if (filter(control, nullptr, &ch, nullptr) != 1)
                return 0;
        }
        break;
    }
    case kCtlMsgSetData:
    case kCtlMsgGetData:
        return FontTagOnly(window, message, lParam, kTextLeft, kTextRight, kTextCentre);
    default:
        break;
    }
    return CallWindowProcA(base, window, message, wParam, lParam);
}

LRESULT CALLBACK AppStaticTextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC base = Bases().statik;
    switch (message) {
    case WM_CREATE:
        ControlInit(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
        SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(TbxAppearanceFont(0)), 0);
        break;
    case WM_DESTROY:
        ControlClose(window);
        break;
    case kCtlMsgDraw:
        return CallWindowProcA(base, window, WM_PAINT, 0, 0);
    case kCtlMsgIdentify:
        return kCtlOkAnswer;
    case kCtlMsgFeatures:
        return kCtlFeatureData;
    case kCtlMsgSetMin:
    case kCtlMsgSetValue:
    case kCtlMsgSetMax:
    case kCtlMsgTrack:
        return 0;
    case kCtlMsgSetData:
    case kCtlMsgGetData: {
        ControlDataBlock* block = Block(lParam);
        if (!block)
            return paramErr;
        if (block->tag == FourCC("font"))
            return SetGetFontStyleTag(window, message, block, kTextLeft, kTextRight, kTextCentre);
        if (block->tag == FourCC("text"))
            return TextTag(window, message, block);
        return errDataNotSupported;
    }
    default:
        break;
    }
    return CallWindowProcA(base, window, message, wParam, lParam);
}

LRESULT CALLBACK AppImageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC base = Bases().statik;
    LRESULT answer = 0;
    if (PassiveProtocolAnswer(message, kCtlFeatureData, &answer))
        return answer;
    switch (message) {
    case WM_CREATE: {
        RECT noted = RectInParent(window);
        LRESULT r = CallWindowProcA(base, window, message, wParam, lParam);
        ControlInit(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
        ControlPtr c = Record(window);
        if (!c)
            return r;
        c->contrlAux = c->contrlMax;
        HANDLE image = nullptr;
        if (IsPicture(window)) {
            char name[16];
            wsprintfA(name, "#%d", c->contrlAux);
            image = LoadWinResource(name, MAKEINTRESOURCEA(2), nullptr);
            CallWindowProcA(base, window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image));
        } else {
            image = LoadWinIcon(c->contrlAux);
            CallWindowProcA(base, window, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(image));
        }
        // The image may have resized the window: keep its centre.
        RECT now = RectInParent(window);
        int left = now.left + (noted.left + noted.right - now.left - now.right) / 2;
        int top = now.top + (noted.top + noted.bottom - now.top - now.bottom) / 2;
        SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return r;
    }
    case WM_DESTROY:
        if (IsPicture(window)) {
            ControlPtr c = Record(window);
            HANDLE old = reinterpret_cast<HANDLE>(CallWindowProcA(base, window, STM_SETIMAGE, IMAGE_BITMAP, 0));
            if (old && c && c->contrlAux > 0)
                DeleteObject(old);
        }
        ControlClose(window);
        break;
    case kCtlMsgSetData:
    case kCtlMsgGetData: {
        ControlDataBlock* block = Block(lParam);
        ControlPtr c = Record(window);
        if (!block)
            return paramErr;
        if (block->tag == FourCC("cont") && c)
            return ImageContent(window, c, message, block);
        return errDataNotSupported;
    }
    default:
        break;
    }
    return CallWindowProcA(base, window, message, wParam, lParam);
}

LRESULT CALLBACK AppMultiPartProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC base = Bases().statik;
    LRESULT answer = 0;
    if (PassiveProtocolAnswer(message, kCtlFeatureData | kCtlFeatureEmbedding, &answer))
        return answer;
    switch (message) {
    case WM_CREATE:
        ControlInit(window, reinterpret_cast<CREATESTRUCTA*>(lParam));
        break;
    case WM_DESTROY:
        ControlClose(window);
        break;
    case kCtlMsgSetData:
    case kCtlMsgGetData: {
        ControlDataBlock* block = Block(lParam);
        ControlHandle control = GetControlHandle(window);
        if (!block)
            return paramErr;
        if (block->tag == FourCC("init")) {
            if (message != kCtlMsgSetData || block->size != 2 || !block->data || !control)
                return errDataNotSupported;
            SInt16 count = *static_cast<SInt16*>(block->data);
            Handle flags = MemNewHandle(count > 0 ? count : 0, 2);
            if (!flags)
                return memFullErr;
            MemDisposeHandle(&(*control)->contrlData);
            (*control)->contrlData = flags;
            (*control)->contrlValue = 1;
            (*control)->contrlMax = count;
            return noErr;
        }
        if (block->tag == FourCC("enab")) {
            if (!control)
                return paramErr;
            if (block->part < 1 || block->part > (*control)->contrlMax)
                return errInvalidPartCode;
            if (!block->data)
                return paramErr;
            if (block->size != 1)
                return errDataSizeMismatch;
            Handle flags = (*control)->contrlData;
            if (!flags || !*flags || MemHandleSize(flags) < block->part)
                return errDataNotSupported;
            UInt8& disabled = reinterpret_cast<UInt8*>(*flags)[block->part - 1];
            UInt8* data = static_cast<UInt8*>(block->data);
            if (message == kCtlMsgGetData)
                *data = disabled ? 0 : 1;
            else
                disabled = *data == 0 ? 1 : 0;
            return noErr;
        }
        if (block->tag == FourCC("rect") && message == kCtlMsgGetData)
            return ClientRectInParent(window, block, nullptr);
        return errDataNotSupported;
    }
    default:
        break;
    }
    return CallWindowProcA(base, window, message, wParam, lParam);
}

}  // namespace ctl
