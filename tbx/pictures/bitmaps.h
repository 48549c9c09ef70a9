#pragma once

// Shared inside the picture code: the main device's colours and inverse
// table, and the transparent blit.

#include <windows.h>

#include <vector>

#include "colortables.h"
#include "picformat.h"
#include "include/pictures.h"

namespace pict {

// A bitmap picture's packed DIB, checked against the handle; false for
// anything else.
bool ReadBitmapPicture(PicHandle pic, picfmt::PackedDib& dib);
// Draws an uncompressed bitmap picture into the current 32-bit memory world.
void DrawDIBTo32BitWorld(PicHandle pic, const RECT* dst);
// The current port is a world with plain 32-bit memory pixels.
bool MemoryWorldTarget(GrafPtr port);

// The main device's colours (at most 2^bits of them) and an inverse table
// for them: the device's own table when its layout fits, else one built
// for those colours.  False when there are no colours.
struct DeviceColours {
    picfmt::Palette palette;
    std::vector<uint8_t> table;
    int tbits = 0;
};
bool MainDeviceColours(int bits, DeviceColours& out);

// Copies `sw` x `sh` pixels at (sx, sy) of `src` onto `dst` of `target`,
// leaving out the pixels of colour `key`.  `targetKind` is the port kind
// of the target (for the driver switches).  The result of the last blit.
BOOL TransparentBlit(HDC target, SInt16 targetKind, HDC src, int sx, int sy, int sw, int sh, const RECT& dst,
                     COLORREF key);

// The transparent drawing of a bitmap picture; 0 when it drew nothing.
BOOL DrawTransparentBitmap(PicHandle pic, HDC target, const RECT& dst, COLORREF key);

// Packed-DIB drawing shared by the pictures and the copies.
int StretchDIBitsBanded(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                        BITMAPINFO* header, UINT usage, DWORD rop);

}  // namespace pict
