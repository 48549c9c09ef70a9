#include <windows.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "client.h"
#include "dibconvert.h"
#include "emfrecords.h"
#include "include/pictures.h"
#include "include/text.h"
#include "picformat.h"
#include "quickdraw/qdinternal.h"

// The picture player: metafile pictures are played into a DC, or, when the
// port has bottleneck procedures, translated record by record into calls of
// those procedures in port coordinates.  The metafile bits are checked
// whole before any of them reaches GDI or the translation.

namespace {

using picfmt::DoubleToLong;
using picfmt::DoubleToShort;
using picfmt::EmfRecord;

// Objects a metafile creates, tracked by handle-table index.
struct Object {
    enum Kind { None, Pen, Brush, Font } kind = None;
    LOGPEN pen{};
    LOGBRUSH brush{};
    LOGFONTW font{};
};

// The player's state: one set for the process; objects, colours and the
// fill pattern carry over from one picture to the next.
struct Player {
    int mapMode = MM_TEXT;
    int stretchMode = BLACKONWHITE;
    POINT windowOrg{}, windowExt{1, 1}, viewportOrg{}, viewportExt{1, 1};
    int logPixelsX = 96, logPixelsY = 96;
    double scaleX = 1, scaleY = 1;
    LOGPEN pen{PS_SOLID, {1, 0}, 0};
    LOGBRUSH brush{BS_SOLID, RGB(255, 255, 255), 0};
    LOGFONTW font{};
    RGBColor textColour{0, 0, 0}, penColour{0, 0, 0}, brushColour{0xFFFF, 0xFFFF, 0xFFFF};
    Pattern fill{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    // The objects of the picture being translated, by handle-table index.
    std::vector<Object> objects;
};
Player g_player;

double Axis(int mapMode, double d, int logPixels, double scale, LONG vpExt, LONG winExt)
{
    switch (mapMode) {
    case MM_TEXT:
        return d * scale;
    case MM_LOMETRIC:
        return logPixels * 0.03937007874015748 * d * scale * 0.1;
    case MM_HIMETRIC:
        return logPixels * 0.03937007874015748 * d * scale * 0.01;
    case MM_LOENGLISH:
        return d * logPixels * scale * 0.01;
    case MM_HIENGLISH:
        return d * logPixels * scale * 0.001;
    case MM_TWIPS:
        return d * logPixels * scale * 0.0006944444444444445;
    default:
        return winExt ? d * vpExt * scale / winExt : 0;
    }
}

SInt16 MapX(int32_t x)
{
    const Player& p = g_player;
    return DoubleToShort(p.viewportOrg.x + Axis(p.mapMode, double(x) - p.windowOrg.x, p.logPixelsX, p.scaleX,
                                                 p.viewportExt.x, p.windowExt.x));
}

SInt16 MapY(int32_t y)
{
    const Player& p = g_player;
    return DoubleToShort(p.viewportOrg.y + Axis(p.mapMode, double(y) - p.windowOrg.y, p.logPixelsY, p.scaleY,
                                                 p.viewportExt.y, p.windowExt.y));
}

int PenWidth()
{
    const Player& p = g_player;
    double w = p.windowExt.y ? double(p.pen.lopnWidth.x) * p.viewportExt.y * p.scaleY / p.windowExt.y : 0;
    int width = std::abs(DoubleToShort(w));
    return width < 1 ? 1 : width;
}

Rect MapBox(const EmfRecord& r, size_t at)
{
    return Rect{MapY(r.I32(at + 4)), MapX(r.I32(at)), MapY(r.I32(at + 12)), MapX(r.I32(at + 8))};
}

// Saves the foreground colour and pen pattern of the port for one primitive.
class PrimitiveScope {
public:
    explicit PrimitiveScope(GrafPtr port) : port_(port), colour_(port->rgbFgColor)
    {
        qdi::ReadPortPattern(port, qdi::kPenPat, &pattern_);
    }
    ~PrimitiveScope()
    {
        if (substituted_)
            qdi::WritePortPattern(port_, qdi::kPenPat, pattern_);
        port_->rgbFgColor = colour_;
    }
    void Colour(const RGBColor& c) { port_->rgbFgColor = c; }
    void Fill(const Pattern& p)
    {
        qdi::WritePortPattern(port_, qdi::kPenPat, p);
        substituted_ = true;
    }

private:
    GrafPtr port_;
    RGBColor colour_;
    Pattern pattern_;
    bool substituted_ = false;
};

bool BrushVisible() { return g_player.brush.lbStyle != BS_NULL; }

void TrackPen(const LOGPEN& pen)
{
    g_player.pen = pen;
    if (pen.lopnStyle == PS_NULL)
        g_player.penColour = g_player.textColour;
    else
        Cref2Rgb(pen.lopnColor, &g_player.penColour);
}

void TrackBrush(const LOGBRUSH& brush)
{
    g_player.brush = brush;
    if (brush.lbStyle == BS_SOLID) {
        Cref2Rgb(brush.lbColor, &g_player.brushColour);
        g_player.fill = qd.black;
    } else if (brush.lbStyle == BS_NULL) {
        g_player.brushColour = g_player.textColour;
    } else {
        g_player.fill = qd.gray;
        g_player.brushColour = g_player.textColour;
    }
}

void SelectTracked(uint32_t index, const std::vector<Object>& objects)
{
    if (index & 0x80000000u) {
        int stock = int(index & 0xFFFF);
        HGDIOBJ object = GetStockObject(stock);
        if (!object)
            return;
        if (stock <= 5) {
            LOGBRUSH b{};
            GetObjectA(object, sizeof b, &b);
            g_player.brush = b;
            if (b.lbStyle == BS_SOLID) {
                Cref2Rgb(b.lbColor, &g_player.brushColour);
                g_player.fill = qd.black;
            } else if (b.lbStyle == BS_NULL) {
                g_player.brushColour = g_player.textColour;
            }
        } else if (stock <= 8) {
            LOGPEN p{};
            GetObjectA(object, sizeof p, &p);
            TrackPen(p);
        } else if (stock == 10 || stock == 11 || stock == 12 || stock == 14 || stock == 17) {
            GetObjectW(object, sizeof g_player.font, &g_player.font);
        }
        return;
    }
    if (index >= objects.size())
        return;
    const Object& o = objects[index];
    if (o.kind == Object::Pen)
        TrackPen(o.pen);
    else if (o.kind == Object::Brush)
        TrackBrush(o.brush);
    else if (o.kind == Object::Font)
        g_player.font = o.font;
}

void DeliverPolygon(GrafPtr port, const CQDProcs* procs, const picfmt::PointList& points, uint32_t first,
                    uint32_t n)
{
    if (10 + 4 * uint64_t(n) > 32767)
        return;
    PolyHandle poly = reinterpret_cast<PolyHandle>(MemNewHandle(int32_t(10 + 4 * n), 2));
    if (!poly)
        return;
    Rect box = {32767, 32767, -32768, -32768};
    for (uint32_t i = 0; i < n; ++i) {
        int32_t x, y;
        points.At(first + i, x, y);
        Point pt = {MapY(y), MapX(x)};
        (*poly)->polyPoints[i] = pt;
        box.top = std::min(box.top, pt.v), box.left = std::min(box.left, pt.h);
        box.bottom = std::max(box.bottom, pt.v), box.right = std::max(box.right, pt.h);
    }
    (*poly)->polySize = SInt16(10 + 4 * n);
    (*poly)->polyBBox = box;
    {
        PrimitiveScope scope(port);
        if (BrushVisible())
            scope.Fill(g_player.fill);
        scope.Colour(g_player.pen.lopnStyle == PS_NULL ? g_player.brushColour : g_player.penColour);
        procs->polyProc(kVerbFrame, poly);
        if (BrushVisible()) {
            scope.Colour(g_player.brushColour);
            procs->polyProc(kVerbPaint, poly);
        }
    }
    Handle h = reinterpret_cast<Handle>(poly);
    MemDisposeHandle(&h);
}

// The record's font set on the port for the text procedure (which reads the
// port's text state) and for measuring; the port's own is put back after.
class TextFontScope {
public:
    TextFontScope(GrafPtr port, const LOGFONTW& lf) : port_(port), font_(port->txFont), size_(port->txSize),
                                                      face_(port->txFace)
    {
        char face[LF_FACESIZE * 2] = {};
        WideCharToMultiByte(CP_ACP, 0, lf.lfFaceName, -1, face, sizeof face - 1, nullptr, nullptr);
        SInt16 size = SInt16(lf.lfHeight & 0xFFFF);
        if (size == 0)
            size = SInt16(-FontSize_12);
        port->txFont = BestFontForFace(face, lf.lfCharSet);
        port->txSize = SInt16(std::abs(size));
        port->txFace = UInt8((lf.lfWeight >= 700 ? 1 : 0) | (lf.lfItalic ? 2 : 0) | (lf.lfUnderline ? 4 : 0));
        qdi::SyncPortFont(port);
        GetTextMetricsA(port->hDC, &metrics);
        if (size > 0) {
            // A cell height: the character height is the cell less its leading.
            TextSize(SInt16(metrics.tmHeight - metrics.tmInternalLeading));
            qdi::SyncPortFont(port);
            GetTextMetricsA(port->hDC, &metrics);
        }
    }
    ~TextFontScope()
    {
        port_->txFont = font_;
        port_->txSize = size_;
        port_->txFace = face_;
        qdi::SyncPortFont(port_);
    }
    TEXTMETRICA metrics{};

private:
    GrafPtr port_;
    SInt16 font_, size_;
    UInt8 face_;
};

void DeliverText(GrafPtr port, const CQDProcs* procs, const EmfRecord& r)
{
    picfmt::TextView text;
    if (!procs->textProc || !port->hDC || !picfmt::ReadText(r, text))
        return;
    PrimitiveScope scope(port);
    scope.Colour(g_player.textColour);
    TextFontScope font(port, g_player.font);
    int count = int(text.chars & 0xFFFF);
    std::vector<char> bytes;
    if (text.wide) {
        std::vector<WCHAR> wide(static_cast<size_t>(count));
        std::memcpy(wide.data(), text.text, size_t(count) * 2);
        int n = count ? WideCharToMultiByte(CP_ACP, 0, wide.data(), count, nullptr, 0, nullptr, nullptr) : 0;
        bytes.assign(size_t(n) + 1, 0);
        if (n)
            WideCharToMultiByte(CP_ACP, 0, wide.data(), count, bytes.data(), n, nullptr, nullptr);
        count = n;
    } else {
        bytes.assign(text.text ? reinterpret_cast<const char*>(text.text) : "",
                     text.text ? reinterpret_cast<const char*>(text.text) + count : "");
        bytes.push_back(0);
    }
    const Player& p = g_player;
    double theta = p.font.lfEscapement * M_PI / 1800.0;
    int s = p.windowExt.y > 0 ? 1 : (p.windowExt.y < 0 ? -1 : 0);
    auto comment = [&](SInt16 kind, SInt16 size, const void* data) {
        if (!procs->commentProc)
            return;
        Handle h = size ? MemNewHandle(size, 2) : nullptr;
        if (size && !h)
            return;
        if (h)
            std::memcpy(*h, data, size_t(size));
        procs->commentProc(kind, size, h);
        if (h)
            MemDisposeHandle(&h);
    };
    uint8_t begin[6] = {1, 0, 0, 0, 1, 0};
    SInt16 angle = SInt16(-((s * p.font.lfEscapement) / 10));
    std::memcpy(begin + 2, &angle, 2);
    comment(150, 6, begin);
    double dx = 0, dy = 0;
    {
        SIZE extent{};
        GetTextExtentPoint32A(port->hDC, bytes.data(), count, &extent);
        const TEXTMETRICA& tm = font.metrics;
        UINT align = GetTextAlign(port->hDC);
        if ((align & 6) == TA_RIGHT)
            dx = -extent.cx;
        else if ((align & 6) == TA_CENTER)
            dx = -extent.cx / 2;
        if ((align & 24) == TA_TOP)
            dy = (tm.tmAscent + tm.tmExternalLeading) * s;
        else if ((align & 24) == TA_BOTTOM)
            dy = -(tm.tmDescent + tm.tmExternalLeading) * s;
        else
            dy = tm.tmExternalLeading * s;
    }
    int32_t h = int16_t(text.x) + DoubleToShort(dx * std::cos(theta) + dy * std::sin(theta));
    int32_t v = int16_t(text.y) + DoubleToShort(dy * std::cos(theta) - dx * std::sin(theta));
    MMoveTo(MapX(h), MapY(v));
    uint8_t centre[8] = {};
    comment(154, 8, centre);
    Point numer = {SInt16(std::abs(DoubleToShort(p.viewportExt.y * p.scaleY))),
                   SInt16(std::abs(DoubleToShort(p.viewportExt.x * p.scaleX)))};
    Point denom = {SInt16(std::abs(p.windowExt.y)), SInt16(std::abs(p.windowExt.x))};
    procs->textProc(SInt16(count), bytes.data(), numer, denom);
    comment(151, 0, nullptr);
}

// A bitmap record drawn through GDI into a metafile of its own, with the
// brush and mapping the picture has at that point, so that its raster
// operation, colour usage and mirroring apply as they would on a device.
HENHMETAFILE BitmapRecordMetafile(HDC dc, const EmfRecord& r, const picfmt::BlitView& b)
{
    const Player& p = g_player;
    HDC mf = CreateEnhMetaFileA(dc, nullptr, nullptr, nullptr);
    if (!mf)
        return nullptr;
    HBRUSH brush = CreateBrushIndirect(&p.brush);
    HGDIOBJ oldBrush = brush ? SelectObject(mf, brush) : nullptr;
    SetStretchBltMode(mf, p.stretchMode);
    SetMapMode(mf, p.mapMode);
    SetWindowExtEx(mf, p.windowExt.x, p.windowExt.y, nullptr);
    SetViewportExtEx(mf, p.viewportExt.x, p.viewportExt.y, nullptr);
    SetWindowOrgEx(mf, p.windowOrg.x, p.windowOrg.y, nullptr);
    SetViewportOrgEx(mf, p.viewportOrg.x, p.viewportOrg.y, nullptr);
    PatBlt(mf, b.x, b.y, b.width, b.height, WHITENESS);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(b.bmi);
    if (r.type == picfmt::kEmfSetDIBitsToDevice)
        SetDIBitsToDevice(mf, b.x, b.y, DWORD(b.srcWidth), DWORD(b.srcHeight), b.srcX, b.srcY, b.startScan, b.scans,
                          b.bits, info, b.usage);
    else
        StretchDIBits(mf, b.x, b.y, b.width, b.height, b.srcX, b.srcY, b.srcWidth, b.srcHeight, b.bits, info,
                      b.usage, b.rop);
    if (oldBrush)
        SelectObject(mf, oldBrush);
    if (brush)
        DeleteObject(brush);
    return CloseEnhMetaFile(mf);
}

void DeliverBitmap(GrafPtr port, const CQDProcs* procs, HDC dc, const EmfRecord& r)
{
    picfmt::BlitView b;
    if (!procs->dibPictProc || !picfmt::ReadBlit(r, b))
        return;
    if (std::abs(b.srcWidth) < 2 || std::abs(b.srcHeight) < 2 || std::abs(b.width) < 2 || std::abs(b.height) < 2)
        return;
    if (b.rop == PATCOPY && !BrushVisible())
        return;
    if (b.rop == BLACKNESS || b.rop == WHITENESS || b.rop == PATCOPY) {
        if (!procs->rectProc)
            return;
        Rect rect = {MapY(b.y), MapX(b.x), MapY(b.y + b.height + 1), MapX(b.x + b.width + 1)};
        PrimitiveScope scope(port);
        RGBColor colour = b.rop == BLACKNESS ? RGBColor{0, 0, 0}
                          : b.rop == WHITENESS ? RGBColor{0xFFFF, 0xFFFF, 0xFFFF} : g_player.brushColour;
        scope.Colour(colour);
        scope.Fill(b.rop == PATCOPY ? g_player.fill : qd.black);
        procs->rectProc(kVerbPaint, &rect);
        return;
    }
    if (!b.bmi)
        return;
    HENHMETAFILE metafile = BitmapRecordMetafile(dc, r, b);
    if (!metafile)
        return;
    SInt32 size = 0;
    int32_t w = std::abs(b.width), h = std::abs(b.height);
    PicHandle pic = nullptr;
    if (pict::RenderMetafileToDIB(metafile, nullptr, &size, w, h) && size > 0 && size < INT32_MAX - 24)
        pic = reinterpret_cast<PicHandle>(MemNewHandle(24 + size, 2));
    bool drawn = pic && pict::RenderMetafileToDIB(metafile, reinterpret_cast<char*>(*pic) + 24, &size, w, h);
    DeleteEnhMetaFile(metafile);
    if (!drawn) {
        if (pic)
            KillPicture(pic);
        return;
    }
    SetDIBPictureHeader(pic, kDitherCopyMode);
    MemHandleOp(reinterpret_cast<Handle>(pic), 1);
    procs->dibPictProc(&pic, MapX(b.x), MapY(b.y), MapX(b.x + b.width), MapY(b.y + b.height));
    MemHandleOp(reinterpret_cast<Handle>(pic), 3);
    KillPicture(pic);
}

// One record in QuickDraw terms, handed to the port's bottleneck procedures.
void TranslateRecord(GrafPtr port, const CQDProcs* procs, HDC dc, const EmfRecord& r)
{
    Player& p = g_player;
    std::vector<Object>& objects = p.objects;
    // Object records name a handle-table index below the header's count.
    auto object = [&](uint32_t index) -> Object* { return index < objects.size() ? &objects[index] : nullptr; };
    {
        switch (r.type) {
        case picfmt::kEmfHeader:
            p.mapMode = GetMapMode(dc);
            p.stretchMode = GetStretchBltMode(dc);
            p.logPixelsX = GetDeviceCaps(dc, LOGPIXELSX);
            p.logPixelsY = GetDeviceCaps(dc, LOGPIXELSY);
            break;
        case picfmt::kEmfSetStretchBltMode:
            p.stretchMode = r.I32(8);
            break;
        case picfmt::kEmfSetWindowExtEx:
            p.windowExt = POINT{r.I32(8), r.I32(12)};
            break;
        case picfmt::kEmfSetWindowOrgEx:
            p.windowOrg = POINT{r.I32(8), r.I32(12)};
            break;
        case picfmt::kEmfSetViewportExtEx:
            p.viewportExt = POINT{r.I32(8), r.I32(12)};
            break;
        case picfmt::kEmfSetViewportOrgEx:
            p.viewportOrg = POINT{r.I32(8), r.I32(12)};
            break;
        case picfmt::kEmfSetMapMode:
            p.mapMode = r.I32(8);
            break;
        case picfmt::kEmfScaleViewportExtEx:
        case picfmt::kEmfScaleWindowExtEx: {
            POINT& ext = r.type == picfmt::kEmfScaleViewportExtEx ? p.viewportExt : p.windowExt;
            int32_t xNum = r.I32(8), xDenom = r.I32(12), yNum = r.I32(16), yDenom = r.I32(20);
            if (xDenom && yDenom)
                ext = POINT{DoubleToLong(double(xNum) * ext.x / xDenom), DoubleToLong(double(yNum) * ext.y / yDenom)};
            break;
        }
        case picfmt::kEmfSetTextAlign:
            if (port->hDC)
                SetTextAlign(port->hDC, r.U32(8));
            break;
        case picfmt::kEmfSetTextColor:
            Cref2Rgb(r.U32(8), &p.textColour);
            break;
        case picfmt::kEmfMoveToEx:
            MMoveTo(MapX(r.I32(8)), MapY(r.I32(12)));
            break;
        case picfmt::kEmfSelectObject:
            SelectTracked(r.U32(8), objects);
            break;
        case picfmt::kEmfCreatePen: {
            Object* o = object(r.U32(8));
            if (!o)
                break;
            o->kind = Object::Pen;
            o->pen = LOGPEN{r.U32(12), {r.I32(16), r.I32(20)}, r.U32(24)};
            break;
        }
        case picfmt::kEmfExtCreatePen: {
            Object* o = object(r.U32(8));
            if (!o)
                break;
            o->kind = Object::Pen;
            o->pen = LOGPEN{r.U32(28) & 0xF, {r.I32(32), 0}, r.U32(40)};
            break;
        }
        case picfmt::kEmfCreateBrushIndirect: {
            Object* o = object(r.U32(8));
            if (!o)
                break;
            o->kind = Object::Brush;
            o->brush = LOGBRUSH{r.U32(12), r.U32(16), ULONG_PTR(r.U32(20))};
            break;
        }
        case picfmt::kEmfCreateMonoBrush:
        case picfmt::kEmfCreateDibPatternBrushPt: {
            Object* o = object(r.U32(8));
            if (!o)
                break;
            o->kind = Object::Brush;
            o->brush = LOGBRUSH{BS_DIBPATTERNPT, 0, 0};
            break;
        }
        case picfmt::kEmfExtCreateFontIndirectW: {
            Object* o = object(r.U32(8));
            if (!o)
                break;
            o->kind = Object::Font;
            std::memcpy(&o->font, r.data + 12, sizeof o->font);
            o->font.lfFaceName[LF_FACESIZE - 1] = 0;
            break;
        }
        case picfmt::kEmfDeleteObject:
            if (Object* o = object(r.U32(8)))
                *o = Object{};
            break;
        case picfmt::kEmfPolygon: case picfmt::kEmfPolygon16: {
            picfmt::PointList points;
            if (procs->polyProc && picfmt::ReadPointList(r, points))
                DeliverPolygon(port, procs, points, 0, points.count & 0xFFFF);
            break;
        }
        case picfmt::kEmfPolyPolygon: case picfmt::kEmfPolyPolygon16: {
            picfmt::PolyPolyView polys;
            if (!procs->polyProc || !picfmt::ReadPolyPoly(r, polys))
                break;
            uint32_t first = 0;
            for (uint32_t i = 0; i < polys.polys; ++i) {
                uint32_t n = polys.Count(i) & 0xFFFF;
                if (10 + 4 * uint64_t(n) > 32767)
                    break;
                DeliverPolygon(port, procs, polys.points, first, n);
                first += polys.Count(i);
            }
            break;
        }
        case picfmt::kEmfPolyline: case picfmt::kEmfPolyline16: {
            picfmt::PointList points;
            if (!procs->lineProc || !picfmt::ReadPointList(r, points) || !points.count)
                break;
            PrimitiveScope scope(port);
            scope.Colour(p.penColour);
            uint32_t n = points.count & 0xFFFF;
            for (uint32_t i = 0; i < n; ++i) {
                int32_t x, y;
                points.At(i, x, y);
                if (i == 0)
                    MMoveTo(MapX(x), MapY(y));
                else
                    procs->lineProc(Point{MapY(y), MapX(x)});
            }
            break;
        }
        case picfmt::kEmfLineTo:
            if (procs->lineProc) {
                PrimitiveScope scope(port);
                scope.Colour(p.penColour);
                procs->lineProc(Point{MapY(r.I32(12)), MapX(r.I32(8))});
            }
            break;
        case picfmt::kEmfRectangle:
            if (procs->rectProc) {
                Rect box = MapBox(r, 8);
                PrimitiveScope scope(port);
                scope.Colour(p.penColour);
                procs->rectProc(kVerbFrame, &box);
                if (BrushVisible()) {
                    scope.Fill(p.fill);
                    scope.Colour(p.brushColour);
                    procs->rectProc(kVerbPaint, &box);
                }
            }
            break;
        case picfmt::kEmfRoundRect:
            if (procs->rRectProc) {
                Rect box = MapBox(r, 8);
                PrimitiveScope scope(port);
                scope.Colour(p.penColour);
                double cv = p.windowExt.y ? double(r.I32(28)) * p.viewportExt.y * p.scaleY / p.windowExt.y : 0;
                double ch = p.windowExt.x ? double(r.I32(24)) * p.viewportExt.x * p.scaleX / p.windowExt.x : 0;
                SInt16 oval = DoubleToShort((std::abs(DoubleToShort(ch)) + std::abs(DoubleToShort(cv))) * 0.5);
                procs->rRectProc(kVerbFrame, &box, oval, oval);
            }
            break;
        case picfmt::kEmfEllipse:
            if (procs->ovalProc) {
                Rect box = MapBox(r, 8);
                int grow = PenWidth() / 2;
                InsetRect(&box, SInt16(-grow), SInt16(-grow));
                PrimitiveScope scope(port);
                scope.Colour(p.penColour);
                procs->ovalProc(kVerbFrame, &box);
            }
            break;
        case picfmt::kEmfArc: case picfmt::kEmfPie:
            if (procs->arcProc) {
                Rect box = MapBox(r, 8);
                int grow = PenWidth() / 2;
                InsetRect(&box, SInt16(-grow), SInt16(-grow));
                Point start = {MapY(r.I32(28)), MapX(r.I32(24))}, end = {MapY(r.I32(36)), MapX(r.I32(32))};
                SInt16 a0 = 0, a1 = 0;
                PtToAngle(&box, start, &a0);
                PtToAngle(&box, end, &a1);
                SInt16 arc = SInt16((a1 - a0 - 360) % 360);
                PrimitiveScope scope(port);
                scope.Colour(p.penColour);
                procs->arcProc(kVerbFrame, &box, a0, arc);
                if (r.type == picfmt::kEmfPie && procs->lineProc) {
                    SInt16 cv = SInt16((box.top + box.bottom) / 2), chh = SInt16((box.left + box.right) / 2);
                    MMoveTo(chh, cv);
                    procs->lineProc(start);
                    MMoveTo(chh, cv);
                    procs->lineProc(end);
                }
                if (BrushVisible()) {
                    scope.Fill(p.fill);
                    scope.Colour(p.brushColour);
                    procs->arcProc(kVerbPaint, &box, a0, arc);
                }
            }
            break;
        case picfmt::kEmfExtTextOutA: case picfmt::kEmfExtTextOutW:
            DeliverText(port, procs, r);
            break;
        case picfmt::kEmfBitBlt: case picfmt::kEmfStretchBlt: case picfmt::kEmfMaskBlt: case picfmt::kEmfPlgBlt:
        case picfmt::kEmfSetDIBitsToDevice: case picfmt::kEmfStretchDIBits:
            DeliverBitmap(port, procs, dc, r);
            break;
        default:
            break;
        }
    }
}

}  // namespace

namespace pict {

// The record procedure of the player's enumerations: with bottleneck
// procedures on the current port each record is translated for them;
// otherwise it is played, the mapping records of a picture being recorded
// going to the picture's DC.  The metafile was checked whole before GDI saw it.
int CALLBACK PictureRecordProc(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int count, LPARAM)
{
    if (!dc || !record || count > 32737)
        return 0;
    GrafPtr port = qd.thePort;
    if (const CQDProcs* procs = port ? static_cast<const CQDProcs*>(port->grafProcs) : nullptr) {
        EmfRecord r = {record->iType, record->nSize, reinterpret_cast<const uint8_t*>(record)};
        TranslateRecord(port, procs, dc, r);
        return 1;
    }
    if (port && port->picSave && port->hPictureDC) {
        const DWORD* p = record->dParm;
        switch (record->iType) {
        case EMR_SETWINDOWEXTEX: SetWindowExtEx(port->hPictureDC, int(p[0]), int(p[1]), nullptr); return 1;
        case EMR_SETWINDOWORGEX: SetWindowOrgEx(port->hPictureDC, int(p[0]), int(p[1]), nullptr); return 1;
        case EMR_SETVIEWPORTEXTEX: SetViewportExtEx(port->hPictureDC, int(p[0]), int(p[1]), nullptr); return 1;
        case EMR_SETVIEWPORTORGEX: SetViewportOrgEx(port->hPictureDC, int(p[0]), int(p[1]), nullptr); return 1;
        case EMR_SETMAPMODE: SetMapMode(port->hPictureDC, int(p[0])); return 1;
        case EMR_SCALEVIEWPORTEXTEX:
            ScaleViewportExtEx(port->hPictureDC, int(p[0]), int(p[1]), int(p[2]), int(p[3]), nullptr);
            return 1;
        case EMR_SCALEWINDOWEXTEX:
            ScaleWindowExtEx(port->hPictureDC, int(p[0]), int(p[1]), int(p[2]), int(p[3]), nullptr);
            return 1;
        default:
            break;
        }
    }
    PlayEnhMetaFileRecord(dc, table, record, UINT(count));
    return 1;
}

void DrawMetafilePicture(PicHandle pic, HDC dc, const RECT* dst)
{
    GrafPtr port = qd.thePort;
    if (!pic || !*pic || !dc || !dst || !port)
        return;
    Handle handle = reinterpret_cast<Handle>(pic);
    int32_t size = MemHandleSize(handle);
    picfmt::PictureView view;
    if (size < 24 || picfmt::ReadPicture(reinterpret_cast<const uint8_t*>(*pic), size_t(size), view) !=
                         picfmt::PictureStatus::Ok)
        return;
    RECT frame = {view.header.frameLeft, view.header.frameTop, view.header.frameRight, view.header.frameBottom};
    if (frame.left == frame.right || frame.top == frame.bottom)
        return;
    const CQDProcs* procs = static_cast<const CQDProcs*>(port->grafProcs);
    SInt32 lockState = MemHandleOp(handle, 0);
    MemHandleOp(handle, 1);
    if (view.header.kind == picfmt::kMetafileWithComments && procs && procs->commentProc) {
        Handle data = MemNewHandle(0, 0);
        picfmt::CommentReader comments(view.comments, view.commentBytes);
        picfmt::CommentReader::Comment c;
        while (data && comments.Next(c) == 1) {
            MemSetHandleSize(data, c.length);
            if (MemLastError() != 0 || MemHandleSize(data) != c.length)
                continue;
            if (c.length)
                std::memcpy(*data, c.data, size_t(c.length));
            procs->commentProc(c.kind, SInt16(std::min<int32_t>(c.length, 32767)), data);
        }
        if (data)
            MemDisposeHandle(&data);
    }
    picfmt::EmfCheck check = picfmt::CheckMetafile(view.bits, view.bitsSize);
    HENHMETAFILE metafile = check.ok ? SetEnhMetaFileBits(UINT(check.length), view.bits) : nullptr;
    if (!metafile) {
        MemHandleOp(handle, 6, lockState);
        return;
    }
    SaveDC(dc);
    double scaleX = 1, scaleY = 1;
    LONG fw = frame.right - frame.left, fh = frame.bottom - frame.top;
    LONG dw = dst->right - dst->left, dh = dst->bottom - dst->top;
    if (fw != dw || fh != dh) {
        scaleX = double(dw) / fw;
        scaleY = double(dh) / fh;
        if (dc == port->hPictureDC)
            ScaleWindowExtEx(dc, fw, dw, fh, dh, nullptr);
        frame = RECT{DoubleToLong(frame.left * scaleX), DoubleToLong(frame.top * scaleY),
                     DoubleToLong(frame.right * scaleX), DoubleToLong(frame.bottom * scaleY)};
    }
    // The playback rectangle: the frame moved onto the destination, in the
    // DC's logical units (the port's own coordinates).
    RECT play = {dst->left, dst->top, dst->left + (frame.right - frame.left), dst->top + (frame.bottom - frame.top)};
    if (procs) {
        g_player.viewportOrg = POINT{play.left - frame.left, play.top - frame.top};
        g_player.windowOrg = POINT{0, 0};
        SIZE ext{};
        GetViewportExtEx(dc, &ext);
        g_player.viewportExt = POINT{ext.cx, ext.cy};
        GetWindowExtEx(dc, &ext);
        g_player.windowExt = POINT{ext.cx, ext.cy};
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        SetROP2(dc, R2_COPYPEN);
        SetBkMode(dc, OPAQUE);
        if (check.deviceWidth > 0 && check.deviceHeight > 0 && check.deviceMmWidth > 0 && check.deviceMmHeight > 0) {
            scaleX *= 72.0 / (check.deviceWidth * 25.4 / check.deviceMmWidth);
            scaleY *= 72.0 / (check.deviceHeight * 25.4 / check.deviceMmHeight);
        }
        g_player.scaleX = scaleX;
        g_player.scaleY = scaleY;
        g_player.objects.assign(check.handles, Object{});
        EnumEnhMetaFile(dc, metafile, PictureRecordProc, 0, &play);
        g_player.objects.clear();
    } else if (view.header.kind == picfmt::kMetafileWithComments || !(port->picSave && port->hPictureDC)) {
        PlayEnhMetaFile(dc, metafile, &play);
    } else {
        EnumEnhMetaFile(dc, metafile, PictureRecordProc, 0, &play);
    }
    RestoreDC(dc, -1);
    DeleteEnhMetaFile(metafile);
    MemHandleOp(handle, 6, lockState);
}

}  // namespace pict
