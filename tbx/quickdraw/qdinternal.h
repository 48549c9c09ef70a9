#pragma once

// QuickDraw's shared inner operations: the current port's drawing DC,
// the port's patterns, brushes and pens through the GDI caches, the
// visibility test, region recording and region drawing.

#include "include/quickdraw.h"

// std::min and std::max, not the Windows macros.
#undef min
#undef max

namespace qdi {

inline GrafPtr Port() { return qd.thePort; }
inline bool IsColorPort(const GrafPort* port) { return (UInt16(port->portVersion) & 0xC000) != 0; }
// The picture DC while a picture is recorded, else the port DC.
inline HDC DrawDC(const GrafPort* port) { return port->hPictureDC ? port->hPictureDC : port->hDC; }
// The frame of the picture being recorded (the Rect at byte 4 of its handle).
bool PictureFrame(const GrafPort* port, Rect* frame);
// The main window, the desk port's window.
HWND DeskWindow();
// The bit map of a plain port, the pixel map of a colour port.
BitMap* PortMap(GrafPtr port);

// Handles of the memory manager.
Handle NewClearHandle(SInt32 size);
void DisposeHandleOnly(Handle h);

// Patterns of a port (plain or colour port alike).
enum PatKind { kPenPat, kFillPat, kBkPat };
PixPatHandle PortPixPat(const GrafPort* port, PatKind which);
void SetPortPixPat(GrafPtr port, PatKind which, PixPatHandle pixPat);
void ReadPortPattern(const GrafPort* port, PatKind which, Pattern* out);
void WritePortPattern(GrafPtr port, PatKind which, const Pattern& pat);
bool EqualPattern(const Pattern& a, const Pattern& b);
bool IsWhitePattern(const Pattern& p);
bool IsBlackPattern(const Pattern& p);
// The pen draws in the background colour while its pattern is white.
COLORREF PenColor(GrafPtr port);
// A screen of 8 bits or fewer, whose colours go through palettes.
bool PaletteDisplay();
RGBColor ClassicColor(SInt32 code, bool* known);

// DC state on the port DC and, while recording, the picture DC.
void SetTextColorBoth(GrafPtr port, COLORREF c);
void SetBkColorBoth(GrafPtr port, COLORREF c);
void SetRop2Both(GrafPtr port, int rop2);
int Rop2ForMode(SInt16 mode);

// Brushes for fills: cached, released with ReleaseFillBrush.
HBRUSH BrushForPattern(GrafPtr port, const Pattern& pat);
// The colour of the solid brush those two give for a white or black
// pattern; false when they give another kind of brush.
bool SolidPatternColour(GrafPtr port, const Pattern& pat, COLORREF* colour);
bool SolidBackgroundColour(GrafPtr port, COLORREF* colour);
HBRUSH BrushForBackground(GrafPtr port);
void ReleaseFillBrush(GrafPtr port, HBRUSH brush);
HBRUSH MakePatternBrush(const GrafPort* port, const Pattern& pat);

// GDI object caches.
bool StartCaches();
void EndCaches();
void SelectPen(GrafPtr port, int width, COLORREF colour);
void SelectBrush(GrafPtr port, const Pattern& pat);
// Whether the DC's own brush stands for the port's all-black pen pattern
// brush; it then paints in the DC's text colour, which it follows.
bool PenBrushIsDCBrush(const GrafPort* port);
void FollowTextColour(GrafPtr port);
void SelectFont(GrafPtr port, SInt16 size, UInt8 face, SInt16 font, double angle);
// Selects a given object into the port DC (and picture DC) uncounted.
HGDIOBJ SelectGiven(GrafPtr port, HGDIOBJ object);
HBRUSH GetSolidBrush(COLORREF colour);
HBRUSH GetPatternBrush(const GrafPort* port, const Pattern& pat);
// false when the brush is in neither cache.
bool ReleaseCachedBrush(HBRUSH brush, bool solidFirst);
// Selects the stock pen, brush and the large dialog font and releases
// what the DC held: the port's DCs, or one DC.
void ReleaseDCObjects(GrafPtr port);
void ReleaseObjectsOf(HDC dc);
// Selects the pen, brush and font of the port's DC into `dc` as well,
// counting a use of each that the caches hold.
void SelectCachedInto(GrafPtr port, HDC dc);
void SyncPortFont(GrafPtr port);
double TextAngleDegrees();
// Object counts, for checks.
struct CacheCounts {
    int pens, solidBrushes, patternBrushes, fonts;
    int penCapacity, patternCapacity;
};
CacheCounts CacheState();

// Visibility test before drawing; `visible` gets the part to draw.
bool Visible(GrafPtr port, const Rect* r, Rect* visible);

// Regions.
bool RegionToWin32(RgnHandle rgn);
void RecomputeBox(RgnHandle rgn);
void RecordMove(GrafPtr port, SInt16 h, SInt16 v);
void RecordLine(GrafPtr port, SInt16 h, SInt16 v);
void RecordRegionShape(GrafPtr port, HRGN shape);
// Paints (frame false) or frames a Win32 region with the pen pattern and mode.
void PenRegion(GrafPtr port, HRGN rgn, bool frame);
// A printer port whose patterns are dithered (the programs' ditherOnPrinter).
bool PrinterDithering(const GrafPort* port);
// Fills with a brush under R2_COPYPEN.
void FillWithBrush(GrafPtr port, HRGN rgn, HBRUSH brush);
void EraseRegion(RgnHandle rgn);
void SelectPortClip(HDC dc, HRGN rgn);

// Polygons.
void PolyMove(GrafPtr port, SInt16 h, SInt16 v);
void PolyLine(GrafPtr port, SInt16 h, SInt16 v);

// Ports and devices.
void StartQuickDraw();
void EndQuickDraw();
GDHandle MainDevice();
// The fixed palette head and, on screens of 8 bits or fewer, the main
// device's colour table, colour list, palette and inverse table; run at
// start and after a system palette change.
void RebuildDeviceTables();

}  // namespace qdi
