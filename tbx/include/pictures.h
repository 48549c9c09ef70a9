#pragma once

// Pictures (enhanced metafiles or DIBs behind a 24-byte header), offscreen
// graphics worlds, CopyBits and the DIB conversions.

#include <windows.h>

#include "include/quickdraw.h"

// The stored picture header; kinds 1 and 2 hold comments and metafile bits
// from byte 24, kind 0 a packed DIB.
struct Picture {
    SInt32 reserved;
    Rect picFrame;
    UInt32 metafileToken;  // non-zero while a metafile is referenced (the handle is kept beside it)
    SInt16 transferMode;   // bitmap pictures: 0 copy, 36 transparent, 64 dither copy
    SInt16 kind;           // 0 bitmap, 1 metafile, 2 metafile with comments
    SInt32 bitsOffset;
};
static_assert(sizeof(Picture) == 24);
static_assert(offsetof(Picture, picFrame) == 4 && offsetof(Picture, metafileToken) == 12);
static_assert(offsetof(Picture, transferMode) == 16 && offsetof(Picture, kind) == 18);
static_assert(offsetof(Picture, bitsOffset) == 20);
typedef Picture* PicPtr;
typedef PicPtr* PicHandle;

struct PictInfo {
    SInt16 version;
    SInt32 uniqueColors;
    Handle thePalette;
    Handle theColorTable;
    Fixed hRes;
    Fixed vRes;
    SInt16 depth;
    Rect sourceRect;
    SInt32 textCount;
    SInt32 lineCount;
    SInt32 rectCount;
    SInt32 rRectCount;
    SInt32 ovalCount;
    SInt32 arcCount;
    SInt32 polyCount;
    SInt32 regionCount;
    SInt32 bitMapCount;
    SInt32 pixMapCount;
    SInt32 commentCount;
    SInt32 uniqueComments;
    Handle commentHandle;
    SInt32 uniqueFonts;
    Handle fontHandle;
    Handle fontNamesHandle;
    SInt32 reserved1;
    SInt32 reserved2;
};

typedef CGrafPtr GWorldPtr;
typedef UInt32 GWorldFlags;

// Bottleneck procedures that the picture player calls (colour bottleneck
// record order; unused slots stay null).
typedef void(TBXAPI* QDTextProcPtr)(SInt16 byteCount, const char* text, Point numer, Point denom);
typedef void(TBXAPI* QDLineProcPtr)(Point newPt);
typedef void(TBXAPI* QDRectProcPtr)(SInt16 verb, const Rect* r);
typedef void(TBXAPI* QDRRectProcPtr)(SInt16 verb, const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
typedef void(TBXAPI* QDOvalProcPtr)(SInt16 verb, const Rect* r);
typedef void(TBXAPI* QDArcProcPtr)(SInt16 verb, const Rect* r, SInt16 startAngle, SInt16 arcAngle);
typedef void(TBXAPI* QDPolyProcPtr)(SInt16 verb, PolyHandle poly);
typedef void(TBXAPI* QDCommentProcPtr)(SInt16 kind, SInt16 dataSize, Handle data);
typedef void(TBXAPI* QDDIBPictProcPtr)(PicHandle* pic, double left, double top, double right, double bottom);
struct CQDProcs {
    QDTextProcPtr textProc;
    QDLineProcPtr lineProc;
    QDRectProcPtr rectProc;
    QDRRectProcPtr rRectProc;
    QDOvalProcPtr ovalProc;
    QDArcProcPtr arcProc;
    QDPolyProcPtr polyProc;
    void* rgnProc;
    void* bitsProc;
    QDCommentProcPtr commentProc;
    void* txMeasProc;
    void* getPicProc;
    void* putPicProc;
    void* opcodeProc;
    void* newProc1;
    void* glyphsProc;
    void* printerStatusProc;
    void* newProc4;
    void* newProc5;
    QDDIBPictProcPtr dibPictProc;
};

enum : SInt16 { kVerbFrame = 0, kVerbPaint = 1 };
enum : SInt16 { kTransparentMode = 36, kDitherCopyMode = 64 };

extern "C" {

// Switches the programs set.
extern SInt32 usePrinterRes;
extern SInt32 ditherOnPrinter;

// Pictures.
PicHandle TBXAPI OpenPicture(const Rect* frame);
PicHandle TBXAPI OpenCPicture(const Rect* frame, const void* params);
PicHandle TBXAPI OpenPictureScreenResolution(const Rect* frame);
void TBXAPI ClosePicture();
void TBXAPI PicComment(SInt16 kind, SInt16 dataSize, Handle data);
void TBXAPI KillPicture(PicHandle pic);
void TBXAPI DrawPicture(PicHandle pic, const Rect* dst);
void TBXAPI DrawTransparentPicture(PicHandle pic, const Rect* dst, const RGBColor* transparent);
PicHandle TBXAPI GetPicture(SInt16 id);
SInt16 TBXAPI GetPictInfo(PicHandle pic, PictInfo* info, SInt16 verb, SInt16 colors, SInt16 method, SInt16 version);

// Offscreen worlds.
SInt16 TBXAPI NewGWorld(GWorldPtr* world, SInt16 depth, const Rect* bounds, CTabHandle cTable, GDHandle device,
                        GWorldFlags flags);
void TBXAPI DisposeGWorld(GWorldPtr world);
void TBXAPI GetGWorld(CGrafPtr* port, GDHandle* device);
void TBXAPI SetGWorld(CGrafPtr port, GDHandle device);
GDHandle TBXAPI GetGWorldDevice(GWorldPtr world);
PixMapHandle TBXAPI GetGWorldPixMap(GWorldPtr world);
Boolean TBXAPI LockPixels(PixMapHandle pm);
void TBXAPI UnlockPixels(PixMapHandle pm);
GWorldFlags TBXAPI UpdateGWorld(GWorldPtr* world, SInt16 depth, const Rect* bounds, CTabHandle cTable,
                                GDHandle device, GWorldFlags flags);
Ptr TBXAPI GetPixBaseAddr(PixMapHandle pm);
PixMapHandle TBXAPI SetPortPixMap(CGrafPtr port, SInt16 depth);

// Copies between bit maps.
void TBXAPI CopyBits(const BitMap* src, const BitMap* dst, const Rect* srcRect, const Rect* dstRect, SInt16 mode,
                     RgnHandle mask);
void TBXAPI TransparentCopyBits(const BitMap* src, const BitMap* dst, const Rect* srcRect, const Rect* dstRect,
                                SInt16 mode, RgnHandle mask, const RGBColor* transparent);
void TBXAPI ScrollRect(const Rect* r, SInt16 dh, SInt16 dv, RgnHandle updateRgn);

// DIB pictures and conversions.
void TBXAPI SetDIBPictureHeader(PicHandle pic, SInt16 mode);
Boolean TBXAPI GetDIBInfo(const void* header, SInt32* colours, RECT* bounds, SInt32* rowBytes, SInt32* headerSize,
                          SInt32* imageSize, SInt32* gridSize);
Boolean TBXAPI PictToDIBitmap(PicHandle pic, const Rect* srcRect, void* dst, SInt32* size, SInt16 depth, SInt32 width,
                              SInt32 height, Boolean dither, Boolean standardPalette);
Boolean TBXAPI GetDIBitmap(PicHandle pic, Ptr* dib, SInt32* size, Ptr* fileHeader, SInt32* fileHeaderSize,
                           SInt16 depth, Boolean dither, Boolean standardPalette);
Boolean TBXAPI PictToDIBPict(PicHandle pic, const Rect* srcRect, PicHandle* result, SInt32 width, SInt32 height);
PicHandle TBXAPI PixMapToDIBPict(PixMapHandle pm, SInt16 mode);

// 32-bit memory worlds.
void TBXAPI DrawDIBPictToOffScr32(PicHandle pic, const Rect* dst);
void TBXAPI DrawStringToOffScr32(const char* text, SInt16 h, SInt16 v);

}  // extern "C"

// Inside TBX.
namespace pict {
// The metafile a picture references (token at byte 12), or null.
HENHMETAFILE PictureMetafile(PicHandle pic);
void DrawMetafilePicture(PicHandle pic, HDC dc, const RECT* dst);
void DrawBitmapPicture(PicHandle pic, HDC dc, const RECT* dst);
// Renders a metafile into a packed DIB at the screen's depth; with dst null
// only the size.
bool RenderMetafileToDIB(HENHMETAFILE metafile, void* dst, SInt32* size, SInt32 width, SInt32 height);
bool RegisterPictureClass(HINSTANCE instance);
void UnregisterPictureClass(HINSTANCE instance);
// Converts a BI_RLE4 or BI_BITFIELDS bitmap picture to the screen's depth;
// true when nothing was needed or it was converted.
bool NormalizeDIBPicture(PicHandle pic);}  // namespace pict
