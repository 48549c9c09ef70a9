#pragma once

// Dialog layouts as TBX keeps them: Win32 dialog templates read into
// dialog and item-list records, the kind and item-code tables that turn a
// template's style words into Toolbox kinds and Win32 styles, and the
// 'DLOG' and 'DITL' resource data built from a template.  Templates come
// from resource libraries and add-ons of other people: every read is
// checked against the resource's size.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tbxdlg {

// A name-or-number field of a template: a string, or 0xFFFF and a number.
struct NameOrNumber {
    std::u16string name;
    uint16_t number = 0;
    bool isNumber = false;
};

struct ItemTemplate {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t id = 0;
    NameOrNumber className;
    NameOrNumber title;
};

struct DialogTemplate {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    NameOrNumber className;
    std::u16string title;
    std::vector<ItemTemplate> items;
};

// Reads a plain (not extended) dialog template.  False, with `error` set,
// when the bytes do not hold the header and every item the count promises.
// A font block (DS_SETFONT) and items' creation data are skipped.
bool ParseDialogTemplate(const uint8_t* bytes, size_t size, DialogTemplate& out, std::string* error = nullptr);

// Turns template text into the program's 8-bit text (the Win32 side passes
// the ANSI code page conversion).
using Narrow = std::function<std::string(const std::u16string&)>;

// The class name of a template field; the system's predefined atoms
// (0x80 button ... 0x85 combo box) by their names.
std::string ClassNameOf(const NameOrNumber& name, const Narrow& narrow);

// Dialog kinds: the low six bits of a template's style.
enum class OuterRect : uint8_t { Adjusted, Grown3, TopStrip, LeftStrip };
struct DialogKind {
    int16_t procID = 0;
    bool goAway = false;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    OuterRect outer = OuterRect::Adjusted;
};
// Codes 0, 39 and 56 to 63 are read as 40.
int DialogKindCode(uint32_t templateStyle);
DialogKind DialogKindOf(int code);

// Item codes: the low byte of an item template's style.
constexpr int16_t kItemDisabled = 128;
enum ItemType : int16_t {
    userItem = 0,
    btnCtrl = 4,
    chkCtrl = 5,
    radCtrl = 6,
    resCtrl = 7,
    statText = 8,
    editText = 16,
    iconItem = 32,
    picItem = 64,
};
uint32_t ItemWindowStyle(int code);  // uses code & 0x7F
int16_t ItemTypeOfCode(int code);     // with the disabled bit for codes 16..31
// The item code of a Toolbox item type (AppendDialogItem).
int ItemCodeOfType(int16_t type);
// True for the types whose handle is a control (bit 2 of the type).
inline bool IsControlType(int16_t type) { return (type & 4) != 0; }

// Title suffixes: everything from the first '#' is cut off.  For a modal
// dialog "#L<n>" adds (n & 0xFF) << 8 and "#R<n>" adds n & 0xFF to
// `titleItems`.
std::string CutTitle(const std::string& title, bool modal, uint16_t& titleItems);

// The 'DLOG' and 'ALRT' resource data.  The template copy is a 32-bit
// handle token (memory-manager handles lie below 4 GB).
#pragma pack(push, 2)
struct DlogRecord {
    int16_t top, left, bottom, right;
    int16_t procID;
    uint8_t visible;
    uint8_t unused1;
    uint8_t goAwayFlag;
    uint8_t unused2;
    int16_t kind;
    uint8_t unused3[8];
    uint8_t title[256];  // counted
    uint32_t templateHandle;
};
#pragma pack(pop)
static_assert(sizeof(DlogRecord) == 284);
static_assert(offsetof(DlogRecord, procID) == 8);
static_assert(offsetof(DlogRecord, goAwayFlag) == 12);
static_assert(offsetof(DlogRecord, kind) == 14);
static_assert(offsetof(DlogRecord, title) == 24);
static_assert(offsetof(DlogRecord, templateHandle) == 280);

// Fills everything but the template handle.
void FillDlogRecord(const DialogTemplate& t, const Narrow& narrow, DlogRecord& out);

// The 'DITL' resource data: count minus one, then 16 bytes per item.
constexpr size_t kDitlEntrySize = 16;
std::vector<uint8_t> BuildDitl(const DialogTemplate& t, const Narrow& narrow);
// The 'CNTL' number of an item title: its leading decimal number, or when
// that is 0 the number after its first character.
int16_t ControlNumberOfTitle(const std::string& title);

}  // namespace tbxdlg
