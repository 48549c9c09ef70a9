#pragma once

// Win32-free layer of the toolbar and the status bar: command words, the
// stored forms of the toolbar (placement, button list, default list,
// image table), the frame geometry and the texts of the status bar.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tbxbar {

// Command words: menu number in bits 8-15, item in bits 0-7; items from
// 256 on carry 0xFF in bits 0-7 and the item minus 255 in bits 16-23.
uint32_t MakeCommandID(int16_t menu, int16_t item);
int16_t CmdItemNum(uint32_t command);
inline int16_t CmdMenuNum(uint32_t command) { return int16_t((command >> 8) & 0xFF); }

// Button styles of the stored lists.
enum : uint16_t { kStyleButton = 0, kStyleSeparator = 1, kStyleCheck = 2 };
constexpr uint16_t kAddOnMark = 0xFFFE;
constexpr uint16_t kListEnd = 0xFFFF;
constexpr uint32_t kSavedTag = 0x6D766572;  // 'mver'

// The saved form of an add-on menu's button (the application's callbacks
// make and read it).
struct AddOnButton {
    int32_t a = 0, b = 0;
    int16_t c = 0, d = 0;
};

struct SavedButton {
    // 0 for a separator and an add-on entry.  16 bits, as the stored lists
    // have always held them: a command whose item number needs more bits
    // (item 256 on) is not saved.
    uint16_t command = 0;
    uint16_t style = kStyleButton;
    bool addOn = false;
    AddOnButton saved;
};

// The "State" value: tag, layout version, count, zero, entries.
std::vector<uint8_t> BuildSavedList(uint32_t version, const std::vector<SavedButton>& buttons);
// False when the value is not a valid list of this layout version; the
// entries that fit are read, a cut entry ends the list.
bool ParseSavedList(const uint8_t* data, size_t size, uint32_t version, std::vector<SavedButton>& out);

// 'TBDS': 16-bit values up to 0xFFFF; 0 a separator, 0xFFFE an add-on
// entry of 8 values, else a command id.
std::vector<SavedButton> ParseDefaultList(const uint8_t* data, size_t size);

// 'TIMG': count, unused word, then (menu number, image count) pairs.
struct ImageEntry {
    int16_t menu = 0;
    int16_t count = 0;
    int first = -1;  // index in the toolbar's image list, -1 until loaded
};
bool ParseImageTable(const uint8_t* data, size_t size, std::vector<ImageEntry>& out);
// The image of a command, -1 when it has none.
int ImageOfCommand(const std::vector<ImageEntry>& table, uint32_t command);

// The "Status" value of the toolbar (28 bytes, little-endian).
enum : int32_t { kModeFloating = 1, kModeDocked = 2 };
enum : int32_t { kSideLeft = 1, kSideTop = 2, kSideRight = 3, kSideBottom = 4 };
struct Box {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const Box& o) const { return left == o.left && top == o.top && right == o.right && bottom == o.bottom; }
};
struct Placement {
    int32_t shown = 1;
    int32_t mode = kModeDocked;
    int32_t side = kSideTop;
    Box floating;
};
constexpr size_t kPlacementSize = 28;
void WritePlacement(const Placement& p, uint8_t out[kPlacementSize]);
// Defaults (shown, docked at the top) when the value is not 28 bytes.
Placement ReadPlacement(const uint8_t* data, size_t size);

// A floating rectangle moved left and up so that its corner stays at
// least 5 pixels inside the monitor's right and bottom edges.
Box KeepOnMonitor(Box floating, const Box& monitor);

// The dock strip in frame client coordinates (client = the frame's client
// area without the status bar) and the toolbar inside the dock window.
struct DockLayout {
    Box strip;
    Box toolbar;
};
DockLayout LayoutDock(int32_t side, const Box& client, int buttonWidth, int buttonHeight, int edgeHeight, bool newLayout);

// The main window: the client area without the docked strip.
Box MainArea(const Box& client, int32_t side, const Box& strip, bool docked);

// Tooltip text of a menu item: single ampersands go, doubled ones become
// three (the tooltip shows one then).
std::string TooltipText(const std::string& itemText);
// Menu paths of the customise dialog: every ampersand removed.
std::string WithoutAmpersands(const std::string& text);

// Status bar.
struct StatusParts {
    int ends[3];
};
StatusParts LayoutStatusParts(int clientWidth, bool maximised, int scrollWidth, int driveWidth, int memoryWidth);
// "%4.1f " / "%3.2f " and a unit name: the first below 1024 MB, the
// second (gigabytes) from there.
std::string FormatMegabytes(double megabytes, const std::string& unitMB, const std::string& unitGB);
// Splits "MB#GB".
void SplitUnits(const std::string& units, std::string& mb, std::string& gb);
// Memory modes 0, 1, 2 (2 only when the Win16 service answers).
int NextMemoryMode(int mode, bool win16Answers);
// Drive letters A..Z in `usable` (bit 0 = 'A'): the next one after
// `current`, wrapping; `current` when there is none.
char NextDrive(char current, uint32_t usable);

}  // namespace tbxbar
