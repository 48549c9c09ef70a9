#pragma once

// Win32-free readers of menu descriptions: the item text of appendmenu,
// the titles of menu resources and the item attribute tables beside them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace menufmt {

struct ParsedItem {
    std::string text;
    bool separator = false;
    bool disabled = false;
    uint16_t mark = 0;
    char commandChar = 0;      // '/' character, 0 none
    bool shift = false;        // "/^x"
    bool hasIcon = false;      // '^' number
    uint8_t icon = 0;
    uint8_t iconCommand = 0;   // bits 8-15 of the '^' number: a key code
};

// Splits item text at unescaped ';' and reads the meta characters
// ! ( / ^ of each item.  `isLeadByte` marks the first byte of a
// double-byte character, which is copied whole; null for none.
std::vector<ParsedItem> ParseItemText(const char* text, bool (*isLeadByte)(uint8_t) = nullptr);

// The title of a menu resource: a final '@' and decimal digits give the
// menu id (else `resourceId`); a single '(' disables the menu and "(("
// stands for '('.  False when the '@' suffix is not a 16-bit number.
bool ParseMenuTitle(const std::string& raw, int16_t resourceId, std::string& title, int16_t& menuId,
                    bool& disabled);

struct ItemAttributes {
    int16_t icon = 0;         // -1: image from the command number
    uint8_t keyCode = 0;      // 32: the command comes from commandChar
    uint8_t commandChar = 0;
    uint16_t mark = 0;
    uint16_t style = 0;
    uint8_t modifiers = 0;
    int16_t refCon = 0;
};
constexpr size_t kItemAttributesSize = 12;

// `count` little-endian entries of 12 bytes; false when the data is short.
bool ReadItemAttributes(const uint8_t* data, size_t size, size_t count, std::vector<ItemAttributes>& out);

// The image reference of a program command number (menu number in bits
// 8-15, item in bits 0-7, item 255 adding bits 16-23): strip << 16 | index.
uint32_t ImageOfCommand(uint32_t command);

}  // namespace menufmt
