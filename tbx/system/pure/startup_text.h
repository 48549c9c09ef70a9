#pragma once

// Texts that start-up reads from outside: the command line and the
// document-type descriptions of the program's string table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tbxcore {

enum StartSwitch : uint32_t {
    kSwitchAutomation = 1,
    kSwitchRegServer = 2,
    kSwitchUnregServer = 4,
    kSwitchEmbedding = 8,
};

// Splits a command line: blanks, tabs, CR and LF separate; a double quote
// toggles quoting and is dropped; inside quotes a blank is kept and a tab
// becomes '_'.  `isLeadByte` (may be null) keeps double-byte characters whole.
std::vector<std::string> SplitCommandLine(const std::string& line, bool (*isLeadByte)(unsigned char));

// The switch an argument is (whole argument, any letter case), else 0.
uint32_t SwitchOf(const std::string& argument);

struct CommandLine {
    uint32_t switches = 0;
    std::vector<std::string> documents;  // the arguments that are no switch
};
CommandLine ParseCommandLine(const std::string& line, bool (*isLeadByte)(unsigned char));

// "description#kind[ icon] ext ext ..."; kind 2 carries no icon index.
struct DocumentType {
    std::string description;
    int kind = 0;
    int icon = 0;
    std::vector<std::string> extensions;
};
// Nothing for a malformed entry, a kind outside 0..3, no extension, or an
// extension that could name another registry key (a backslash or a
// control character).
std::optional<DocumentType> ParseDocumentType(const std::string& text);

// Window placement: a coordinate left of or above the area, or within 10
// pixels of its right or bottom edge, moves to the area's left or top.
struct IntRect {
    int32_t left, top, right, bottom;
};
IntRect ComputePlacement(const IntRect& monitorArea, const IntRect& desktop,
                         int32_t x, int32_t y, int32_t width, int32_t height);

}  // namespace tbxcore
