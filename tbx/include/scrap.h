#pragma once

// The scrap: Toolbox scrap types over the Windows clipboard.  'TEXT' is
// plain text, 'PICT' an enhanced metafile or a bitmap with the picture
// record around it, every other type a registered format whose blocks
// carry a 32-bit length word.

#include <windows.h>

#include "include/pictures.h"

// Results besides a positive data length.
enum : SInt32 {
    kScrapNoOpen = -100,     // the clipboard cannot be opened or emptied
    kScrapNoType = -102,     // no such type, or malformed data
    kScrapNoData = -108,     // no data of the type, or out of memory
    kScrapBadArgs = -110,
    kScrapBadKind = -1,      // a picture record of an unknown kind
};

extern "C" {

// Clipboard format ids of picture-comment data and the programs' data.
extern UINT CF_PICTCOMMENT;
extern UINT CF_BWDATA;
extern UINT CF_SLDATA;

// Registers the formats and empties the scrap-type table (QuickDraw's start).
void TBXAPI RegisterScrapFormats();
// The format id, 0 when the table (30 types) is full or registration failed.
UINT TBXAPI RegisterDataType(ResType type, const char* formatName);
SInt32 TBXAPI ZeroScrap();
SInt32 TBXAPI PutScrap(SInt32 length, ResType type, const void* data);
// With `destination` null only the length is answered.
SInt32 TBXAPI GetScrap(Handle destination, ResType type, SInt32* offset);
// The frame of the metafile behind the record's header, in points.
void TBXAPI GetMetaFilePicFrame(PicHandle picture, Rect* frame);

}  // extern "C"
