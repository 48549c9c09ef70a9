#pragma once

// Context help texts of a dialog ('DLGH' resource data): two bytes not
// read, then entries up to the end: a 16-bit item number and the help
// text, zero-terminated.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tbxdlg {

// The help text of `item`: false when no entry names it, or its text is
// empty or not ended inside the data.
bool FindItemHelp(const uint8_t* data, size_t size, int item, std::string& text);

}  // namespace tbxdlg
