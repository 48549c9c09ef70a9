#pragma once

// Pieces the scrap's files share.

#include <windows.h>

#include <cstdint>

#include "include/tbx_types.h"

namespace scrap {

// The clipboard, open for the frame window while this lives.
struct ClipboardTurn {
    ClipboardTurn();
    ~ClipboardTurn();
    ClipboardTurn(const ClipboardTurn&) = delete;
    ClipboardTurn& operator=(const ClipboardTurn&) = delete;
    bool open;
};

// Puts a global block on the open clipboard, freeing it when refused.
SInt32 HandOver(UINT format, HGLOBAL block);
// A block of a registered format: the length word, then the data.
SInt32 PutBlock(UINT format, const void* data, SInt32 length);
// Resizes the handle to `length` and copies the data in: the length, or -108.
SInt32 FillHandle(Handle destination, const void* data, SInt32 length);

SInt32 PutPicture(const uint8_t* record, SInt32 length);
SInt32 GetPicture(Handle destination);

}  // namespace scrap
