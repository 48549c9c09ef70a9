#include "drawing2d.h"

#include <cmath>
#include <cstring>

#include "chstrings.h"
#include "memhandles.h"
#include "resultcodes.h"

namespace {

// Header fields of every record.
constexpr size_t kHeaderSize = 16;
constexpr double kMinRotation = 0.00001;

// A record inside the stream; reads never leave it.
struct Record {
    const uint8_t* p;
    int64_t size;

    bool Has(int64_t offset, int64_t width) const { return offset >= 0 && width >= 0 && offset + width <= size; }
    template <typename T>
    T At(int64_t offset) const
    {
        T v{};
        if (Has(offset, sizeof(T)))
            std::memcpy(&v, p + offset, sizeof(T));
        return v;
    }
    // A table of `length` bytes at the 32-bit offset stored at `offsetField`.
    const uint8_t* Table(int64_t offsetField, int64_t length) const
    {
        int64_t offset = At<int32_t>(offsetField);
        return Has(offset, length) ? p + offset : nullptr;
    }
};

// Walks records: the callback gets each record until it answers false.
template <typename F>
void WalkRecords(const uint8_t* stream, size_t size, F&& each)
{
    int64_t pos = 0;
    const int64_t end = int64_t(size);
    while (end - pos >= 8) {
        int32_t length;
        std::memcpy(&length, stream + pos, 4);
        uint8_t type = stream[pos + 4];
        if (type == kDrawEnd || length <= 0 || length > end - pos)
            return;
        if (!each(Record{stream + pos, length}, type))
            return;
        pos += length;
    }
}

int16_t Pick(bool overridePens, int32_t override, int16_t own)
{
    return overridePens && override > 0 ? int16_t(override) : own;
}

TRAN Product(const TRAN& a, const TRAN& b)
{
    TRAN r;
    TMMatProduct(&r, &a, &b);
    return r;
}

// `base` followed by a move to (x, y) and a rotation by `angle`.
TRAN MovedAndRotated(const TRAN& base, double x, double y, double angle)
{
    TRAN move;
    TMTranslation(&move, x, y, 0.0);
    TRAN m = Product(base, move);
    if (std::fabs(angle) > kMinRotation) {
        TRAN rot;
        TMRotation_Z(&rot, angle);
        m = Product(m, rot);
    }
    TM2dFillStatus(&m);
    return m;
}

bool Finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

struct Player {
    bool overridePens;
    const Drawing2DCallbacks* calls;
    const std::vector<DrawTextStyle>* styles;

    DrawCallArgs Args(const Record& r, int16_t fragment, const TRAN* matrix) const
    {
        DrawCallArgs a;
        a.fragment = fragment;
        a.pen = Pick(overridePens, calls->penOverride, r.At<int16_t>(6));
        a.secondPen = Pick(overridePens, calls->secondPenOverride, r.At<int16_t>(10));
        a.value = calls->value;
        a.matrix = matrix;
        a.user = calls->user;
        return a;
    }

    int32_t Hotspot(const Record& r, int16_t fragment) const
    {
        if (!calls->hotspot || !r.Has(24, 16))
            return 0;
        DrawCallArgs a = Args(r, fragment, &calls->matrix);
        return calls->hotspot(&a, r.At<double>(24), r.At<double>(32), 0);
    }

    int32_t Line(const Record& r, int16_t fragment) const
    {
        if (!calls->line || !r.Has(16, 32))
            return 0;
        DrawCallArgs a = Args(r, fragment, &calls->matrix);
        return calls->line(&a, r.At<double>(16), r.At<double>(24), r.At<double>(32), r.At<double>(40),
                           r.At<int32_t>(12));
    }

    int32_t Arc(const Record& r, int16_t fragment) const
    {
        if (!r.Has(16, 88))
            return 0;
        bool full = r.At<uint8_t>(12) != 0, elliptic = r.At<uint8_t>(13) != 0;
        Coord centre{r.At<double>(16), r.At<double>(24)};
        double radius = r.At<double>(32), rotation = r.At<double>(40), ratio = r.At<double>(48);
        if (!Finite({centre.x, centre.y, radius, rotation}) || (elliptic && !(ratio > 0.0 && std::isfinite(ratio))))
            return 0;
        TRAN m = MovedAndRotated(calls->matrix, centre.x, centre.y, rotation);
        double passedRadius = radius;
        if (elliptic) {
            TRAN scale;
            TMIdentity(&scale);
            scale.tmx[kTm11] = radius;
            scale.tmx[kTm22] = radius / ratio;
            m = Product(m, scale);
            TM2dFillStatus(&m);
            passedRadius = 1.0;
        }
        DrawCallArgs a = Args(r, fragment, &m);
        if (full)
            return calls->fullArc ? calls->fullArc(&a, passedRadius, kDrawArcResolution) : 0;
        Coord beg{r.At<double>(72), r.At<double>(80)}, end{r.At<double>(88), r.At<double>(96)};
        double begAng = DrawArcAngleOfPoint(centre, rotation, elliptic, ratio, beg);
        double endAng = DrawArcAngleOfPoint(centre, rotation, elliptic, ratio, end);
        return calls->arc ? calls->arc(&a, passedRadius, begAng, endAng, kDrawArcResolution) : 0;
    }

    double Slant(const Record& r, const char* fontName) const
    {
        if (calls->stringLookup) {
            char name[256];
            for (int32_t index = 1; index <= 2; index++) {
                name[0] = 0;
                if (calls->stringLookup(name, kSlantFontList, index, calls->user) && name[0] != 0 &&
                    CHEqualIntlStrings(fontName, name, false))
                    return double(r.At<float>(64)) * kDrawRadToDeg;
            }
        }
        return r.At<uint8_t>(12);
    }

    int32_t Text(const Record& r, int16_t fragment) const
    {
        int32_t lines = r.At<int32_t>(76), textLength = r.At<int32_t>(80), tableLength = r.At<int32_t>(88);
        if (!r.Has(0, 96) || lines < 0 || textLength < 0 || int64_t(tableLength) != (int64_t(lines) + 1) * 2)
            return 0;
        const uint8_t* text = r.Table(84, textLength);
        const uint8_t* table = r.Table(92, tableLength);
        if (!text || !table)
            return 0;
        char fontName[32] = {};
        if (Find2DTextStyle(*styles, r.At<int16_t>(14), fontName) != 0)
            fontName[0] = 0;
        double size = r.At<float>(56), angle = r.At<double>(40);
        Coord ref{r.At<double>(24), r.At<double>(32)};
        if (!Finite({size, angle, ref.x, ref.y}))
            return 0;
        if (calls->fontSetup)
            calls->fontSetup(fontName, size, Slant(r, fontName), calls->user);
        std::vector<char> copy(text, text + textLength);
        copy.push_back(0);
        // The reference point moves down the text's own vertical per line.
        Coord down{std::sin(angle) * 0.1 * size, -std::cos(angle) * 0.1 * size};
        for (int32_t i = 0; i < lines; i++) {
            uint16_t from, to;
            std::memcpy(&from, table + 2 * i, 2);
            std::memcpy(&to, table + 2 * i + 2, 2);
            if (from > to || to > textLength)
                return 0;
            const char* lineText = copy.data() + from;
            int32_t length = to - from;
            double width = calls->textWidth ? calls->textWidth(lineText, length, calls->user) : -1.0;
            if (!(width >= 0.0))
                width = r.At<float>(48);
            TRAN m = MovedAndRotated(calls->matrix, ref.x, ref.y, 0.0);
            DrawCallArgs a = Args(r, fragment, &m);
            if (calls->textLine) {
                int32_t result = calls->textLine(&a, lineText, length, width);
                if (result != 0)
                    return result;
            }
            ref.x += down.x;
            ref.y += down.y;
        }
        return 0;
    }

    int32_t Fill(const Record& r, int16_t fragment) const
    {
        int32_t n = r.At<int32_t>(48), contours = r.At<int32_t>(52), arcs = r.At<int32_t>(56);
        if (!r.Has(0, 96) || n < 1 || contours < 1 || arcs < 0 || !calls->polygon)
            return 0;
        int64_t coordLength = r.At<int32_t>(60), endLength = r.At<int32_t>(68), arcLength = r.At<int32_t>(76);
        if (coordLength != (int64_t(n) + 1) * 16 || endLength != int64_t(contours) * 4 + 4 ||
            arcLength != int64_t(arcs) * 16)
            return 0;
        const uint8_t* coords = r.Table(64, coordLength);
        const uint8_t* ends = r.Table(72, endLength);
        const uint8_t* arcTable = r.Table(80, arcLength);
        if (!coords || !ends || !arcTable)
            return 0;
        auto endAt = [&](int32_t i) {
            int32_t v;
            std::memcpy(&v, ends + 4 * int64_t(i), 4);
            return v;
        };
        auto coordAt = [&](int32_t i) {
            Coord c;
            std::memcpy(&c, coords + 16 * int64_t(i), 16);
            return c;
        };
        // Contour i runs from after end i-1 up to end i; the last vertex closes it.
        if (endAt(0) != 0 || endAt(contours) != n)
            return 0;
        for (int32_t c = 1; c <= contours; c++)
            if (endAt(c) - endAt(c - 1) < 2)
                return 0;
        const size_t count = size_t(n);
        std::vector<double> xs(count), ys(count), arcAngles(count, 0.0);
        std::vector<int32_t> flags(count, 1);
        for (int32_t c = 1; c <= contours; c++) {
            int32_t first = endAt(c - 1) + 1, last = endAt(c);
            for (int32_t v = first; v <= last; v++) {
                Coord p = coordAt(v == last ? first : v);
                xs[size_t(v - 1)] = p.x;
                ys[size_t(v - 1)] = p.y;
            }
            flags[size_t(last - 1)] = -1;
        }
        for (int32_t i = 0; i < arcs; i++) {
            int32_t vertex;
            double angle;
            std::memcpy(&vertex, arcTable + 16 * int64_t(i), 4);
            std::memcpy(&angle, arcTable + 16 * int64_t(i) + 8, 8);
            if (vertex >= 1 && vertex <= n)
                arcAngles[size_t(vertex - 1)] = angle;
        }
        DrawCallArgs a = Args(r, fragment, &calls->matrix);
        DrawFillData fill;
        fill.fillPen = Pick(overridePens, calls->fillPenOverride, r.At<int16_t>(12));
        fill.fillFlags = int16_t((r.At<uint8_t>(12) != 0 ? 1 : 0) | (a.pen > 0 && a.secondPen > 0 ? 2 : 0) | 4);
        fill.count = n;
        fill.xs = xs.data();
        fill.ys = ys.data();
        fill.arcAngles = arcAngles.data();
        fill.flags = flags.data();
        return calls->polygon(&a, &fill);
    }

    int32_t Spline(const Record& r, int16_t fragment) const
    {
        int32_t n = r.At<int32_t>(16);
        if (!r.Has(0, 40) || n < 1 || !calls->spline || int64_t(r.At<int32_t>(24)) != int64_t(n) * 16 ||
            int64_t(r.At<int32_t>(32)) != int64_t(n) * 24)
            return 0;
        const uint8_t* points = r.Table(28, int64_t(n) * 16);
        const uint8_t* dirs = r.Table(36, int64_t(n) * 24);
        if (!points || !dirs)
            return 0;
        const size_t count = size_t(n);
        std::vector<Coord> pts(count);
        std::vector<double> degrees(count), lenPrev(count), lenNext(count);
        std::memcpy(pts.data(), points, count * 16);
        for (size_t i = 0; i < count; i++) {
            double d[3];
            std::memcpy(d, dirs + 24 * i, 24);
            lenPrev[i] = d[0];
            lenNext[i] = d[1];
            degrees[i] = d[2] * kDrawRadToDeg;
        }
        DrawCallArgs a = Args(r, fragment, &calls->matrix);
        DrawSplineData s{n, pts.data(), degrees.data(), lenPrev.data(), lenNext.data(), r.At<uint8_t>(13) != 0};
        return calls->spline(&a, &s);
    }

    int32_t Picture(const Record& r, int16_t fragment) const
    {
        int32_t dataSize = r.At<int32_t>(128);
        if (!r.Has(0, 136) || dataSize < 0 || !calls->picture)
            return 0;
        const uint8_t* data = r.Table(132, dataSize);
        Coord c1{r.At<double>(24), r.At<double>(32)}, c2{r.At<double>(40), r.At<double>(48)};
        double angle = r.At<double>(120);
        if (!data || !Finite({c1.x, c1.y, c2.x, c2.y, angle}))
            return 0;
        DrawPictureData pic;
        pic.rect = {std::fmin(c1.x, c2.x), std::fmin(c1.y, c2.y), std::fmax(c1.x, c2.x), std::fmax(c1.y, c2.y)};
        pic.width = pic.rect.xMax - pic.rect.xMin;
        pic.height = pic.rect.yMax - pic.rect.yMin;
        TRAN m = MovedAndRotated(calls->matrix, pic.rect.xMin, pic.rect.yMin, angle);
        if (r.At<uint8_t>(8) != 0) {
            TRAN mirror;
            TMIdentity(&mirror);
            mirror.tmx[kTm11] = -1.0;
            m = Product(m, mirror);
            TM2dFillStatus(&m);
        }
        std::vector<uint8_t> copy(data, data + dataSize);
        pic.data = copy.data();
        pic.dataSize = dataSize;
        // A picture's fragment is its pen field.
        DrawCallArgs a = Args(r, fragment, &m);
        return calls->picture(&a, &pic);
    }
};

}  // namespace

double DrawArcAngleOfPoint(Coord centre, double rotation, bool elliptic, double ratio, Coord point)
{
    Coord p = RotCoord(&centre, &point, std::sin(-rotation), std::cos(-rotation));
    if (elliptic)
        p.y = centre.y + (p.y - centre.y) * ratio;
    return ComputeFiPtr(&centre, &p);
}

std::vector<DrawTextStyle> Collect2DTextStyles(const uint8_t* stream, size_t size)
{
    std::vector<DrawTextStyle> styles;
    WalkRecords(stream, size, [&](const Record& r, uint8_t type) {
        if (type == kDrawTextStyle && r.Has(0, sizeof(DrawTextStyle))) {
            if (styles.size() == styles.capacity())
                styles.reserve(styles.size() + kTextStyleGrowth);
            DrawTextStyle s;
            std::memcpy(&s, r.p, sizeof s);
            s.fontName[sizeof s.fontName - 1] = 0;
            styles.push_back(s);
        }
        return true;
    });
    return styles;
}

int16_t Find2DTextStyle(const std::vector<DrawTextStyle>& styles, int16_t style, char fontName[32])
{
    for (const DrawTextStyle& s : styles)
        if (s.style == style) {
            std::memcpy(fontName, s.fontName, sizeof s.fontName);
            return 0;
        }
    return kErrReported;
}

int32_t Play2DDrawingBytes(const uint8_t* stream, size_t size, bool overridePens, const Drawing2DCallbacks* calls)
{
    if (!stream || !calls)
        return 0;
    std::vector<DrawTextStyle> styles = Collect2DTextStyles(stream, size);
    Player player{overridePens, calls, &styles};
    int32_t result = 0;
    WalkRecords(stream, size, [&](const Record& r, uint8_t type) {
        if (!r.Has(0, kHeaderSize))
            return true;
        // A picture keeps its fragment in the pen field.
        int16_t fragment = type == kDrawPicture ? r.At<int16_t>(6) : r.At<int16_t>(8);
        if (calls->fragmentFilter != 0 && fragment != calls->fragmentFilter)
            return true;
        switch (type) {
        case kDrawHotspot: result = player.Hotspot(r, fragment); break;
        case kDrawLine: result = player.Line(r, fragment); break;
        case kDrawArc: result = player.Arc(r, fragment); break;
        case kDrawText: result = player.Text(r, fragment); break;
        case kDrawFill: result = player.Fill(r, fragment); break;
        case kDrawSpline: result = player.Spline(r, fragment); break;
        case kDrawPicture: result = player.Picture(r, fragment); break;
        default: break;
        }
        return result == 0;
    });
    return result;
}

int32_t Play2DDrawing(Handle stream, bool overridePens, const Drawing2DCallbacks* calls)
{
    int32_t size = MemBytes(stream);
    if (size <= 0)
        return 0;
    MemLockGuard lock(stream);
    return Play2DDrawingBytes(HandleData<uint8_t>(stream), size_t(size), overridePens, calls);
}
