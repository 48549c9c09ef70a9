#include "emfrecords.h"

#include <cstring>

#include "picformat.h"

namespace picfmt {

namespace {

int32_t Get32(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Minimum sizes of the records whose fields are all fixed; 0: not accepted.
uint32_t FixedSize(uint32_t type)
{
    switch (type) {
    case 9: case 10: case 11: case 12: case 13: case 26: case 27: case 54:
        return 16;
    case 15:
        return 20;
    case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 24: case 25: case 34: case 57: case 58:
    case 67: case 98: case 115:
        return 12;
    case 28: case 33: case 52: case 59: case 60: case 61: case 65: case 66: case 68:
        return 8;
    case 29: case 30: case 31: case 32: case 42: case 43: case 53: case 62: case 63: case 64:
        return 24;
    case 41:
        return 28;
    case 23: case 35: case 44:
        return 32;
    case 36:
        return 36;
    case 45: case 46: case 47: case 55:
        return 40;
    default:
        return 0;
    }
}

struct Checker {
    const EmfRecord& r;
    uint16_t handles;
    std::string& problem;

    bool Fail(const char* why)
    {
        problem = why;
        return false;
    }
    bool Min(uint64_t need) { return r.size >= need || Fail("record shorter than its fields"); }
    bool Span(uint64_t offset, uint64_t bytes)
    {
        return offset + bytes <= r.size || Fail("count or offset runs past the record");
    }
    // A handle-table index that a record creates into (1 ... handles - 1).
    bool NewIndex(size_t at)
    {
        uint32_t i = r.U32(at);
        return (i >= 1 && i < handles) || Fail("object index outside the handle table");
    }
    // An index that a record selects or deletes: stock or inside the table.
    bool UseIndex(size_t at)
    {
        uint32_t i = r.U32(at);
        return (i & 0x80000000u) || (i >= 1 && i < handles) || Fail("object index outside the handle table");
    }
    bool Region(size_t sizeAt, size_t dataAt, bool mayBeEmpty)
    {
        if (!Min(dataAt))
            return false;
        uint32_t cb = r.U32(sizeAt);
        if (cb == 0 && mayBeEmpty)
            return true;
        if (cb < 32 || !Span(dataAt, cb))
            return Fail("region data damaged");
        uint32_t headerSize = r.U32(dataAt), count = r.U32(dataAt + 8);
        if (headerSize != 32 || 32 + 16 * uint64_t(count) > cb)
            return Fail("region data damaged");
        return true;
    }
    // A bitmap given by offsets of its header and bits; `scans` limits the
    // rows read when non-negative.
    bool Bitmap(size_t offBmiAt, size_t cbBmiAt, size_t offBitsAt, size_t cbBitsAt, uint32_t usage, int64_t scans)
    {
        uint32_t offBmi = r.U32(offBmiAt), cbBmi = r.U32(cbBmiAt), offBits = r.U32(offBitsAt),
                 cbBits = r.U32(cbBitsAt);
        if (offBmi == 0 && cbBmi == 0)
            return true;
        if (!Span(offBmi, cbBmi) || !Span(offBits, cbBits))
            return false;
        if (cbBmi < 40 || offBmi < 8)
            return Fail("bitmap header damaged");
        DibHeader h;
        std::memcpy(&h, r.data + offBmi, sizeof h);
        DibInfo info;
        if (!GetDibInfo(h, info))
            return Fail("bitmap header damaged");
        // Colour entries: RGBQUADs, 16-bit palette indexes, or none for a
        // monochrome pattern given without a table.
        uint64_t table = usage == 1 ? 2 * uint64_t(info.colours) : usage == 2 ? 0 : 4 * uint64_t(info.colours);
        if (40 + table + (h.compression == kBitFields ? 12 : 0) > cbBmi)
            return Fail("colour table runs past its block");
        uint64_t needBits = uint64_t(info.imageSize);
        if (scans >= 0 && h.compression != kRle8 && h.compression != kRle4) {
            int64_t height = h.height < 0 ? -int64_t(h.height) : h.height;
            if (scans > height)
                return Fail("scan count beyond the bitmap");
            needBits = uint64_t(info.rowBytes) * uint64_t(scans);
        }
        return needBits <= cbBits || Fail("bitmap bits shorter than the bitmap");
    }
    bool Points(size_t countAt, size_t pointsAt, uint64_t perPoint, uint64_t extraPerPoint = 0)
    {
        return Min(pointsAt) && Span(pointsAt, uint64_t(r.U32(countAt)) * (perPoint + extraPerPoint));
    }
    bool PolyPoly(uint64_t perPoint)
    {
        if (!Min(32))
            return false;
        uint64_t polys = r.U32(24), points = r.U32(28);
        if (!Span(32, polys * 4 + points * perPoint))
            return false;
        uint64_t total = 0;
        for (uint64_t i = 0; i < polys; ++i)
            total += r.U32(size_t(32 + 4 * i));
        return total <= points || Fail("polygon counts exceed the points");
    }
    bool Text()
    {
        if (!Min(76))
            return false;
        uint64_t chars = r.U32(44), offString = r.U32(48), options = r.U32(52), offDx = r.U32(72);
        uint64_t width = r.type == kEmfExtTextOutW ? 2 : 1;
        if (chars && !Span(offString, chars * width))
            return false;
        if (chars && offString < 76)
            return Fail("text overlaps its record's fields");
        if (offDx && !Span(offDx, chars * ((options & 0x2000) ? 8 : 4)))
            return false;
        return true;
    }

    bool Check()
    {
        switch (r.type) {
        case kEmfPolyBezier: case kEmfPolygon: case kEmfPolyline: case kEmfPolyBezierTo: case kEmfPolyLineTo:
            return Points(24, 28, 8);
        case kEmfPolyBezier16: case kEmfPolygon16: case kEmfPolyline16: case kEmfPolyBezierTo16:
        case kEmfPolylineTo16:
            return Points(24, 28, 4);
        case kEmfPolyDraw:
            return Points(24, 28, 8, 1);
        case kEmfPolyDraw16:
            return Points(24, 28, 4, 1);
        case kEmfPolyPolyline: case kEmfPolyPolygon:
            return PolyPoly(8);
        case kEmfPolyPolyline16: case kEmfPolyPolygon16:
            return PolyPoly(4);
        case kEmfEof:
            return Min(20) && Span(r.U32(12), 4 * uint64_t(r.U32(8)));
        case kEmfSelectObject: case kEmfDeleteObject:
            return Min(12) && UseIndex(8);
        case 48:  // select palette
            return Min(12) && UseIndex(8);
        case kEmfCreatePen:
            return Min(28) && NewIndex(8);
        case kEmfCreateBrushIndirect:
            return Min(24) && NewIndex(8);
        case kEmfCreatePalette:
            return Min(16) && NewIndex(8) && Span(16, 4 * uint64_t(r.U32(12) >> 16));
        case kEmfSetPaletteEntries:
            return Min(20) && UseIndex(8) && Span(20, 4 * uint64_t(r.U32(16)));
        case 51:  // resize palette
            return Min(16) && UseIndex(8);
        case kEmfGdiComment:
            return Min(12) && Span(12, r.U32(8));
        case kEmfFillRgn:
            return Min(32) && UseIndex(28) && Region(24, 32, false);
        case kEmfFrameRgn:
            return Min(40) && UseIndex(28) && Region(24, 40, false);
        case kEmfInvertRgn: case kEmfPaintRgn:
            return Region(24, 28, false);
        case kEmfExtSelectClipRgn:
            return Region(8, 16, true);
        case kEmfBitBlt:
            return Min(100) && Bitmap(84, 88, 92, 96, r.U32(80), -1);
        case kEmfStretchBlt: case kEmfAlphaBlend: case kEmfTransparentBlt:
            return Min(108) && Bitmap(84, 88, 92, 96, r.U32(80), -1);
        case kEmfMaskBlt:
            return Min(128) && Bitmap(84, 88, 92, 96, r.U32(80), -1) && Bitmap(112, 116, 120, 124, r.U32(108), -1);
        case kEmfPlgBlt:
            return Min(140) && Bitmap(96, 100, 104, 108, r.U32(92), -1) &&
                   Bitmap(124, 128, 132, 136, r.U32(120), -1);
        case kEmfSetDIBitsToDevice:
            return Min(76) && Bitmap(48, 52, 56, 60, r.U32(64), r.U32(72));
        case kEmfStretchDIBits:
            return Min(80) && Bitmap(48, 52, 56, 60, r.U32(64), -1);
        case kEmfExtCreateFontIndirectW:
            return Min(104) && NewIndex(8);
        case kEmfExtTextOutA: case kEmfExtTextOutW:
            return Text();
        case kEmfCreateMonoBrush: case kEmfCreateDibPatternBrushPt:
            return Min(32) && NewIndex(8) && Bitmap(16, 20, 24, 28, r.U32(12), -1);
        case kEmfExtCreatePen:
            return Min(52) && NewIndex(8) && Span(52, 4 * uint64_t(r.U32(48))) && Bitmap(12, 16, 20, 24, 0, -1);
        case kEmfGradientFill: {
            if (!Min(36))
                return false;
            uint64_t vertices = r.U32(24), shapes = r.U32(28), mode = r.U32(32);
            return Span(36, vertices * 16 + shapes * (mode == 2 ? 12 : 8));
        }
        default: {
            uint32_t fixed = FixedSize(r.type);
            if (!fixed)
                return Fail("record type not accepted");
            return Min(fixed);
        }
        }
    }
};

}  // namespace

int32_t EmfRecord::I32(size_t offset) const
{
    if (offset + 4 > size)
        return 0;
    return Get32(data + offset);
}

EmfCheck CheckMetafile(const uint8_t* data, size_t size)
{
    EmfCheck c;
    if (!data || size < 88) {
        c.problem = "shorter than a metafile header";
        return c;
    }
    uint32_t type = uint32_t(Get32(data)), headerSize = uint32_t(Get32(data + 4));
    uint32_t signature = uint32_t(Get32(data + 40)), bytes = uint32_t(Get32(data + 48));
    if (type != kEmfHeader || signature != 0x464D4520 || headerSize < 88 || headerSize % 4 || headerSize > bytes ||
        bytes > size) {
        c.problem = "metafile header damaged";
        return c;
    }
    uint32_t descriptionChars = uint32_t(Get32(data + 60)), descriptionAt = uint32_t(Get32(data + 64));
    if (descriptionChars && uint64_t(descriptionAt) + 2 * uint64_t(descriptionChars) > headerSize) {
        c.problem = "metafile description runs past the header";
        return c;
    }
    uint16_t handles;
    std::memcpy(&handles, data + 56, 2);
    c.handles = handles;
    c.deviceWidth = Get32(data + 72);
    c.deviceHeight = Get32(data + 76);
    c.deviceMmWidth = Get32(data + 80);
    c.deviceMmHeight = Get32(data + 84);
    c.length = bytes;
    size_t offset = 0;
    bool ended = false;
    while (offset < bytes) {
        if (bytes - offset < 8) {
            c.badOffset = offset;
            c.problem = "record header cut short";
            return c;
        }
        EmfRecord r{uint32_t(Get32(data + offset)), uint32_t(Get32(data + offset + 4)), data + offset};
        if (r.size < 8 || r.size % 4 || r.size > bytes - offset || (offset == 0) != (r.type == kEmfHeader) ||
            ended) {
            c.badOffset = offset;
            c.problem = ended ? "records after the end record" : "record size damaged";
            return c;
        }
        if (offset) {
            Checker check{r, handles, c.problem};
            if (!check.Check()) {
                c.badOffset = offset;
                return c;
            }
        }
        ended = r.type == kEmfEof;
        ++c.records;
        offset += r.size;
    }
    c.ok = true;
    return c;
}

bool EmfWalker::Next(EmfRecord& r)
{
    if (length_ - offset_ < 8)
        return false;
    uint32_t size = uint32_t(Get32(data_ + offset_ + 4));
    if (size < 8 || size > length_ - offset_)
        return false;
    r = EmfRecord{uint32_t(Get32(data_ + offset_)), size, data_ + offset_};
    offset_ += size;
    return true;
}

void PointList::At(uint32_t i, int32_t& x, int32_t& y) const
{
    if (shortPoints) {
        int16_t p[2];
        std::memcpy(p, points + 4 * size_t(i), 4);
        x = p[0], y = p[1];
    } else {
        x = Get32(points + 8 * size_t(i));
        y = Get32(points + 8 * size_t(i) + 4);
    }
}

uint32_t PolyPolyView::Count(uint32_t i) const { return uint32_t(Get32(counts + 4 * size_t(i))); }

bool ReadPointList(const EmfRecord& r, PointList& out)
{
    out.shortPoints = r.type >= kEmfPolyBezier16 && r.type <= kEmfPolylineTo16;
    uint64_t count = r.U32(24), per = out.shortPoints ? 4 : 8;
    if (r.size < 28 || 28 + count * per > r.size)
        return false;
    out.count = uint32_t(count);
    out.points = r.data + 28;
    return true;
}

bool ReadPolyPoly(const EmfRecord& r, PolyPolyView& out)
{
    bool shortPoints = r.type == kEmfPolyPolygon16 || r.type == kEmfPolyPolyline16;
    if (r.size < 32)
        return false;
    uint64_t polys = r.U32(24), points = r.U32(28), per = shortPoints ? 4 : 8;
    if (32 + polys * 4 + points * per > r.size)
        return false;
    uint64_t total = 0;
    for (uint64_t i = 0; i < polys; ++i)
        total += r.U32(size_t(32 + 4 * i));
    if (total > points)
        return false;
    out.counts = r.data + 32;
    out.polys = uint32_t(polys);
    out.points.shortPoints = shortPoints;
    out.points.count = uint32_t(points);
    out.points.points = r.data + 32 + 4 * polys;
    return true;
}

bool ReadText(const EmfRecord& r, TextView& out)
{
    if (r.size < 76)
        return false;
    out.wide = r.type == kEmfExtTextOutW;
    out.x = r.I32(36);
    out.y = r.I32(40);
    uint64_t chars = r.U32(44), at = r.U32(48);
    if (chars && (at < 76 || at + chars * (out.wide ? 2 : 1) > r.size))
        return false;
    out.chars = uint32_t(chars);
    out.text = chars ? r.data + at : nullptr;
    return true;
}

bool ReadBlit(const EmfRecord& r, BlitView& b)
{
    size_t offBmi = 0;
    switch (r.type) {
    case kEmfBitBlt: case kEmfMaskBlt:
        if (r.size < 100)
            return false;
        b.x = r.I32(24), b.y = r.I32(28), b.width = r.I32(32), b.height = r.I32(36);
        b.rop = r.U32(40), b.srcX = r.I32(44), b.srcY = r.I32(48);
        b.srcWidth = b.width, b.srcHeight = b.height;
        b.usage = r.U32(80);
        offBmi = 84;
        break;
    case kEmfStretchBlt:
        if (r.size < 108)
            return false;
        b.x = r.I32(24), b.y = r.I32(28), b.width = r.I32(32), b.height = r.I32(36);
        b.rop = r.U32(40), b.srcX = r.I32(44), b.srcY = r.I32(48);
        b.srcWidth = r.I32(100), b.srcHeight = r.I32(104);
        b.usage = r.U32(80);
        offBmi = 84;
        break;
    case kEmfPlgBlt: {
        if (r.size < 140)
            return false;
        int64_t px[4], py[4];
        for (int i = 0; i < 3; ++i)
            px[i] = r.I32(size_t(24 + 8 * i)), py[i] = r.I32(size_t(28 + 8 * i));
        px[3] = px[1] + px[2] - px[0], py[3] = py[1] + py[2] - py[0];
        int64_t minX = px[0], maxX = px[0], minY = py[0], maxY = py[0];
        for (int i = 1; i < 4; ++i) {
            minX = px[i] < minX ? px[i] : minX, maxX = px[i] > maxX ? px[i] : maxX;
            minY = py[i] < minY ? py[i] : minY, maxY = py[i] > maxY ? py[i] : maxY;
        }
        if (maxX - minX + 1 > INT32_MAX || maxY - minY + 1 > INT32_MAX)
            return false;
        b.x = int32_t(minX), b.y = int32_t(minY);
        b.width = int32_t(maxX - minX + 1), b.height = int32_t(maxY - minY + 1);
        b.srcX = r.I32(48), b.srcY = r.I32(52), b.srcWidth = r.I32(56), b.srcHeight = r.I32(60);
        b.rop = 0xCC0020;
        b.usage = r.U32(92);
        offBmi = 96;
        break;
    }
    case kEmfSetDIBitsToDevice:
        if (r.size < 76)
            return false;
        b.x = r.I32(24), b.y = r.I32(28), b.srcX = r.I32(32), b.srcY = r.I32(36);
        b.srcWidth = r.I32(40), b.srcHeight = r.I32(44);
        b.width = b.srcWidth, b.height = b.srcHeight;
        b.usage = r.U32(64), b.startScan = r.U32(68), b.scans = r.U32(72);
        b.rop = 0xCC0020;
        offBmi = 48;
        break;
    case kEmfStretchDIBits:
        if (r.size < 80)
            return false;
        b.x = r.I32(24), b.y = r.I32(28), b.srcX = r.I32(32), b.srcY = r.I32(36);
        b.srcWidth = r.I32(40), b.srcHeight = r.I32(44);
        b.usage = r.U32(64), b.rop = r.U32(68), b.width = r.I32(72), b.height = r.I32(76);
        offBmi = 48;
        break;
    default:
        return false;
    }
    uint32_t bmiAt = r.U32(offBmi), bmiSize = r.U32(offBmi + 4), bitsAt = r.U32(offBmi + 8),
             bitsSize = r.U32(offBmi + 12);
    if (bmiAt || bmiSize) {
        if (uint64_t(bmiAt) + bmiSize > r.size || uint64_t(bitsAt) + bitsSize > r.size || bmiSize < 40)
            return false;
        b.bmi = r.data + bmiAt;
        b.bmiSize = bmiSize;
        b.bits = r.data + bitsAt;
        b.bitsSize = bitsSize;
    }
    return true;
}

}  // namespace picfmt
