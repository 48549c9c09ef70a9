#pragma once

// State and helpers shared by the Control Manager and the control classes.

#include <windows.h>

#include <vector>

#include "include/controls.h"

namespace ctl {

// Head of the owner window's controlList, null when the window record is
// not available.
ControlHandle* ControlListOf(void* owner);
// The Win32 window of a window record (its port's window).
HWND OwnerWindow(void* owner);
// The controls of an owner in walking order (controlList, or the item list
// of an embedding dialog).
std::vector<ControlHandle> OwnerControls(void* owner);

// The record of a control window, null when it has none.
inline ControlPtr Record(HWND window)
{
    ControlHandle h = GetControlHandle(window);
    return h ? *h : nullptr;
}

// Window rectangle in the client coordinates of its parent.
RECT RectInParent(HWND window);
// Case-blind test of a window's class name.
bool ClassIs(HWND window, const char* name);
// Counted <-> zero-terminated.
void CopyCounted(unsigned char* counted, const char* text);

// The class defaults of the Appearance classes for a window made from a
// dialog template: true when the class has them.
bool GetAppearanceClassDefaults(HWND window, const char* text, CNTLImage* image);

// Calls the action procedure as (control, part).
void CallAction(ControlActionProcPtr action, ControlHandle control, SInt16 part);

// Registration of the standard classes at start and end.
bool RegisterStandardClasses();
void UnregisterStandardClasses();

// Sends WM_NCHITTEST on to the parent so that the window layer records it.
void ForwardHitTest(HWND window, WPARAM wParam, LPARAM lParam);

// The protocol answers of a class that keeps its value in the record only:
// it identifies itself, has `features`, and takes the value, limit, track
// and draw messages without doing anything.  True when `message` is one
// of those.
bool PassiveProtocolAnswer(UINT message, LRESULT features, LRESULT* answer);

}  // namespace ctl

namespace ctl {
// The pop-up menu class "CDEF63" and its procedure (the base of the
// Appearance pop-up button).
bool RegisterPopUpClass();
void UnregisterPopUpClass();
LRESULT CALLBACK PopUpProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace ctl

namespace ctl {

// Registers `name` as a superclass of the system class `base`: the
// base's procedure goes to *baseProc.
bool RegisterSuperclass(const char* base, const char* name, WNDPROC proc, WNDPROC* baseProc);

// Base procedures of the Appearance classes, by base class.
struct AppearanceBases {
    WNDPROC button, statik, edit, tabs, trackbar, progress, updown, scrollbar, datetime, popup;
};
AppearanceBases& Bases();

// Window procedures of the Appearance classes.
LRESULT CALLBACK AppButtonProc(HWND, UINT, WPARAM, LPARAM);      // "AMCDEF2", "AMCDEF23", "AMCDEF129"
LRESULT CALLBACK AppPopUpProc(HWND, UINT, WPARAM, LPARAM);       // "AMCDEF25"
LRESULT CALLBACK AppTabsProc(HWND, UINT, WPARAM, LPARAM);        // "AMCDEF8"
LRESULT CALLBACK AppSeparatorProc(HWND, UINT, WPARAM, LPARAM);   // "AMCDEF9"
LRESULT CALLBACK AppGroupBoxProc(HWND, UINT, WPARAM, LPARAM);    // "AMCDEF10"
LRESULT CALLBACK AppUserPaneProc(HWND, UINT, WPARAM, LPARAM);    // "AMCDEF16", "AMCDEF16TAB"
LRESULT CALLBACK AppEditProc(HWND, UINT, WPARAM, LPARAM);        // "AMCDEF17"
LRESULT CALLBACK AppStaticTextProc(HWND, UINT, WPARAM, LPARAM);  // "AMCDEF18"
LRESULT CALLBACK AppImageProc(HWND, UINT, WPARAM, LPARAM);       // "AMCDEF19", "AMCDEF20"
LRESULT CALLBACK AppMultiPartProc(HWND, UINT, WPARAM, LPARAM);   // "AMCDEF130"
LRESULT CALLBACK AppSliderProc(HWND, UINT, WPARAM, LPARAM);      // "AMCDEF3"
LRESULT CALLBACK AppProgressProc(HWND, UINT, WPARAM, LPARAM);    // "AMCDEF5"
LRESULT CALLBACK AppArrowsProc(HWND, UINT, WPARAM, LPARAM);      // "AMCDEF6"
LRESULT CALLBACK AppScrollBarProc(HWND, UINT, WPARAM, LPARAM);   // "AMCDEF24"
LRESULT CALLBACK AppClockProc(HWND, UINT, WPARAM, LPARAM);       // "AMCDEF15"

// The edit key filter installed for procID 272, null when none.
ControlKeyFilterProcPtr EditKeyFilter();

// Hands a window's Win32 update region (taken before painting) on to the
// owner's Toolbox update region.  `area` (client coordinates) limits it;
// `onlyInUpdate`: subtract the owner's visRgn only while it is updating.
HRGN TakeUpdateRegion(HWND window);
void HandUpdateToOwner(HWND window, HRGN region, const RECT* area, bool onlyInUpdate);
// WM_PAINT of a class drawn by its base that hands its update on to the
// owner afterwards.
LRESULT PaintThenHandToOwner(HWND window, WNDPROC base, WPARAM wParam, LPARAM lParam);

// Checks of the tagged-data block shared by the classes.
inline ControlDataBlock* Block(LPARAM lParam)
{
    return reinterpret_cast<ControlDataBlock*>(lParam);
}

// Tagged data of a class whose only tag is 'font' (justification by the
// given window-style bits).
inline LRESULT FontTagOnly(HWND window, UINT message, LPARAM lParam, LONG leftBits, LONG rightBits, LONG centreBits)
{
    ControlDataBlock* block = Block(lParam);
    if (block && block->tag == FourCC("font"))
        return SetGetFontStyleTag(window, message, block, leftBits, rightBits, centreBits);
    return block ? OSErr(errDataNotSupported) : OSErr(paramErr);
}

}  // namespace ctl

namespace ctl {
// The 'rect' reply: `area` (client coordinates; null for the client
// rectangle) in the parent's client coordinates.
OSErr ClientRectInParent(HWND window, ControlDataBlock* block, const RECT* area);
}  // namespace ctl

namespace ctl {
// The dialog's default-button look follows the focus and enabling of push
// buttons ("CDEF0", "AMCDEF2", "AMCDEF23"); called before the base sees
// WM_SETFOCUS, WM_KILLFOCUS and WM_ENABLE.
void PushButtonDefaultLook(HWND window, UINT message, WPARAM wParam, WNDPROC base);
bool IsPushButtonWindow(HWND window);
}  // namespace ctl
