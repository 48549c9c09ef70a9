#pragma once

// The Control Manager: the control record that every control window
// carries, the private messages through which the manager talks to a
// control window, and the standard and Appearance control classes.

#include <windows.h>

#include <cstddef>

#include "include/tbx_types.h"

struct ControlRecord;
typedef ControlRecord* ControlPtr;
typedef ControlPtr* ControlHandle;

typedef void(TBXAPI* ControlActionProcPtr)(ControlHandle control, SInt16 part);
// User-pane procedures (set with the 'draw' and 'hitt' tags).
typedef void(TBXAPI* ControlUserPaneDrawProcPtr)(ControlHandle control, SInt16 part);
typedef SInt16(TBXAPI* ControlUserPaneHitTestProcPtr)(ControlHandle control, Point where);
// Key filter of edit fields: 1 lets the character through.
typedef SInt16(TBXAPI* ControlKeyFilterProcPtr)(ControlHandle control, SInt16* keyCode, char* charCode,
                                                 UInt16* modifiers);

// In-memory record; pointer fields are pointer-sized, so use sizeof.
struct ControlRecord {
    ControlHandle nextControl;
    void* contrlOwner;  // window record of the parent window
    Rect contrlRect;    // owner content coordinates
    UInt8 contrlVis;    // 255 visible
    UInt8 contrlHilite; // 255 inactive
    SInt16 contrlValue;
    SInt16 contrlMin;
    SInt16 contrlMax;
    WNDPROC contrlPrevProc;
    Handle contrlData;
    ControlActionProcPtr contrlAction;
    SInt32 contrlRfCon;
    Str255 contrlTitle;
    HWND contrlHwnd;
    SInt16 contrlPart;
    SInt16 contrlProcID;
    SInt16 contrlVariant;
    UInt16 contrlFlags;
    ControlHandle contrlSuper;
    SInt16 contrlAux;
};

enum : UInt16 {
    kCtlFlagTabStopTaken = 0x0001,  // WS_TABSTOP taken away while hidden
    kCtlFlagHidden = 0x0002,        // hidden with HideControl
};

// The creation parameter of a control window (and the 'CNTL' resource,
// whose first eight bytes hold left, top, width, height instead).
#pragma pack(push, 1)
struct CNTLImage {
    Rect rect;
    SInt16 value;
    UInt8 visible;
    UInt8 filler;
    SInt16 max;
    SInt16 min;
    SInt16 procID;
    SInt32 refCon;
    Str255 title;
};
#pragma pack(pop)
static_assert(sizeof(CNTLImage) == 278);
static_assert(offsetof(CNTLImage, procID) == 16 && offsetof(CNTLImage, refCon) == 18 &&
              offsetof(CNTLImage, title) == 22);

// lParam of the tagged-data messages.
struct ControlDataBlock {
    OSType tag;
    SInt32 part;
    SInt32 size;  // the get message writes the actual size back
    void* data;
};

// Reply of kCtlMsgBestRect.
struct ControlBestRect {
    SInt16 height;
    SInt16 width;
    SInt16 baselineOffset;
};

// The control-window protocol.
enum : UINT {
    kCtlMsgDraw = 0x8064,
    kCtlMsgTrack = 0x8065,
    kCtlMsgSetMin = 0x8066,
    kCtlMsgSetValue = 0x8067,
    kCtlMsgSetMax = 0x8068,
    kCtlMsgBestRect = 0x8098,
    kCtlMsgFeatures = 0x809D,
    kCtlMsgSetData = 0x809E,
    kCtlMsgGetData = 0x809F,
    kCtlMsgIdentify = 0x80A3,
};
constexpr LRESULT kCtlOkAnswer = 0x206F6B20;  // " ok "

enum : UInt32 {
    kCtlFeatureEmbedding = 2,
    kCtlFeatureData = 64,
    kCtlFeatureBestRect = 512,
};

enum : OSErr {
    errMessageNotSupported = -30580,
    errDataNotSupported = -30581,
    errUnknownControl = -30584,
    errNoRootControl = -30586,
    errInvalidPartCode = -30588,
    errControlIsNotEmbedder = -30590,
    errDataSizeMismatch = -30591,
    errCantEmbedIntoSelf = -30594,
    errItemNotControl = -30596,
    appearanceClientRegisteredErr = -30561,
    appearanceProcessRegisteredErr = -30562,
};

enum : SInt16 {
    kControlButtonPart = 10,
    kControlCheckBoxPart = 11,
    kControlUpButtonPart = 20,
    kControlDownButtonPart = 21,
    kControlPageUpPart = 22,
    kControlPageDownPart = 23,
    kControlIndicatorPart = 129,
    kControlInactivePart = 255,
};

// Data of the 'font' tag.
struct ControlFontStyleRec {
    SInt16 flags;
    SInt16 font;
    SInt16 size;
    SInt16 style;
    SInt16 mode;
    SInt16 just;
    UInt16 foreColor[3];
    UInt16 backColor[3];
};
static_assert(sizeof(ControlFontStyleRec) == 24);

// Data of the 'cont' tag.
struct ControlButtonContentInfo {
    SInt16 contentType;
    SInt16 filler;
    union {
        SInt16 resID;
        UInt32 handle;  // HICON or HBITMAP (32-bit values on this platform)
    };
};
static_assert(sizeof(ControlButtonContentInfo) == 8);

enum : SInt16 {
    kControlContentTextOnly = 0,
    kControlContentIconRes = 2,
    kControlContentPictRes = 3,
    kControlContentIconHandle = 130,
    kControlContentPictHandle = 131,
};

extern "C" {
// Binding, for the control classes of every library.
void TBXAPI ControlInit(HWND window, const CREATESTRUCTA* create);
void TBXAPI ControlClose(HWND window);
ControlHandle TBXAPI GetControlHandle(HWND window);
WNDPROC TBXAPI GetControlDefWndProc(HWND window);

ControlHandle TBXAPI NewControl(void* window, const Rect* boundsRect, ConstStr255Param title, Boolean visible,
                                SInt16 value, SInt16 min, SInt16 max, SInt16 procID, SInt32 refCon);
ControlHandle TBXAPI GetNewControl(SInt16 controlID, void* window);
void TBXAPI DisposeControl(ControlHandle control);
void TBXAPI KillControls(void* window);

void TBXAPI SetControlValue(ControlHandle control, SInt16 value);
void TBXAPI SetControlMinimum(ControlHandle control, SInt16 min);
void TBXAPI SetControlMaximum(ControlHandle control, SInt16 max);
SInt16 TBXAPI GetControlValue(ControlHandle control);
SInt16 TBXAPI GetControlMinimum(ControlHandle control);
SInt16 TBXAPI GetControlMaximum(ControlHandle control);
SInt16 TBXAPI GetControlVariant(ControlHandle control);
SInt32 TBXAPI GetControlReference(ControlHandle control);
void TBXAPI SetControlReference(ControlHandle control, SInt32 refCon);
void TBXAPI SetControlAction(ControlHandle control, ControlActionProcPtr action);
void TBXAPI setcontroltitle(ControlHandle control, const char* text);
void TBXAPI SetControlTitle(ControlHandle control, StringPtr title);
int TBXAPI getcontroltitle(ControlHandle control, char* buffer);
int TBXAPI GetControlTitle(ControlHandle control, StringPtr title);

void TBXAPI HideControl(ControlHandle control);
void TBXAPI ShowControl(ControlHandle control);
void TBXAPI Draw1Control(ControlHandle control);
void TBXAPI DrawControls(void* window);
void TBXAPI HiliteControl(ControlHandle control, SInt16 state);
void TBXAPI MoveControl(ControlHandle control, SInt16 h, SInt16 v);
void TBXAPI SizeControl(ControlHandle control, SInt16 w, SInt16 h);

SInt16 TBXAPI FindControl(Point thePoint, void* window, ControlHandle* whichControl);
SInt16 TBXAPI findcontrol(const Point* thePoint, void* window, ControlHandle* whichControl);
SInt16 TBXAPI TrackControl(ControlHandle control, Point startPoint, ControlActionProcPtr actionProc);

// Appearance.
SInt32 TBXAPI RegisterAppearanceClient();
SInt32 TBXAPI UnregisterAppearanceClient();
void TBXAPI InstallControlFilterProc(SInt16 procID, void* proc);
HFONT TBXAPI GetFontFromFontStyleRec(const ControlFontStyleRec* style);
OSErr TBXAPI SetGetFontStyleTag(HWND window, UINT message, ControlDataBlock* block, LONG leftBits, LONG rightBits,
                                LONG centreBits);

// The native dialog manager's helpers that the Appearance classes use.
LRESULT CALLBACK NormalTabFocusWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int TBXAPI SecondsToSystemTime(SInt32 seconds, SYSTEMTIME* time);
int TBXAPI SystemTimeToSeconds(const SYSTEMTIME* time, SInt32* seconds);
}

// Inside TBX.
inline const ControlActionProcPtr kUseControlAction = reinterpret_cast<ControlActionProcPtr>(intptr_t(-1));
// Sends a tagged-data message after checking that the window speaks the
// protocol: 0, or an error code.
OSErr TbxSendControlData(ControlHandle control, UINT message, OSType tag, SInt16 part, SInt32* size, void* data);
// Appearance client state, for the keyboard routing and embedding calls.
bool TbxAppearanceRegistered();
HFONT TbxAppearanceFont(int entry);
// Feature bits of a control (kCtlMsgFeatures), 0 when it does not answer.
UInt32 TbxControlFeatures(ControlHandle control);
