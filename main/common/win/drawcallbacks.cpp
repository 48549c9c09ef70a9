#include "drawcallbacks.h"

namespace {

constexpr int16_t kOrMode = 9, kXorMode = 10;
constexpr int16_t kBlackShade = 4;

PolyHandle keptPoly = nullptr;

// The shared pattern of the engine, else the plain grey level it names
// (0 black ... 4 white).
Pattern SharedPattern(int16_t index)
{
    Pattern pattern;
    if (GetQDPattern(&pattern, index))
        return pattern;
    static const uint8_t kLevels[5][8] = {
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77},
        {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22},
        {0, 0, 0, 0, 0, 0, 0, 0}};
    const int16_t level = index < 0 ? 0 : index > 4 ? 4 : index;
    for (int i = 0; i < 8; ++i)
        pattern.pat[i] = kLevels[level][i];
    return pattern;
}

void KillKept()
{
    if (keptPoly)
        KillPoly(keptPoly);
    keptPoly = nullptr;
}

void Clip(const Rect* rect) { ClipRect(rect); }
void ForeColour(const RGBColor* colour) { RGBForeColor(colour); }

void SetPenSize(int16_t n)
{
    const View3DSettings* settings = Get3DViewSettings();
    const bool thick = n > 0 && settings && (settings->lineOptions & kThickLinesOption);
    PenSize(thick ? 2 : 1, thick ? 2 : 1);
}

void SetPenPattern(const Pattern* pattern) { PenPat(pattern); }
void XorMode() { PenMode(kXorMode); }

void DrawLine(int16_t h1, int16_t v1, int16_t h2, int16_t v2)
{
    MMoveTo(h1, v1);
    MLineTo(h2, v2);
}

void EraseWithColour(const Rect* rect, const RGBColor* colour)
{
    RGBBackColor(colour);
    EraseRect(rect);
}

void FillRectangle(const Rect* rect, const Pattern* pattern) { MFillRect(rect, pattern); }
void FillPolygon(PolyHandle poly, const Pattern* pattern) { FillPoly(poly, pattern); }

PolyHandle OpenPolygon()
{
    keptPoly = OpenPoly();
    return keptPoly;
}

void ClosePolygon() { ClosePoly(); }
void MoveTo(int16_t h, int16_t v) { MMoveTo(h, v); }
void LineTo(int16_t h, int16_t v) { MLineTo(h, v); }
void Nothing() {}

void FillAndKill(const Pattern* pattern)
{
    if (keptPoly)
        FillPoly(keptPoly, pattern);
    KillKept();
}

void PaintWithPattern(const Pattern* pattern)
{
    PenState saved;
    GetPenState(&saved);
    PenMode(kOrMode);
    PenPat(pattern);
    if (keptPoly)
        PaintPoly(keptPoly);
    KillKept();
    SetPenState(&saved);
}

void FillBlack()
{
    const Pattern black = SharedPattern(0);
    if (keptPoly)
        FillPoly(keptPoly, &black);
    KillKept();
}

// Shade 0 is white, 4 black.
void FillByShade(int16_t shade)
{
    const Pattern pattern = SharedPattern(int16_t(kBlackShade - shade));
    if (keptPoly) {
        FillPoly(keptPoly, &pattern);
        FramePoly(keptPoly);
    }
    KillKept();
}

const DrawCallbacks kCallbacks = {
    Clip,        ForeColour,   SetPenSize, SetPenPattern, XorMode,   DrawLine, EraseWithColour,
    FillRectangle, FillPolygon, OpenPolygon, ClosePolygon, KillKept, MoveTo,   LineTo,
    Nothing,     FillAndKill,  PaintWithPattern, FillBlack, FillByShade,
};

}  // namespace

const DrawCallbacks& TheDrawCallbacks() { return kCallbacks; }

int16_t RegisterDrawCallbacks() { return SetDrawingCallbacks(0, &kCallbacks); }

PolyHandle KeptPolygon() { return keptPoly; }
