#pragma once

// Readers of the dialog resources that come from the calling modules (so
// from add-ons of other people): the layout extension 'VNDG' in the
// dialect of the emulating dialog manager, the help resources 'VNDH' and
// 'VNPH', the module identity 'MDID', and the remembered dialog and
// monitor rectangles of the registry.  Every count, record and text is
// checked against the payload; a damaged layout extension is an error.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dk {

// One page of a tab control record.
struct TabPageEntry {
    int16_t layoutId = 0;
    int16_t iconId = 0;
    std::string title;
};

// One record of 'VNDG'; the fields its type carries are filled.
struct LayoutRecord {
    int16_t item = 0;
    int16_t type = 0;
    int16_t subtype = 0;
    int16_t font = 0;
    bool hasFont = false;
    int16_t radioGroup = 0;
    std::vector<int16_t> values;      // multi-state values (types 2, 3) or words (type 20)
    int16_t listFlags = 0;            // type 4
    std::vector<TabPageEntry> pages;  // type 7
    int16_t linkedItem = 0;           // type 8, subtype 1
    int16_t pageDivisor = 0;          // type 10
    std::string minText, maxText;     // type 13, subtypes 3 to 9
    int16_t maxLength = 0;            // type 13, subtypes 0 and 2
    int16_t editFlags = 0;            // type 13
    int16_t justification = 0;        // type 14
    int16_t resourceId = 0;           // types 17, 18
    uint8_t thirdFlag = 0;            // type 19
};

struct LayoutExtension {
    int16_t firstWord = 0;
    int16_t growMode = 0;
    std::vector<LayoutRecord> records;
};

// False, with `error`, when a record runs past the payload, a count or
// value lies below its minimum or a record has an unknown type.
bool ReadLayoutExtension(const uint8_t* data, size_t size, LayoutExtension& out, std::string* error = nullptr);
// The grow mode alone (second word); 0 when the payload is too short.
int16_t LayoutGrowMode(const uint8_t* data, size_t size);

// Edit-text limits of a type 13 record for subtypes 3 to 9; a text that
// does not scan takes the kind's default.
struct EditLimits {
    bool integer = false;
    int32_t minInteger = 0, maxInteger = 0;
    double minReal = 0, maxReal = 0;
};
EditLimits ReadEditLimits(int16_t subtype, const std::string& minText, const std::string& maxText);

// Help resources: a 16-bit count (not used), then entries of an item
// number and one text ('VNDH') or two ('VNPH') up to the end.  Calls
// `entry` for each complete entry; false when the payload ends inside one.
bool WalkHelpEntries(const uint8_t* data, size_t size, bool palette,
                     const std::function<void(int16_t item, const char* first, const char* second)>& entry);
// Help counts of items 1 to itemCount (index 0 unused); other items skipped.
std::vector<int16_t> CountItemHelp(const uint8_t* data, size_t size, bool palette, int itemCount);
// The first text of the index-th entry (1-based) of the item, cut to
// `maxLength` characters; empty when there is none.
std::string FindItemHelpText(const uint8_t* data, size_t size, bool palette, int16_t item, int index,
                             size_t maxLength);

// 'MDID' 32500: its first two 32-bit words; (0, 0) when too short.
struct ModuleId {
    int32_t first = 0;
    int32_t second = 0;
};
ModuleId ReadModuleId(const uint8_t* data, size_t size);

// One remembered rectangle; also its registry form (28 bytes).
struct DialogRectRecord {
    int32_t dialogId = 0;
    int32_t moduleId1 = 0;
    int32_t moduleId2 = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
constexpr size_t kDialogRectBytes = 28;
constexpr size_t kMonitorRectBytes = 16;

struct MonitorRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const MonitorRect&) const = default;
};

// Order of the table: dialog id unsigned, then both module ids signed.
int CompareDialogRects(const DialogRectRecord& a, const DialogRectRecord& b);
// False when the size is not count × 28 bytes.
bool ReadDialogRects(const uint8_t* data, size_t size, uint32_t count, std::vector<DialogRectRecord>& out);
std::vector<uint8_t> WriteDialogRects(const std::vector<DialogRectRecord>& records);
bool ReadMonitorRects(const uint8_t* data, size_t size, uint32_t count, std::vector<MonitorRect>& out);
std::vector<uint8_t> WriteMonitorRects(const std::vector<MonitorRect>& monitors);
// Binary search of a sorted table; -1 when the key is not there.
int FindDialogRect(const std::vector<DialogRectRecord>& sorted, int32_t id, int32_t module1, int32_t module2);
// Sets the record of the key or appends it and sorts again.
void StoreDialogRect(std::vector<DialogRectRecord>& table, const DialogRectRecord& record);

}  // namespace dk
