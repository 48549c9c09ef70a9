#pragma once

// The binary interface that both dialog managers offer: the three function
// tables with their slot numbers and names, the dialog callback, and the
// records that cross the tables.  Callers are built against the slot
// numbers alone, so both managers compile this one header.
//
// Win64: a table is an array of pointer-sized function pointers (slot n is
// entry n).  What the interface calls 32-bit but can carry a pointer, a
// handle or a window (callback user data and parameter, tree items, icon
// handles) is pointer-sized; 32-bit special values such as -1 are
// sign-extended.  Records keep their field order; use sizeof.

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#define DK_CDECL __attribute__((ms_abi))
#else
#define DK_CDECL
#endif

namespace dk {

// Every slot is called through this type after a cast to its real one.
typedef void(DK_CDECL* SlotProc)();

constexpr int kDkFtSlots = 257;
constexpr int kDkTbxFtSlots = 11;
constexpr int kWmFtSlots = 18;

// The names of the slots, slot n at index n.
extern const char* const kDkFtNames[kDkFtSlots];
extern const char* const kDkTbxFtNames[kDkTbxFtSlots];
extern const char* const kWmFtNames[kWmFtSlots];

// The slot of a name, -1 when the table has no such slot.
int DkFtSlot(const char* name);
int DkTbxFtSlot(const char* name);
int WmFtSlot(const char* name);

// Dialog kinds.
enum DialogKind : int16_t {
    DKKindTabPage = 1,
    DKKindAlert = 2,
    DKKindModal = 4,
    DKKindModeless = 8,
    DKKindPalette = 16,
};

// Item types.
enum ItemType : int16_t {
    DKItemNone = 0,
    DKItemButton = 1,
    DKItemCheckBox = 2,
    DKItemRadioButton = 3,
    DKItemListBox = 4,
    DKItemPopupMenu = 6,
    DKItemTabControl = 7,
    DKItemLittleArrows = 8,
    DKItemProgressBar = 9,
    DKItemScrollBar = 10,
    DKItemSlider = 11,
    DKItemDateTime = 12,
    DKItemEditText = 13,
    DKItemStaticText = 14,
    DKItemGroupBox = 15,
    DKItemSeparator = 16,
    DKItemIcon = 17,
    DKItemPicture = 18,
    DKItemUserItem = 19,
    DKItemOther = 20,
    DKItemTreeView = 21,
    DKItemListView = 22,
};

// Messages of the dialog callback.
enum DialogMessage : int16_t {
    DK_IDLE = 0,
    DK_INIT = 1,
    DK_CLOSE = 2,
    DK_CLICK = 3,
    DK_DOUBLECLICK = 4,
    DK_CHANGE = 5,
    DK_TRACK = 6,
    DK_CURSOR = 7,
    DK_FOCUS = 8,
    DK_KEY = 9,
    DK_SHORTCUT = 10,
    DK_DRAWUSERITEM = 11,
    DK_DRAWUSERITEM2 = 12,
    DK_RESIZE = 13,
    DK_ACTIVATE = 14,
    DK_DRAWENTRY = 15,
    DK_DRAGDROP = 16,
};

// Message, dialog id, item, the dialog's user data, message parameter.
typedef int16_t(DK_CDECL* DKDialogCallback)(int16_t message, int16_t dialogId, int16_t item, intptr_t userData,
                                            intptr_t parameter);

// The caller zero-fills the record before it sets what it uses.
struct DKInitRec {
    int8_t majorVersion;
    int8_t minorVersion;
    int8_t revision;
    char unitMarks[10][4];  // N, S, E, W, grad, radian, alt. degree, degree, minute, second
    double lengthScale;     // millimetres per model unit
    void* quickDrawGlobals; // the caller's TBX `qd`
    int16_t dragDropMenuId; // read from version 1.0.4 on
    char callerText[256];
    int16_t keptValue;
    int16_t editMenuId;
    void* frameWindow;      // HWND; null: the desktop window
    void* clientWindow;     // HWND; null: the frame window
    char stopTitle[32];
    char cautionTitle[32];
    char noteTitle[32];
};
static_assert(offsetof(DKInitRec, unitMarks) == 3);
static_assert(offsetof(DKInitRec, lengthScale) == 48);

// Number formats of value formatting and parsing.
struct DKValueFormat {
    double northAngle;
    int32_t lengthUnit;
    int32_t lengthDecimals;
    int32_t fractionDenominator;
    int32_t realDecimals;
    int32_t angleUnit;
    int32_t angleDecimals;
    int32_t angleDmsPrecision;
    int32_t directionUnit;
    int32_t directionDecimals;
    int32_t directionDmsPrecision;
    int32_t showZeroFeet;
    int32_t showZeroInches;
};
static_assert(sizeof(DKValueFormat) == 56);

// Parameter of the item messages 3, 4, 7, 11 and 12.
struct DKItemEventRec {
    void* control;  // ControlHandle
    int16_t left, top, right, bottom;
    int16_t pointH, pointV;
    int16_t modifiers;  // 1 Ctrl, 2 Alt, 4 Shift
    int16_t zero;
};

// Filled by DKGetItemUnderMouse.
struct DKMouseItemRec {
    int16_t dialogId;
    int16_t item;
    int16_t left, top, right, bottom;
    int16_t mouseH, mouseV;
    int16_t modifiers;
    int16_t button;
};
static_assert(sizeof(DKMouseItemRec) == 20);

}  // namespace dk
