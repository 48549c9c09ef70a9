#pragma once

// What the toolbar lends the Menu Manager: the image strips that add-ons
// handed over, with their light grey still in place.

#include <windows.h>

#include "include/tbx_types.h"

// The strip that holds the 16-pixel image `index` (from 0) of menu `menu`
// among the add-on images, and that image's left edge in it; null when the
// toolbar has no such image.
HBITMAP TbxToolbarImageStrip(SInt16 menu, SInt16 index, int* left);
