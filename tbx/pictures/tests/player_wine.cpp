#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "client.h"
#include "include/pictures.h"
#include "include/quickdraw.h"
#include "include/text.h"

// The picture player's translation for bottleneck procedures, on metafiles
// made record by record with GDI: what each procedure receives, in which
// colour, and the edge cases of counts, angles, bitmaps and scale.

namespace {

void Start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
    InitGraf(nullptr);
}

// TBX's exported QuickDraw globals (data: taken from the export table).
QDGlobals& Qd()
{
    static auto* globals = reinterpret_cast<QDGlobals*>(GetProcAddress(GetModuleHandleA("TBX"), "qd"));
    return *globals;
}

// A world of the device's depth with bottleneck procedures, current.
class World {
public:
    explicit World(CQDProcs* procs)
    {
        Start();
        Rect bounds = {0, 0, 200, 200};
        EXPECT_EQ(NewGWorld(&world_, 0, &bounds, nullptr, nullptr, 0), 0);
        SetGWorld(world_, nullptr);
        world_->grafProcs = procs;
    }
    ~World()
    {
        world_->grafProcs = nullptr;
        DisposeGWorld(world_);
    }
    GWorldPtr get() { return world_; }

private:
    GWorldPtr world_ = nullptr;
};

// The reference device at 96 pixels per inch both ways, so that a frame
// the size of the destination scales by 72 / 96; or at 72, scale 1.
void ReferenceDpi(uint8_t* bits, int32_t dpi)
{
    const int32_t device[2] = {10 * dpi, 10 * dpi}, mm[2] = {254, 254};
    std::memcpy(bits + 72, device, 8);  // szlDevice
    std::memcpy(bits + 80, mm, 8);      // szlMillimeters
}
void At96Dpi(uint8_t* bits) { ReferenceDpi(bits, 96); }
void At72Dpi(uint8_t* bits) { ReferenceDpi(bits, 72); }

// A kind-1 picture of the records `draw` makes; `patch` may change the bits.
PicHandle MetafilePicture(const std::function<void(HDC)>& draw,
                          const std::function<void(uint8_t*)>& patch = nullptr)
{
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    draw(dc);
    HENHMETAFILE mf = CloseEnhMetaFile(dc);
    UINT n = GetEnhMetaFileBits(mf, 0, nullptr);
    Handle h = MemNewHandle(int32_t(24 + n), 2);
    GetEnhMetaFileBits(mf, n, reinterpret_cast<BYTE*>(*h) + 24);
    DeleteEnhMetaFile(mf);
    At72Dpi(reinterpret_cast<uint8_t*>(*h) + 24);  // no scaling unless the patch says so
    if (patch)
        patch(reinterpret_cast<uint8_t*>(*h) + 24);
    PicHandle pic = reinterpret_cast<PicHandle>(h);
    (*pic)->picFrame = {0, 0, 100, 100};
    (*pic)->kind = 1;
    (*pic)->bitsOffset = 24;
    return pic;
}


// What the procedures received, one line each, with the port's foreground.
std::vector<std::string>* g_log;
std::string Fg()
{
    const RGBColor& c = Qd().thePort->rgbFgColor;
    char s[16];
    std::snprintf(s, sizeof s, "%02X%02X%02X", c.red >> 8, c.green >> 8, c.blue >> 8);
    return s;
}
std::string RectText(const Rect* r)
{
    return std::to_string(r->left) + "," + std::to_string(r->top) + "," + std::to_string(r->right) + "," +
           std::to_string(r->bottom);
}
void Log(const std::string& s) { g_log->push_back(s); }
void TBXAPI RectProc(SInt16 verb, const Rect* r) { Log("rect " + std::to_string(verb) + " " + RectText(r) + " " + Fg()); }
void TBXAPI LineProc(Point p) { Log("line " + std::to_string(p.h) + "," + std::to_string(p.v)); }
void TBXAPI ArcProc(SInt16 verb, const Rect*, SInt16 start, SInt16 arc)
{
    Log("arc " + std::to_string(verb) + " " + std::to_string(start) + " " + std::to_string(arc));
}
void TBXAPI PolyProc(SInt16 verb, PolyHandle poly)
{
    Log("poly " + std::to_string(verb) + " " + std::to_string((*poly)->polySize) + " " + Fg());
}
PicHandle g_delivered;  // a copy of the last bitmap handed to dibPictProc
void TBXAPI DibPictProc(PicHandle* pic, double left, double top, double right, double bottom)
{
    Log("dib " + std::to_string(int(left)) + "," + std::to_string(int(top)) + "," + std::to_string(int(right)) + "," +
        std::to_string(int(bottom)));
    if (g_delivered)
        KillPicture(g_delivered);
    Handle copy = nullptr;
    MemCopyHandle(reinterpret_cast<Handle>(*pic), &copy);
    g_delivered = reinterpret_cast<PicHandle>(copy);
}
struct TextSeen {
    SInt16 font, size;
    UInt8 face;
};
std::vector<TextSeen>* g_text;
void TBXAPI TextProc(SInt16, const char*, Point, Point)
{
    g_text->push_back({Qd().thePort->txFont, Qd().thePort->txSize, Qd().thePort->txFace});
}

std::vector<std::string> Play(PicHandle pic, CQDProcs procs)
{
    std::vector<std::string> log;
    g_log = &log;
    World world(&procs);
    Rect dst = {0, 0, 100, 100};
    DrawPicture(pic, &dst);
    KillPicture(pic);
    return log;
}

CQDProcs All()
{
    CQDProcs p = {};
    p.rectProc = RectProc, p.lineProc = LineProc, p.arcProc = ArcProc, p.polyProc = PolyProc;
    p.dibPictProc = DibPictProc;
    return p;
}

using Lines = std::vector<std::string>;

// A 2 x 2 bitmap, 24 bits: top row red, green; bottom row blue, white.
struct SmallBitmap {
    BITMAPINFOHEADER header = {40, 2, 2, 1, 24, BI_RGB, 16, 0, 0, 0, 0};
    uint8_t bits[16] = {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,   // bottom: blue, white
                        0, 0, 0xFF, 0, 0xFF, 0, 0, 0};        // top: red, green
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(&header); }
};

// The pixel at (x, y) (from the top) of the bitmap picture last delivered.
uint32_t DeliveredAt(int x, int y)
{
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(reinterpret_cast<char*>(*g_delivered) + 24);
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(h) + 40 + 4 * h->biClrUsed;
    int rowBytes = (h->biBitCount * h->biWidth + 31) / 32 * 4;
    const uint8_t* p = bits + size_t(h->biHeight - 1 - y) * size_t(rowBytes) + size_t(x) * (h->biBitCount / 8);
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

}  // namespace

TEST(PicturePlayer, PolygonSizesAndBrushes)
{
    std::vector<POINT> many(8190);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = POINT{LONG(i % 50), LONG(i / 200)};
    // 8189 points make a polygon of 32766 bytes; one more point is too many.
    EXPECT_EQ(Play(MetafilePicture([&](HDC dc) {
                       SelectObject(dc, GetStockObject(NULL_BRUSH));
                       Polygon(dc, many.data(), 8189);
                       Polygon(dc, many.data(), 8190);
                   }),
                   All()),
              (Lines{"poly 0 32766 000000"}));

    // With the null brush a polygon is framed only, in the pen colour, or in
    // the brush colour (the text colour) when the pen is null too.
    POINT tri[3] = {{10, 10}, {40, 10}, {20, 30}};
    EXPECT_EQ(Play(MetafilePicture([&](HDC dc) {
                       SetTextColor(dc, RGB(0, 0, 255));
                       SelectObject(dc, GetStockObject(NULL_BRUSH));
                       HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
                       HGDIOBJ old = SelectObject(dc, red);
                       Polygon(dc, tri, 3);
                       SelectObject(dc, GetStockObject(NULL_PEN));
                       Polygon(dc, tri, 3);
                       SelectObject(dc, old);
                       DeleteObject(red);
                   }),
                   All()),
              (Lines{"poly 0 22 FF0000", "poly 0 22 0000FF"}));
}

TEST(PicturePlayer, ArcsAndPies)
{
    // From straight right (90) to straight up (0): -90, as GDI draws it;
    // equal end points: 0.  A pie adds its two radii, then its paint.  (The
    // metafile DC records these boxes one pixel smaller: 0, 0, 100, 100.)
    EXPECT_EQ(Play(MetafilePicture([](HDC dc) {
                       SelectObject(dc, GetStockObject(NULL_BRUSH));
                       Arc(dc, 0, 0, 101, 101, 100, 50, 50, 0);
                       Arc(dc, 0, 0, 101, 101, 100, 50, 100, 50);
                       SelectObject(dc, GetStockObject(WHITE_BRUSH));
                       Pie(dc, 0, 0, 101, 101, 100, 50, 50, 0);
                   }),
                   All()),
              (Lines{"arc 0 90 -90", "arc 0 90 0", "arc 0 90 -90", "line 100,50", "line 50,0", "arc 1 90 -90"}));
}

TEST(PicturePlayer, ScaleFromTheReferenceDevice)
{
    // Frame and destination alike and a 96-dpi reference device: 0.75.
    EXPECT_EQ(Play(MetafilePicture([](HDC dc) {
                       MoveToEx(dc, 0, 0, nullptr);
                       LineTo(dc, 100, 60);
                   }, At96Dpi),
                   All()),
              (Lines{"line 75,45"}));
}

TEST(PicturePlayer, HandleTableLimit)
{
    auto handles = [](uint16_t n) {
        return [n](uint8_t* bits) { std::memcpy(bits + 56, &n, 2); };  // nHandles
    };
    auto draw = [](HDC dc) {
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, 0, 0, 10, 10);
    };
    EXPECT_EQ(Play(MetafilePicture(draw, handles(32737)), All()).size(), 1u);
    EXPECT_TRUE(Play(MetafilePicture(draw, handles(32738)), All()).empty());
}

TEST(PicturePlayer, BitmapRecords)
{
    SmallBitmap b;
    // Without dibPictProc nothing at all, not even the solid fills.
    CQDProcs noBitmaps = All();
    noBitmaps.dibPictProc = nullptr;
    EXPECT_TRUE(Play(MetafilePicture([](HDC dc) { PatBlt(dc, 0, 0, 20, 20, BLACKNESS); }), noBitmaps).empty());
    // A 1-pixel-wide record and PATCOPY with the null brush deliver nothing;
    // BLACKNESS is a black rectangle one pixel larger.
    EXPECT_EQ(Play(MetafilePicture([&](HDC dc) {
                       StretchDIBits(dc, 0, 0, 1, 20, 0, 0, 2, 2, b.bits, b.info(), DIB_RGB_COLORS, SRCCOPY);
                       SelectObject(dc, GetStockObject(NULL_BRUSH));
                       PatBlt(dc, 0, 0, 20, 20, PATCOPY);
                       PatBlt(dc, 0, 0, 20, 20, BLACKNESS);
                   }),
                   All()),
              (Lines{"rect 1 0,0,21,21 000000"}));

    // The record's raster operation applies: NOTSRCCOPY inverts.
    g_delivered = nullptr;
    EXPECT_EQ(Play(MetafilePicture([&](HDC dc) {
                       StretchDIBits(dc, 0, 0, 20, 20, 0, 0, 2, 2, b.bits, b.info(), DIB_RGB_COLORS, NOTSRCCOPY);
                   }),
                   All()),
              (Lines{"dib 0,0,20,20"}));
    ASSERT_NE(g_delivered, nullptr);
    EXPECT_EQ(DeliveredAt(2, 2), 0x00FFFFu);    // not red
    EXPECT_EQ(DeliveredAt(17, 17), 0x000000u);  // not white

    // A negative destination width mirrors the bitmap.
    Play(MetafilePicture([&](HDC dc) {
             StretchDIBits(dc, 20, 0, -20, 20, 0, 0, 2, 2, b.bits, b.info(), DIB_RGB_COLORS, SRCCOPY);
         }),
         All());
    EXPECT_EQ(DeliveredAt(2, 2), 0x00FF00u);    // green, the top right, comes first
    EXPECT_EQ(DeliveredAt(17, 17), 0x0000FFu);  // blue, the bottom left, comes last

    // Palette-index bitmaps are delivered too.
    struct {
        BITMAPINFOHEADER header = {40, 2, 2, 1, 8, BI_RGB, 8, 0, 0, 2, 0};
        WORD indexes[2] = {0, 1};
    } indexed;
    uint8_t pixels[8] = {0, 1, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(Play(MetafilePicture([&](HDC dc) {
                       StretchDIBits(dc, 0, 0, 20, 20, 0, 0, 2, 2, pixels,
                                     reinterpret_cast<const BITMAPINFO*>(&indexed), DIB_PAL_COLORS, SRCCOPY);
                   }),
                   All())
                  .size(),
              1u);
    KillPicture(g_delivered);
    g_delivered = nullptr;
}

TEST(PicturePlayer, TextIsDeliveredInTheRecordsFont)
{
    std::vector<TextSeen> seen;
    g_text = &seen;
    CQDProcs procs = {};
    procs.textProc = TextProc;
    std::vector<std::string> log;
    g_log = &log;
    // Two fonts of the table with different faces: the port's own, and the
    // one the picture's text record names.
    SInt16 own = 0, recorded = 0;
    char ownFace[LF_FACESIZE] = {}, face[LF_FACESIZE] = {};
    UInt8 charset = 0;
    for (SInt16 f = 2; f < 64 && !recorded; ++f) {
        char name[LF_FACESIZE] = {};
        UInt8 set = 0;
        GetWindowsFontAttribs(f, name, &set);
        if (!name[0])
            continue;
        if (!own) {
            own = f;
            std::strcpy(ownFace, name);
        } else if (std::strcmp(name, ownFace) != 0) {
            recorded = f;
            std::strcpy(face, name);
            charset = set;
        }
    }
    ASSERT_NE(recorded, 0) << "the font table has one face only";
    World world(&procs);
    TextFont(own);
    TextSize(9);
    TextFace(0);
    PicHandle pic = MetafilePicture([&](HDC dc) {
        LOGFONTA lf = {};
        lf.lfHeight = -40;
        lf.lfWeight = 700;
        lf.lfItalic = 1;
        lf.lfCharSet = charset;
        std::strcpy(lf.lfFaceName, face);
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        TextOutA(dc, 10, 10, "Wide", 4);
        SelectObject(dc, old);
        DeleteObject(font);
    });
    Rect dst = {0, 0, 100, 100};
    DrawPicture(pic, &dst);
    KillPicture(pic);
    ASSERT_EQ(seen.size(), 1u);
    char seenFace[LF_FACESIZE] = {};
    GetWindowsFontAttribs(seen[0].font, seenFace, nullptr);
    EXPECT_STREQ(seenFace, face);
    EXPECT_EQ(seen[0].size, 40);
    EXPECT_EQ(seen[0].face, 1 | 2);  // bold, italic
    EXPECT_EQ(world.get()->txFont, own);  // the port's own back
    EXPECT_EQ(world.get()->txSize, 9);
    EXPECT_EQ(world.get()->txFace, 0);
}
