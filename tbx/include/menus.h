#pragma once

// Menu Manager services that other managers call.

#include "include/tbx_types.h"

// (menu id << 16) | item of the shortcut for a key event, 0 when none;
// with `test` clear the command is carried out.
SInt32 TBXAPI ShortCutKey(EventRecord* event, Boolean test);
