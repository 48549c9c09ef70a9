#pragma once

// Enhanced-metafile bits as stored in pictures: the whole stream is checked
// before any of it reaches GDI (framing, the header, and every count and
// offset inside the records that carry them), and the records the picture
// player translates are read through views whose fields lie inside the
// record.

#include <cstddef>
#include <cstdint>
#include <string>

namespace picfmt {

// Record types of the enhanced-metafile format.
enum EmfType : uint32_t {
    kEmfHeader = 1, kEmfPolyBezier = 2, kEmfPolygon = 3, kEmfPolyline = 4, kEmfPolyBezierTo = 5,
    kEmfPolyLineTo = 6, kEmfPolyPolyline = 7, kEmfPolyPolygon = 8, kEmfSetWindowExtEx = 9,
    kEmfSetWindowOrgEx = 10, kEmfSetViewportExtEx = 11, kEmfSetViewportOrgEx = 12, kEmfEof = 14,
    kEmfSetMapMode = 17, kEmfSetStretchBltMode = 21, kEmfSetTextAlign = 22, kEmfSetTextColor = 24,
    kEmfMoveToEx = 27, kEmfScaleViewportExtEx = 31, kEmfScaleWindowExtEx = 32, kEmfSelectObject = 37,
    kEmfCreatePen = 38, kEmfCreateBrushIndirect = 39, kEmfDeleteObject = 40, kEmfEllipse = 42,
    kEmfRectangle = 43, kEmfRoundRect = 44, kEmfArc = 45, kEmfChord = 46, kEmfPie = 47, kEmfCreatePalette = 49,
    kEmfSetPaletteEntries = 50, kEmfLineTo = 54, kEmfPolyDraw = 56, kEmfGdiComment = 70, kEmfFillRgn = 71,
    kEmfFrameRgn = 72, kEmfInvertRgn = 73, kEmfPaintRgn = 74, kEmfExtSelectClipRgn = 75, kEmfBitBlt = 76,
    kEmfStretchBlt = 77, kEmfMaskBlt = 78, kEmfPlgBlt = 79, kEmfSetDIBitsToDevice = 80, kEmfStretchDIBits = 81,
    kEmfExtCreateFontIndirectW = 82, kEmfExtTextOutA = 83, kEmfExtTextOutW = 84, kEmfPolyBezier16 = 85,
    kEmfPolygon16 = 86, kEmfPolyline16 = 87, kEmfPolyBezierTo16 = 88, kEmfPolylineTo16 = 89,
    kEmfPolyPolyline16 = 90, kEmfPolyPolygon16 = 91, kEmfPolyDraw16 = 92, kEmfCreateMonoBrush = 93,
    kEmfCreateDibPatternBrushPt = 94, kEmfExtCreatePen = 95, kEmfAlphaBlend = 114, kEmfTransparentBlt = 116,
    kEmfGradientFill = 118,
};

struct EmfCheck {
    bool ok = false;
    size_t length = 0;       // bytes of the stream (the header's nBytes)
    uint32_t records = 0;
    uint16_t handles = 0;
    int32_t deviceWidth = 0, deviceHeight = 0;  // reference device in pixels
    int32_t deviceMmWidth = 0, deviceMmHeight = 0;
    size_t badOffset = 0;    // where the damage was found
    std::string problem;
};

// Checks a metafile stream of `size` bytes.  The stream may be followed by
// slack bytes; its own length must fit.
EmfCheck CheckMetafile(const uint8_t* data, size_t size);

// One record, known to lie inside its stream.
struct EmfRecord {
    uint32_t type;
    uint32_t size;
    const uint8_t* data;  // from the type field

    int32_t I32(size_t offset) const;  // 0 beyond the record
    uint32_t U32(size_t offset) const { return uint32_t(I32(offset)); }
};

// Walks the records of a checked stream.
class EmfWalker {
public:
    EmfWalker(const uint8_t* data, size_t length) : data_(data), length_(length) {}
    bool Next(EmfRecord& r);

private:
    const uint8_t* data_;
    size_t length_;
    size_t offset_ = 0;
};

// The points of a polygon or polyline record: 32-bit or 16-bit (x, y).
struct PointList {
    const uint8_t* points = nullptr;
    uint32_t count = 0;
    bool shortPoints = false;
    void At(uint32_t i, int32_t& x, int32_t& y) const;
};
// For the poly-polygon records: `polys` counts then the points.
struct PolyPolyView {
    const uint8_t* counts = nullptr;
    uint32_t polys = 0;
    PointList points;
    uint32_t Count(uint32_t i) const;
};
bool ReadPointList(const EmfRecord& r, PointList& out);
bool ReadPolyPoly(const EmfRecord& r, PolyPolyView& out);

// A text record's reference point and characters, taken at the record's own
// string offset.
struct TextView {
    int32_t x = 0, y = 0;
    uint32_t chars = 0;
    bool wide = false;
    const uint8_t* text = nullptr;
};
bool ReadText(const EmfRecord& r, TextView& out);

// A bitmap record's geometry and its source bitmap (header and bits inside
// the record).
struct BlitView {
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    uint32_t rop = 0xCC0020;
    uint32_t usage = 0;
    uint32_t startScan = 0, scans = 0;
    const uint8_t* bmi = nullptr;   // null: no source bitmap
    uint32_t bmiSize = 0;
    const uint8_t* bits = nullptr;
    uint32_t bitsSize = 0;
};
bool ReadBlit(const EmfRecord& r, BlitView& out);

}  // namespace picfmt
