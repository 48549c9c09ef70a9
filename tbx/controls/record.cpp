#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client.h"
#include "controls/ctlinternal.h"
#include "include/resources.h"
#include "include/windowmgr.h"

// The control record that every control window carries from WM_CREATE to
// WM_DESTROY.

namespace ctl {

RECT RectInParent(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool ClassIs(HWND window, const char* name)
{
    char cls[64] = {};
    GetClassNameA(window, cls, sizeof cls);
    return lstrcmpiA(cls, name) == 0;
}

void CopyCounted(unsigned char* counted, const char* text)
{
    size_t n = strlen(text);
    if (n > 255)
        n = 255;
    counted[0] = static_cast<unsigned char>(n);
    memcpy(counted + 1, text, n);
}

HWND OwnerWindow(void* owner)
{
    return owner ? static_cast<GrafPort*>(owner)->hWnd : nullptr;
}

void CallAction(ControlActionProcPtr action, ControlHandle control, SInt16 part)
{
    if (action && action != kUseControlAction)
        action(control, part);
}

void ForwardHitTest(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (HWND parent = GetParent(window))
        SendMessageA(parent, WM_NCHITTEST, wParam, lParam);
}

bool PassiveProtocolAnswer(UINT message, LRESULT features, LRESULT* answer)
{
    switch (message) {
    case kCtlMsgIdentify:
        *answer = kCtlOkAnswer;
        return true;
    case kCtlMsgFeatures:
        *answer = features;
        return true;
    case kCtlMsgSetMin:
    case kCtlMsgSetValue:
    case kCtlMsgSetMax:
    case kCtlMsgTrack:
    case kCtlMsgDraw:
        *answer = 0;
        return true;
    default:
        return false;
    }
}

}  // namespace ctl

using namespace ctl;

namespace {

// A 'CNTL' resource into an image: the rectangle from left, top, width,
// height, the title from zero-terminated to counted.
bool ImageFromResource(SInt16 id, CNTLImage* image)
{
    Handle res = GetResource(FourCC("CNTL"), id);
    if (!res || !*res)
        return false;
    int32_t size = MemHandleSize(res);
    if (size > static_cast<int32_t>(sizeof(CNTLImage)))
        size = sizeof(CNTLImage);
    CNTLImage raw = {};
    if (size > 0)
        memcpy(&raw, *res, size);
    ReleaseResource(res);
    *image = raw;
    SInt16 left = raw.rect.top, top = raw.rect.left, width = raw.rect.bottom, height = raw.rect.right;
    image->rect = {top, left, static_cast<SInt16>(top + height), static_cast<SInt16>(left + width)};
    char title[256] = {};
    memcpy(title, raw.title, sizeof raw.title);
    title[255] = 0;
    CopyCounted(image->title, title);
    return true;
}

// A standard button made from a dialog template.
void ImageFromButtonStyle(HWND window, const char* text, CNTLImage* image)
{
    LONG style = GetWindowLongA(window, GWL_STYLE);
    switch (style & 0x1F) {
    case BS_CHECKBOX:
    case BS_RADIOBUTTON:
        image->procID = (style & 0x1F) == BS_CHECKBOX ? 1 : 2;
        image->max = 1;
        SetWindowLongA(window, GWL_STYLE, (style & ~0x1F) | BS_OWNERDRAW);
        break;
    default:
        image->procID = 0;
        break;
    }
    CopyCounted(image->title, text);
    image->visible = 1;
}

void FreeRecord(HWND window, ControlHandle h)
{
    MemDisposeHandle(reinterpret_cast<Handle*>(&h));
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
}

}  // namespace

extern "C" void TBXAPI ControlInit(HWND window, const CREATESTRUCTA* create)
{
    if (!window || !create)
        return;
    ControlHandle h = reinterpret_cast<ControlHandle>(MemNewHandle(sizeof(ControlRecord), 2));
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(h));
    if (!h)
        return;
    void* owner = GetWindowPtr(GetParent(window));
    ControlHandle* list = ControlListOf(owner);
    if (!owner || !list) {
        FreeRecord(window, h);
        return;
    }
    SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) & ~WS_EX_NOPARENTNOTIFY);

    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    CNTLImage image = {};
    // Only a creation parameter that is there is read; a window without id
    // and without one goes on to the other sources.
    if (create->lpCreateParams) {
        memcpy(&image, create->lpCreateParams, sizeof image);
    } else if (ClassIs(window, "CDEF0")) {
        ImageFromButtonStyle(window, text, &image);
    } else if (!GetAppearanceClassDefaults(window, text, &image)) {
        char* end = nullptr;
        long id = strtol(text, &end, 10);
        if (end == text || id < -32768 || id > 32767 || !ImageFromResource(static_cast<SInt16>(id), &image)) {
            FreeRecord(window, h);
            return;
        }
    }

    ControlPtr c = *h;
    c->nextControl = *list;
    *list = h;
    RECT r = RectInParent(window);
    c->contrlRect = {static_cast<SInt16>(r.top), static_cast<SInt16>(r.left), static_cast<SInt16>(r.bottom),
                     static_cast<SInt16>(r.right)};
    c->contrlOwner = owner;
    c->contrlVis = image.visible ? 255 : 0;
    c->contrlValue = image.value;
    c->contrlMin = image.min;
    c->contrlMax = image.max;
    c->contrlPrevProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    c->contrlRfCon = image.refCon;
    c->contrlHwnd = window;
    c->contrlProcID = image.procID;
    c->contrlVariant = image.procID & 0xF;

    SetControlTitle(h, image.title);
    SendMessageA(window, kCtlMsgSetValue, 0, (*h)->contrlValue);
    SendMessageA(window, kCtlMsgSetMin, 0, (*h)->contrlMin);
    SendMessageA(window, kCtlMsgSetMax, 0, (*h)->contrlMax);

    SInt16 words[5] = {(*h)->contrlMin, (*h)->contrlMax, (*h)->contrlValue,
                       static_cast<SInt16>(image.refCon >> 16), static_cast<SInt16>(image.refCon & 0xFFFF)};
    SInt32 size = sizeof words;
    TbxSendControlData(h, kCtlMsgSetData, FourCC("VNDG"), 0, &size, words);
}

extern "C" void TBXAPI ControlClose(HWND window)
{
    ControlHandle h = GetControlHandle(window);
    if (!h || !*h || !(*h)->contrlOwner)
        return;
    if (ControlHandle* list = ControlListOf((*h)->contrlOwner)) {
        for (ControlHandle* link = list; *link; link = &(**link)->nextControl) {
            if (*link == h) {
                *link = (*h)->nextControl;
                break;
            }
        }
    }
    MemDisposeHandle(&(*h)->contrlData);
    if (WNDPROC prev = (*h)->contrlPrevProc)
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prev));
    FreeRecord(window, h);
}

extern "C" ControlHandle TBXAPI GetControlHandle(HWND window)
{
    return window ? reinterpret_cast<ControlHandle>(GetWindowLongPtrA(window, GWLP_USERDATA)) : nullptr;
}

extern "C" WNDPROC TBXAPI GetControlDefWndProc(HWND window)
{
    ControlPtr c = Record(window);
    return c ? c->contrlPrevProc : nullptr;
}

OSErr TbxSendControlData(ControlHandle control, UINT message, OSType tag, SInt16 part, SInt32* size, void* data)
{
    if (!control || !*control || !size)
        return paramErr;
    HWND window = (*control)->contrlHwnd;
    if (!window || SendMessageA(window, kCtlMsgIdentify, 0, 0) != kCtlOkAnswer)
        return errMessageNotSupported;
    ControlDataBlock block = {tag, part, *size, data};
    OSErr err = static_cast<OSErr>(SendMessageA(window, message, 0, reinterpret_cast<LPARAM>(&block)));
    if (message == kCtlMsgGetData)
        *size = block.size;
    return err;
}

UInt32 TbxControlFeatures(ControlHandle control)
{
    if (!control || !*control || !(*control)->contrlHwnd)
        return 0;
    HWND window = (*control)->contrlHwnd;
    if (SendMessageA(window, kCtlMsgIdentify, 0, 0) != kCtlOkAnswer)
        return 0;
    return static_cast<UInt32>(SendMessageA(window, kCtlMsgFeatures, 0, 0));
}
