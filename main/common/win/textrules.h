// The system's text rules for the character helpers.
#pragma once

#include <cstdint>

// Installs the system's comparison, upper-casing, lead bytes and text
// widths and sets the single-byte flags from the system's double-byte
// support.  Called once during initialisation, before any text is handled.
int32_t CHReset();
