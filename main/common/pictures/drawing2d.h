// Playback of a library part's 2D drawing: a stream of variable-length
// records (hotspots, lines, arcs, texts, fills, splines, pictures, text
// styles) walked once, each record handed in callback form to the 2D
// output that draws it.  Win32-free: the stream is outside data, so every
// count, length and offset is checked against the bytes given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "client.h"
#include "coords.h"
#include "transform.h"

// Record types.
enum : uint8_t {
    kDrawEnd = 0,
    kDrawHotspot = 2,
    kDrawLine = 3,
    kDrawArc = 4,
    kDrawText = 5,
    kDrawFill = 6,
    kDrawSpline = 7,
    kDrawTextStyle = 8,
    kDrawPicture = 9,
};

// Value that the arc callbacks receive after the matrix.
constexpr int32_t kDrawArcResolution = 36;
constexpr double kDrawRadToDeg = 57.29577951308232;
// String list whose entries 1 and 2 name the fonts whose slant is an angle.
constexpr int32_t kSlantFontList = 10011;

// One entry of the text-style index: a copy of a type-8 record.
struct DrawTextStyle {
    int32_t length;
    uint8_t type;
    uint8_t spare;
    int16_t style;  // the style number the texts refer to
    char fontName[32];
};
static_assert(sizeof(DrawTextStyle) == 40 && offsetof(DrawTextStyle, style) == 6 &&
              offsetof(DrawTextStyle, fontName) == 8);

// The text-style index grows by this many entries.
constexpr size_t kTextStyleGrowth = 10;

// Arguments common to every record callback.
struct DrawCallArgs {
    int16_t fragment;
    int16_t pen;
    int16_t secondPen;
    int32_t value;     // the callback record's value
    const TRAN* matrix;
    void* user;
};

struct DrawFillData {
    int16_t fillPen;
    int16_t fillFlags;  // bit 0 the record's fill flag, bit 1 both pens present, bit 2 always
    int32_t count;      // vertices including each contour's closing point
    const double* xs;
    const double* ys;
    const double* arcAngles;  // per vertex, 0 when the edge from it is straight
    const int32_t* flags;     // 1 a vertex, -1 the closing point of a contour
};

struct DrawSplineData {
    int32_t count;
    const Coord* points;
    const double* dirDegrees;
    const double* lenPrev;
    const double* lenNext;
    bool closed;
};

struct DrawPictureData {
    BoxType rect;  // the two corners sorted
    double width;
    double height;
    const uint8_t* data;  // a copy of the pixel data
    int32_t dataSize;
};

// The callback record of the player.  Pens and filters are 16-bit values
// in 32-bit slots; the field order is that of the drawing's callers.
struct Drawing2DCallbacks {
    int32_t fragmentFilter;  // 0: every fragment
    int32_t penOverride;
    int32_t value;
    int32_t secondPenOverride;
    int32_t fillPenOverride;
    int32_t defaultFont;
    int32_t (*hotspot)(const DrawCallArgs* args, double x, double y, int32_t zero);
    int32_t (*line)(const DrawCallArgs* args, double x1, double y1, double x2, double y2, int32_t lineWord);
    int32_t (*picture)(const DrawCallArgs* args, const DrawPictureData* picture);
    int32_t (*arc)(const DrawCallArgs* args, double radius, double begAng, double endAng, int32_t resolution);
    int32_t (*fullArc)(const DrawCallArgs* args, double radius, int32_t resolution);
    int32_t (*spline)(const DrawCallArgs* args, const DrawSplineData* spline);
    int32_t (*polygon)(const DrawCallArgs* args, const DrawFillData* fill);
    int32_t (*textLine)(const DrawCallArgs* args, const char* text, int32_t length, double width);
    // Width of a text line in drawing units; negative: take the record's width.
    double (*textWidth)(const char* text, int32_t length, void* user);
    void (*fontSetup)(const char* fontName, double size, double slant, void* user);
    // Fills buffer (256 bytes) with string `index` of `list`; false when missing.
    bool (*stringLookup)(char* buffer, int32_t list, int32_t index, void* user);
    TRAN matrix;
    void* user;
};

// Copies every text-style record of the stream into the index.
std::vector<DrawTextStyle> Collect2DTextStyles(const uint8_t* stream, size_t size);
// The font name (up to 31 characters) of `style`; -1111 when absent.
int16_t Find2DTextStyle(const std::vector<DrawTextStyle>& styles, int16_t style, char fontName[32]);

// Walks the stream and calls the callbacks; the first non-zero callback
// result ends the walk and is returned.  Damaged records are skipped; the
// walk ends at an end record, a non-positive or overlong length.
int32_t Play2DDrawingBytes(const uint8_t* stream, size_t size, bool overridePens, const Drawing2DCallbacks* calls);
// The same on a drawing handle, locked during the walk; its size is the end.
int32_t Play2DDrawing(Handle stream, bool overridePens, const Drawing2DCallbacks* calls);

// The angle of a point of an arc record's ellipse (rotation and ratio of
// the record), measured in the ellipse's own circle.
double DrawArcAngleOfPoint(Coord centre, double rotation, bool elliptic, double ratio, Coord point);
