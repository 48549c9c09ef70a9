#pragma once

// QuickDraw over GDI: the Toolbox data model (ports, bit and pixel maps,
// the graphics device, the globals) with the Windows objects that stand
// for each port, and the drawing calls on the current port.

#include <windows.h>

#include <cstddef>

#include "include/tbx_types.h"

struct Pattern {
    UInt8 pat[8];
};
static_assert(sizeof(Pattern) == 8);

struct RGBColor {
    UInt16 red;
    UInt16 green;
    UInt16 blue;
};
static_assert(sizeof(RGBColor) == 6);

typedef SInt32 Fixed;

struct HSVColor {
    UInt16 hue;
    UInt16 saturation;
    UInt16 value;
};
struct HSLColor {
    UInt16 hue;
    UInt16 saturation;
    UInt16 lightness;
};
struct CMYColor {
    UInt16 cyan;
    UInt16 magenta;
    UInt16 yellow;
};

// Bit map with its Windows part.
struct BitMap {
    Ptr baseAddr;
    SInt16 rowBytes;
    Rect bounds;
    SInt16 bmKind;
    HDC bmDC;
    HWND bmWnd;
    HBITMAP bmBitmap;
    HBITMAP bmOldBitmap;
    HPALETTE bmPalette;
};

// The bit map head followed by the Toolbox pixel map fields.
struct PixMap {
    Ptr baseAddr;
    SInt16 rowBytes;
    Rect bounds;
    SInt16 bmKind;
    HDC bmDC;
    HWND bmWnd;
    HBITMAP bmBitmap;
    HBITMAP bmOldBitmap;
    HPALETTE bmPalette;
    SInt16 pmVersion;
    SInt16 packType;
    SInt32 packSize;
    Fixed hRes;
    Fixed vRes;
    SInt16 pixelType;
    SInt16 pixelSize;
    SInt16 cmpCount;
    SInt16 cmpSize;
    SInt32 planeBytes;
    Handle pmTable;
    SInt32 pmReserved;
};
static_assert(offsetof(PixMap, bmPalette) == offsetof(BitMap, bmPalette));
typedef PixMap* PixMapPtr;
typedef PixMapPtr* PixMapHandle;

// Toolbox pixel pattern; TBX uses type 0 with an 8-byte patData handle.
struct PixPat {
    SInt16 patType;
    PixMapHandle patMap;
    Handle patData;
    Handle patXData;
    SInt16 patXValid;
    Handle patXMap;
    Pattern pat1Data;
};
typedef PixPat* PixPatPtr;
typedef PixPatPtr* PixPatHandle;

struct Cursor {
    UInt16 data[16];
    UInt16 mask[16];
    Point hotSpot;
    HCURSOR hCursor;
};
typedef Cursor* CursPtr;
typedef CursPtr* CursHandle;

struct Region {
    SInt16 rgnSize;
    SInt16 polyCount;
    Rect rgnBBox;
    HRGN hRgn;
    // In polygon form: polyCount signed 32-bit point counts, then the
    // points as pairs of signed 32-bit (x, y).
};
typedef Region* RgnPtr;
typedef RgnPtr* RgnHandle;

struct Polygon {
    SInt16 polySize;
    Rect polyBBox;
    Point polyPoints[1];
};
// "Polygon" alone names GDI's function.
static_assert(sizeof(struct Polygon) == 14);
typedef struct Polygon* PolyPtr;
typedef PolyPtr* PolyHandle;

struct PenState {
    Point pnLoc;
    Point pnSize;
    SInt16 pnMode;
    Pattern pnPat;
};

struct FontInfo {
    SInt16 ascent;
    SInt16 descent;
    SInt16 widMax;
    SInt16 leading;
};

// Port kinds.
enum : SInt16 {
    kPortOffscreen = 0, kPortPrinter = 1, kPortDialog = 2, kPortDialog2 = 3, kPortDesk = 4, kPortDocument = 5,
};

// Transfer modes.
enum : SInt16 {
    srcCopy = 0, srcOr = 1, srcXor = 2, srcBic = 3, notSrcCopy = 4, notSrcOr = 5, notSrcXor = 6, notSrcBic = 7,
    patCopy = 8, patOr = 9, patXor = 10, patBic = 11, notPatCopy = 12, notPatOr = 13, notPatXor = 14, notPatBic = 15,
};

// Classic colour codes.
enum : SInt32 {
    whiteColor = 30, blackColor = 33, yellowColor = 69, magentaColor = 137,
    redColor = 205, cyanColor = 273, greenColor = 341, blueColor = 409,
};

// The port record: one layout for the plain and the colour port.  Window
// and dialog records begin with it.
struct GrafPort {
    SInt16 device;
    SInt16 procID;
    union {
        BitMap portBits;
        struct {
            PixMapHandle portPixMap;
            SInt16 portVersion;  // 0xC000 in a colour port
            Rect portBounds;
        };
    };
    Rect portRect;
    RgnHandle visRgn;
    RgnHandle clipRgn;
    // A colour port keeps bkPixPat (32-bit handle) in the second half of
    // fillPat, pnPixPat and fillPixPat in the halves of pnPat.
    Pattern bkPat;
    Pattern fillPat;
    RGBColor rgbFgColor;
    RGBColor rgbBkColor;
    Point pnLoc;
    Point pnSize;
    SInt16 pnMode;
    Pattern pnPat;
    SInt16 pnVis;
    SInt16 txFont;
    UInt8 txFace;
    SInt16 txMode;
    SInt16 txSize;
    Fixed spExtra;
    SInt32 fgColor;
    SInt32 bkColor;
    SInt16 colrBit;
    SInt16 patStretch;
    Handle picSave;
    Handle rgnSave;
    Handle polySave;
    void* grafProcs;
    SInt16 portKind;
    SInt16 updateDepth;
    HDC hDC;
    HWND hWnd;
    HPALETTE hPalette;
    HBRUSH hBrush;
    HFONT hFont;
    HPEN hPen;
    HDC hPictureDC;
    RgnHandle updateSave;
};
static_assert(offsetof(GrafPort, portPixMap) == offsetof(GrafPort, portBits.baseAddr));
static_assert(offsetof(GrafPort, portVersion) == offsetof(GrafPort, portBits.rowBytes));
static_assert(offsetof(GrafPort, portBounds) == offsetof(GrafPort, portBits.bounds));
typedef GrafPort* GrafPtr;
typedef GrafPort CGrafPort;
typedef GrafPort* CGrafPtr;
typedef GrafPtr WindowPtr;

struct QDGlobals {
    char privates[76];
    SInt32 randSeed;
    BitMap screenBits;
    Cursor arrow;
    Pattern dkGray;
    Pattern ltGray;
    Pattern gray;
    Pattern black;
    Pattern white;
    GrafPtr thePort;
};

struct ColorSpec {
    SInt16 value;
    RGBColor rgb;
};
struct ColorTable {
    SInt32 ctSeed;
    SInt16 ctFlags;
    SInt16 ctSize;
    ColorSpec ctTable[1];
};
static_assert(sizeof(ColorTable) == 16);
typedef ColorTable* CTabPtr;
typedef CTabPtr* CTabHandle;

struct GDevice {
    SInt16 gdRefNum;
    SInt16 gdID;
    SInt16 gdType;
    Handle gdITable;
    SInt16 gdResPref;
    Handle gdSearchProc;
    Handle gdCompProc;
    SInt16 gdFlags;
    PixMapHandle gdPMap;
    SInt32 gdRefCon;
    Handle gdNextGD;
    Rect gdRect;
    SInt32 gdMode;
    SInt16 gdCCBytes;
    SInt16 gdCCDepth;
    Handle gdCCXData;
    Handle gdCCXMask;
    SInt32 gdReserved;
    Handle gdColors;       // RGBQUAD entries
    HPALETTE gdPalette;
    SInt32 gdCaps[28];
};
typedef GDevice* GDPtr;
typedef GDPtr* GDHandle;

// Indices of gdCaps.
enum {
    kCapDriverVersion, kCapTechnology, kCapHorzSize, kCapVertSize, kCapHorzRes, kCapVertRes, kCapLogPixelsX,
    kCapLogPixelsY, kCapBitsPixel, kCapPlanes, kCapNumBrushes, kCapNumPens, kCapNumMarkers, kCapNumFonts,
    kCapNumColors, kCapAspectX, kCapAspectY, kCapAspectXY, kCapPDeviceSize, kCapClipCaps, kCapSizePalette,
    kCapNumReserved, kCapColorRes, kCapRasterCaps, kCapCurveCaps, kCapLineCaps, kCapPolygonalCaps, kCapTextCaps,
    kCapCount
};

struct ColorInfo {
    RGBColor ciRGB;
    SInt16 ciUsage;
    SInt16 ciTolerance;
    SInt16 ciDataFields[3];
};
struct Palette {
    HPALETTE hPalette;
    SInt16 pmEntries;
    SInt16 pmDataFields[7];
    ColorInfo pmInfo[1];
};
typedef Palette* PalettePtr;
typedef PalettePtr* PaletteHandle;

struct CIcon {
    PixMap iconPMap;
    BitMap iconMask;
    BitMap iconBMap;
    Handle iconData;
    HICON hIcon;
};
typedef CIcon* CIconPtr;
typedef CIconPtr* CIconHandle;

extern "C" {

extern QDGlobals qd;

// Ports and devices.
void TBXAPI InitGraf(void* globalPtr);
void TBXAPI CloseGraf();
void TBXAPI OpenPort(GrafPtr port);
void TBXAPI ClosePort(GrafPtr port);
void TBXAPI MSetPort(GrafPtr port);
void TBXAPI GetPort(GrafPtr* port);
void TBXAPI SetOrigin(SInt16 h, SInt16 v);
void TBXAPI SetClip(RgnHandle rgn);
void TBXAPI GetClip(RgnHandle rgn);
void TBXAPI ClipRect(const Rect* r);
void TBXAPI LocalToGlobal(Point* pt);
void TBXAPI GlobalToLocal(Point* pt);
GDHandle TBXAPI GetMainDevice();
GDHandle TBXAPI GetDeviceList();
GDHandle TBXAPI GetGDevice();
GDHandle TBXAPI GetMaxDevice(const Rect* r);
GDHandle TBXAPI GetNextDevice(GDHandle device);
void TBXAPI SetGDevice(GDHandle device);
void TBXAPI RestoreDeviceClut(GDHandle device);
Boolean TBXAPI TestDeviceAttribute(GDHandle device, SInt16 attribute);
void TBXAPI ScreenRes(SInt16* hRes, SInt16* vRes);
void TBXAPI SetStdCProcs(void* procs);
SInt16 TBXAPI QDError();
SInt16 TBXAPI Random();
void TBXAPI Rect2RECT(const Rect* r, RECT* out);
void TBXAPI RECT2Rect(const RECT* r, Rect* out);
// Ports bound to memory or windows outside the Window Manager (offscreen
// worlds, printing, tests): opening, binding to a DC and closing.
void TBXAPI OpenColorPort(GrafPtr port);
void TBXAPI CloseColorPort(GrafPtr port);
void TBXAPI BindPortDC(GrafPtr port);

// Pen, patterns and colours.
void TBXAPI GetPenState(PenState* state);
void TBXAPI SetPenState(const PenState* state);
void TBXAPI GetPen(Point* pt);
void TBXAPI PenNormal();
void TBXAPI PenSize(SInt16 width, SInt16 height);
void TBXAPI PenMode(SInt16 mode);
void TBXAPI PenPat(const Pattern* pat);
void TBXAPI HidePen();
void TBXAPI ShowPen();
void TBXAPI MMoveTo(SInt16 h, SInt16 v);
void TBXAPI Move(SInt16 dh, SInt16 dv);
void TBXAPI MLineTo(SInt16 h, SInt16 v);
void TBXAPI Line(SInt16 dh, SInt16 dv);
void TBXAPI StdLine(Point newPt);
void TBXAPI PatternLineTo(SInt16 h, SInt16 v);
void TBXAPI RGBForeColor(const RGBColor* color);
void TBXAPI RGBBackColor(const RGBColor* color);
void TBXAPI ForeColor(SInt32 color);
void TBXAPI BackColor(SInt32 color);
void TBXAPI GetForeColor(RGBColor* color);
void TBXAPI GetBackColor(RGBColor* color);
COLORREF TBXAPI Rgb2Cref(const RGBColor* color, GrafPtr port);
void TBXAPI Cref2Rgb(COLORREF cref, RGBColor* color);
Boolean TBXAPI MGetPixel(SInt16 h, SInt16 v);
Handle TBXAPI GetPattern(SInt16 id);
void TBXAPI GetIndPattern(Pattern* pat, SInt16 listId, SInt16 index);
HBRUSH TBXAPI GetBrush(const Pattern* pat);

// Rectangles, points and shapes.
void TBXAPI MSetRect(Rect* r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
void TBXAPI MOffsetRect(Rect* r, SInt16 dh, SInt16 dv);
void TBXAPI InsetRect(Rect* r, SInt16 dh, SInt16 dv);
Boolean TBXAPI SectRect(const Rect* a, const Rect* b, Rect* dst);
void TBXAPI MUnionRect(const Rect* a, const Rect* b, Rect* dst);
Boolean TBXAPI MPtInRect(Point pt, const Rect* r);
Boolean TBXAPI ptinrect(const Point* pt, const Rect* r);
void TBXAPI Pt2Rect(Point a, Point b, Rect* dst);
void TBXAPI PtToAngle(const Rect* r, Point pt, SInt16* angle);
Boolean TBXAPI MEqualRect(const Rect* a, const Rect* b);
Boolean TBXAPI EmptyRect(const Rect* r);
void TBXAPI AddPt(Point src, Point* dst);
void TBXAPI SubPt(Point src, Point* dst);
void TBXAPI SetPt(Point* pt, SInt16 h, SInt16 v);
Boolean TBXAPI EqualPt(Point a, Point b);
Boolean TBXAPI equalpt(const Point* a, const Point* b);
Boolean TBXAPI IsItemVisible(const Rect* r, Rect* visible);
void TBXAPI MFrameRect(const Rect* r);
void TBXAPI PaintRect(const Rect* r);
void TBXAPI EraseRect(const Rect* r);
void TBXAPI MInvertRect(const Rect* r);
void TBXAPI MFillRect(const Rect* r, const Pattern* pat);
void TBXAPI FrameOval(const Rect* r);
void TBXAPI PaintOval(const Rect* r);
void TBXAPI EraseOval(const Rect* r);
void TBXAPI FillOval(const Rect* r, const Pattern* pat);
void TBXAPI FrameRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void TBXAPI PaintRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void TBXAPI InvertRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void TBXAPI FrameArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle);
void TBXAPI PaintArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle);
void TBXAPI FillArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle, const Pattern* pat);
PolyHandle TBXAPI OpenPoly();
void TBXAPI ClosePoly();
void TBXAPI KillPoly(PolyHandle poly);
void TBXAPI FramePoly(PolyHandle poly);
void TBXAPI PaintPoly(PolyHandle poly);
void TBXAPI ErasePoly(PolyHandle poly);
void TBXAPI FillPoly(PolyHandle poly, const Pattern* pat);
void TBXAPI PointOnOval(const Rect* r, SInt16 angle, Point* pt);
void TBXAPI FrameArcOutline(const Rect* r, SInt16 startAngle, SInt16 arcAngle);

// Regions.
RgnHandle TBXAPI NewRgn();
void TBXAPI DisposeRgn(RgnHandle rgn);
void TBXAPI OpenRgn();
void TBXAPI CloseRgn(RgnHandle rgn);
void TBXAPI CopyRgn(RgnHandle src, RgnHandle dst);
void TBXAPI SetEmptyRgn(RgnHandle rgn);
void TBXAPI MSetRectRgn(RgnHandle rgn, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
void TBXAPI RectRgn(RgnHandle rgn, const Rect* r);
void TBXAPI MOffsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv);
void TBXAPI InsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv);
void TBXAPI SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void TBXAPI UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void TBXAPI DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
Boolean TBXAPI PtInRgn(Point pt, RgnHandle rgn);
Boolean TBXAPI RectInRgn(const Rect* r, RgnHandle rgn);
Boolean TBXAPI EmptyRgn(RgnHandle rgn);
void TBXAPI MFrameRgn(RgnHandle rgn);
void TBXAPI MPaintRgn(RgnHandle rgn);
void TBXAPI MInvertRgn(RgnHandle rgn);
void TBXAPI MFillRgn(RgnHandle rgn, const Pattern* pat);

// Palettes and colour utilities.
PaletteHandle TBXAPI NewPalette(SInt16 entries, CTabHandle srcColors, SInt16 srcUsage, SInt16 srcTolerance);
PaletteHandle TBXAPI GetNewPalette(SInt16 id);
void TBXAPI DisposePalette(PaletteHandle pal);
PaletteHandle TBXAPI GetPalette(WindowPtr window);
void TBXAPI SetPalette(WindowPtr window, PaletteHandle pal, Boolean updates);
void TBXAPI NSetPalette(WindowPtr window, PaletteHandle pal, SInt16 flags);
void TBXAPI ActivatePalette(WindowPtr window);
void TBXAPI CopyPalette(PaletteHandle src, PaletteHandle dst, SInt16 srcEntry, SInt16 dstEntry, SInt16 count);
void TBXAPI MResizePalette(PaletteHandle pal, SInt16 size);
void TBXAPI CTab2Palette(CTabHandle cTab, PaletteHandle pal, SInt16 usage, SInt16 tolerance);
void TBXAPI SetEntryColor(PaletteHandle pal, SInt16 entry, const RGBColor* rgb);
void TBXAPI SetEntryUsage(PaletteHandle pal, SInt16 entry, SInt16 usage, SInt16 tolerance);
CTabHandle TBXAPI GetCTable(SInt16 id);
void TBXAPI DisposeCTable(CTabHandle cTab);
SInt32 TBXAPI GetCTSeed();
SInt32 TBXAPI Color2Index(const RGBColor* rgb);
Boolean TBXAPI GetGray(GDHandle device, const RGBColor* background, RGBColor* foreground);
HPALETTE TBXAPI GetScreenDevicePalette();
CTabHandle TBXAPI GetWindowsDefaultCTable();
void TBXAPI HSV2RGB(const HSVColor* hsv, RGBColor* rgb);
void TBXAPI RGB2HSV(const RGBColor* rgb, HSVColor* hsv);
void TBXAPI HSL2RGB(const HSLColor* hsl, RGBColor* rgb);
void TBXAPI CMY2RGB(const CMYColor* cmy, RGBColor* rgb);
void TBXAPI RGB2CMY(const RGBColor* rgb, CMYColor* cmy);
Boolean TBXAPI GetColor(Point where, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor);

// Cursors.
CursHandle TBXAPI MGetCursor(SInt16 id);
void TBXAPI MSetCursor(const Cursor* cursor);
void TBXAPI InitCursor();
void TBXAPI HideCursor();
void TBXAPI MShowCursor();
void TBXAPI ObscureCursor();

}  // extern "C"

// The desk port: current when no window is.
GrafPtr TbxDeskPort();
// After a change of the system palette: the windows' palettes realised again
// and refreshed, the device tables rebuilt.
void TbxSystemPaletteChanged();
