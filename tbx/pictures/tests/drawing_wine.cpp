#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <windows.h>

#include "client.h"
#include "include/pictures.h"
#include "../../quickdraw/tests/memoryfailure.h"

// Scrolling, transparent copies, copies from memory worlds and while
// recording, bitmap pictures in their transfer modes, pictures of world
// pixels and drawing into 32-bit memory worlds, checked by pixels.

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

const uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

RGBColor Colour(uint32_t rgb)
{
    return RGBColor{UInt16(((rgb >> 16) & 0xFF) * 0x101), UInt16(((rgb >> 8) & 0xFF) * 0x101),
                    UInt16((rgb & 0xFF) * 0x101)};
}

// A world erased to white, current while it lives.
class World {
public:
    World(SInt16 width, SInt16 height, SInt16 depth = 0)
    {
        Start();
        Rect bounds = {0, 0, height, width};
        EXPECT_EQ(NewGWorld(&world_, depth, &bounds, nullptr, nullptr, 0), 0);
        if (world_) {
            SetGWorld(world_, nullptr);
            if (depth != -1)
                EraseRect(&bounds);
        }
    }
    ~World() { DisposeGWorld(world_); }
    GWorldPtr get() const { return world_; }
    const BitMap* bits() const { return &world_->portBits; }
    void use() const { SetGWorld(world_, nullptr); }
    void paint(uint32_t rgb, Rect r)
    {
        use();
        RGBColor c = Colour(rgb);
        RGBForeColor(&c);
        PaintRect(&r);
        RGBColor black = Colour(kBlack);
        RGBForeColor(&black);
    }
    uint32_t at(int x, int y) const
    {
        PixMapHandle pm = GetGWorldPixMap(world_);
        if ((*pm)->pixelSize == 32 && !(*pm)->bmBitmap) {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(GetPixBaseAddr(pm)) +
                               size_t(y) * ((*pm)->rowBytes & 0x3FFF) + 4 * size_t(x);
            return uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        }
        GdiFlush();
        COLORREF c = GetPixel(world_->hDC, x, y);
        return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
    }
    void set(int x, int y, uint32_t rgb)  // memory worlds only
    {
        PixMapHandle pm = GetGWorldPixMap(world_);
        uint8_t* p = reinterpret_cast<uint8_t*>(GetPixBaseAddr(pm)) + size_t(y) * ((*pm)->rowBytes & 0x3FFF) +
                     4 * size_t(x);
        p[0] = 0, p[1] = uint8_t(rgb >> 16), p[2] = uint8_t(rgb >> 8), p[3] = uint8_t(rgb);
    }
    void fill(uint32_t rgb)
    {
        for (int y = 0; y < world_->portRect.bottom; ++y)
            for (int x = 0; x < world_->portRect.right; ++x)
                set(x, y, rgb);
    }

private:
    GWorldPtr world_ = nullptr;
};

// A bitmap picture of a packed DIB: 24 bits from image rows (top first), or
// 8 bits with a colour table and pixels or run-length data as stored.
PicHandle BitmapPicture(SInt16 mode, int32_t w, int32_t h, int bits, uint32_t compression,
                        const std::vector<uint32_t>& colours, const std::vector<uint8_t>& stored)
{
    BITMAPINFOHEADER header = {40, w, h, 1, WORD(bits), compression,
                               compression == BI_RLE8 ? DWORD(stored.size()) : 0, 0, 0, DWORD(colours.size()), 0};
    size_t size = 24 + 40 + 4 * colours.size() + stored.size();
    Handle pic = MemNewHandle(int32_t(size), 2);
    std::memcpy(*pic + 24, &header, 40);
    for (size_t i = 0; i < colours.size(); ++i) {
        RGBQUAD q = {BYTE(colours[i]), BYTE(colours[i] >> 8), BYTE(colours[i] >> 16), 0};
        std::memcpy(*pic + 64 + 4 * i, &q, 4);
    }
    std::memcpy(*pic + 64 + 4 * colours.size(), stored.data(), stored.size());
    PicHandle p = reinterpret_cast<PicHandle>(pic);
    SetDIBPictureHeader(p, mode);
    return p;
}

PicHandle Picture24(SInt16 mode, const std::vector<std::vector<uint32_t>>& rows)
{
    int32_t w = int32_t(rows[0].size()), h = int32_t(rows.size()), rowBytes = (24 * w + 31) / 32 * 4;
    std::vector<uint8_t> stored(size_t(rowBytes) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = stored.data() + size_t(rowBytes) * size_t(h - 1 - y) + 3 * size_t(x);
            uint32_t c = rows[size_t(y)][size_t(x)];
            p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
        }
    return BitmapPicture(mode, w, h, 24, BI_RGB, {}, stored);
}

// 4 x 2, run-length: bottom row red, red, gap, green; top row four blue.
PicHandle RlePicture(SInt16 mode)
{
    return BitmapPicture(mode, 4, 2, 8, BI_RLE8, {kRed, kGreen, kBlue}, {2, 0, 0, 2, 1, 0, 1, 1, 0, 0, 4, 2, 0, 1});
}

}  // namespace

TEST(ScrollRect, UncoveredRowsAreErasedAndReported)
{
    World w(20, 20);
    w.paint(kRed, Rect{0, 0, 5, 20});
    RgnHandle update = NewRgn();
    Rect all = {0, 0, 20, 20};
    ScrollRect(&all, 0, 10, update);
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(w.at(7, y), (y >= 10 && y < 15) ? kRed : kWhite) << y;
    const Rect& box = (*update)->rgnBBox;
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.bottom, 10);
    EXPECT_EQ(box.right, 20);
    ScrollRect(&all, 0, 10, nullptr);  // no region: nothing
    EXPECT_EQ(w.at(7, 12), kRed);
    DisposeRgn(update);
}

TEST(CopyBits, TransparentCopiesLeaveTheKeyColourOut)
{
    World src(8, 8);
    src.paint(kRed, Rect{2, 2, 6, 6});
    World dst(8, 8);
    dst.paint(kBlue, Rect{0, 0, 8, 8});
    Rect r = {0, 0, 8, 8};
    RGBColor white = Colour(kWhite);
    TransparentCopyBits(src.bits(), dst.bits(), &r, &r, srcCopy, nullptr, &white);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool square = x >= 2 && x < 6 && y >= 2 && y < 6;
            EXPECT_EQ(dst.at(x, y), square ? kRed : kBlue) << x << "," << y;
        }
}

TEST(CopyBits, MemoryWorldsAtTheDestinationDepth)
{
    World memory(4, 2, -1);
    memory.fill(kWhite);
    memory.set(0, 0, kBlack), memory.set(3, 1, kBlack), memory.set(1, 1, kRed);
    struct Case {
        SInt16 depth;
        uint32_t red;  // what the red pixel becomes: full value is nearer white
    } cases[] = {{1, kWhite}, {0, kRed}};
    for (const Case& c : cases) {
        World dst(8, 4, c.depth);
        Rect s = {0, 0, 2, 4}, d = {0, 0, 4, 8};  // doubled both ways
        CopyBits(memory.bits(), dst.bits(), &s, &d, srcCopy, nullptr);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                int sx = x / 2, sy = y / 2;
                uint32_t want = (sx == 0 && sy == 0) || (sx == 3 && sy == 1) ? kBlack
                                : (sx == 1 && sy == 1)                       ? c.red
                                                                             : kWhite;
                EXPECT_EQ(dst.at(x, y), want) << c.depth << " " << x << "," << y;
            }
    }
}

// Every transfer mode from a one-bit and a 32-bit world, a black and a
// white source pixel over a coloured destination, the port's colours red on
// blue.  A one-bit source acts only on the pixels its mode names: black
// ones for the src modes, white ones for the notSrc modes; a 32-bit source
// goes through the raster operations of the mode table.
TEST(CopyBits, EveryModeFromOneBitAnd32BitWorlds)
{
    const uint32_t d = 0x336699, notD = 0xCC9966, fore = kRed, back = kBlue;
    struct Case {
        SInt16 mode;
        uint32_t oneBit[2], colour[2];  // what the black and the white source pixel give
    } cases[] = {
        {srcCopy, {kBlack, kWhite}, {kBlack, kWhite}},
        {srcOr, {fore, d}, {kBlack, kWhite}},
        {srcXor, {notD, d}, {notD, d}},
        {srcBic, {back, d}, {kBlack, kWhite}},
        {notSrcCopy, {kWhite, kBlack}, {kWhite, kBlack}},
        {notSrcOr, {d, fore}, {kWhite, d}},
        {notSrcXor, {d, notD}, {d, notD}},
        {notSrcBic, {d, back}, {kWhite, kBlack}},
    };
    for (SInt16 depth : {SInt16(1), SInt16(32)}) {
        World src(2, 1, depth);
        src.paint(kBlack, Rect{0, 0, 1, 1});
        for (const Case& c : cases) {
            World dst(2, 1);
            dst.paint(d, Rect{0, 0, 1, 2});
            RGBColor f = Colour(fore), b = Colour(back);
            RGBForeColor(&f);
            RGBBackColor(&b);
            Rect r = {0, 0, 1, 2};
            CopyBits(src.bits(), dst.bits(), &r, &r, c.mode, nullptr);
            const uint32_t* want = depth == 1 ? c.oneBit : c.colour;
            EXPECT_EQ(dst.at(0, 0), want[0]) << "depth " << depth << " mode " << c.mode << " black";
            EXPECT_EQ(dst.at(1, 0), want[1]) << "depth " << depth << " mode " << c.mode << " white";
            RGBColor black = Colour(kBlack), white = Colour(kWhite);
            RGBForeColor(&black);
            RGBBackColor(&white);
        }
    }
}

// A plain-memory world has no bitmap for GDI to read: the transparent copy
// takes its pixels all the same, and leaves the key colour out.
TEST(CopyBits, TransparentCopiesFromMemoryWorlds)
{
    World memory(4, 4, -1);
    memory.fill(kWhite);
    memory.set(1, 1, kRed), memory.set(2, 2, kGreen);
    World dst(4, 4);
    dst.paint(kBlue, Rect{0, 0, 4, 4});
    Rect r = {0, 0, 4, 4};
    RGBColor white = Colour(kWhite);
    TransparentCopyBits(memory.bits(), dst.bits(), &r, &r, srcCopy, nullptr, &white);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint32_t want = x == 1 && y == 1 ? kRed : x == 2 && y == 2 ? kGreen : kBlue;
            EXPECT_EQ(dst.at(x, y), want) << x << "," << y;
        }
}

TEST(CopyBits, RecordedCopiesOfWorldsKeepTheirPixels)
{
    World src(6, 6);
    src.paint(kRed, Rect{0, 0, 2, 6});    // top rows
    src.paint(kGreen, Rect{4, 0, 6, 3});  // bottom-left, outside the copied half
    src.paint(kBlack, Rect{2, 4, 3, 6});  // right end of the last copied row
    for (bool transparent : {false, true}) {
        World page(6, 6);
        Rect r = {0, 0, 6, 6}, top = {0, 0, 3, 6};  // the top half, in place
        PicHandle pic = OpenPicture(&r);
        ASSERT_NE(pic, nullptr);
        RGBColor white = Colour(kWhite);
        if (transparent)
            TransparentCopyBits(src.bits(), page.bits(), &top, &top, srcCopy, nullptr, &white);
        else
            CopyBits(src.bits(), page.bits(), &top, &top, srcCopy, nullptr);
        ClosePicture();
        World played(6, 6);
        played.paint(kBlue, r);
        DrawPicture(pic, &r);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                uint32_t want = y >= 3 ? kBlue : transparent && src.at(x, y) == kWhite ? kBlue : src.at(x, y);
                EXPECT_EQ(played.at(x, y), want) << transparent << " " << x << "," << y;
            }
        KillPicture(pic);
    }
}

TEST(BitmapPictures, TransferModes)
{
    struct Case {
        const char* name;
        PicHandle pic;
        std::vector<uint32_t> row0;  // the top row of a 4 x 2 destination, drawn over yellow
    };
    const uint32_t yellow = 0xFFFF00;
    // Two colours black, white; one row of 4 pixels: black, white, white, black.
    std::vector<uint8_t> mono = {0x60, 0, 0, 0, 0x60, 0, 0, 0};
    Case cases[] = {
        {"mono transparent takes the port colours", BitmapPicture(kTransparentMode, 4, 2, 1, BI_RGB, {kBlack, kWhite}, mono),
         {kBlue, kRed, kRed, kBlue}},
        {"24-bit transparent is ANDed", Picture24(kTransparentMode, {{kRed, kWhite, kGreen, kBlack}, {kRed, kRed, kRed, kRed}}),
         {kRed, yellow, 0x00FF00, kBlack}},
        {"run-length transparent keeps the gaps", RlePicture(kTransparentMode), {kBlue, kBlue, kBlue, kBlue}},
        {"run-length copy fills the gaps", RlePicture(0), {kBlue, kBlue, kBlue, kBlue}},
    };
    for (Case& c : cases) {
        World w(4, 2);
        w.paint(yellow, Rect{0, 0, 2, 4});
        RGBColor fg = Colour(kBlue), bk = Colour(kRed);
        RGBForeColor(&fg);
        RGBBackColor(&bk);
        Rect r = {0, 0, 2, 4};
        DrawPicture(c.pic, &r);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(w.at(x, 0), c.row0[size_t(x)]) << c.name << " " << x;
        RGBColor black = Colour(kBlack), white = Colour(kWhite);
        RGBForeColor(&black);
        RGBBackColor(&white);
        // The stored colour table stays black, white.
        if (c.pic == cases[0].pic) {
            const uint8_t* q = reinterpret_cast<const uint8_t*>(*c.pic) + 64;
            EXPECT_EQ(q[0] | q[1] | q[2], 0);
            EXPECT_EQ(q[4] & q[5] & q[6], 0xFF);
        }
        KillPicture(c.pic);
    }
    // The gap of the run-length bitmap (bottom row, third pixel).
    for (SInt16 mode : {SInt16(kTransparentMode), SInt16(0)}) {
        World w(4, 2);
        w.paint(yellow, Rect{0, 0, 2, 4});
        RGBColor bk = Colour(kRed);
        RGBBackColor(&bk);
        PicHandle pic = RlePicture(mode);
        Rect r = {0, 0, 2, 4};
        DrawPicture(pic, &r);
        EXPECT_EQ(w.at(2, 1), mode ? yellow : kRed) << mode;
        EXPECT_EQ(w.at(3, 1), kGreen);
        RGBColor white = Colour(kWhite);
        RGBBackColor(&white);
        KillPicture(pic);
    }
}

TEST(BitmapPictures, EnlargedRunLengthGapsShowTheDestinationUnscaled)
{
    // A checkerboard behind a run-length bitmap drawn at twice its size:
    // the gap (bottom row, third pixel) shows every pixel of it.
    World w(8, 4);
    for (SInt16 y = 0; y < 4; ++y)
        for (SInt16 x = 0; x < 8; ++x)
            w.paint((x + y) % 2 ? kBlack : kWhite, Rect{y, x, SInt16(y + 1), SInt16(x + 1)});
    PicHandle pic = RlePicture(kTransparentMode);
    Rect r = {0, 0, 4, 8};
    DrawPicture(pic, &r);
    for (int y = 2; y < 4; ++y)
        for (int x = 4; x < 6; ++x)
            EXPECT_EQ(w.at(x, y), (x + y) % 2 ? kBlack : kWhite) << x << "," << y;
    EXPECT_EQ(w.at(0, 3), kRed);
    EXPECT_EQ(w.at(7, 0), kBlue);
    KillPicture(pic);
}

TEST(BitmapPictures, DitherCopyOnOneBitWorldsAndClipping)
{
    std::vector<std::vector<uint32_t>> grey(16, std::vector<uint32_t>(16, 0x808080));
    int whites[2] = {};
    for (SInt16 mode : {SInt16(kDitherCopyMode), SInt16(0)}) {
        World w(16, 16, 1);
        PicHandle pic = Picture24(mode, grey);
        Rect r = {0, 0, 16, 16};
        DrawPicture(pic, &r);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                whites[mode ? 0 : 1] += w.at(x, y) == kWhite;
        KillPicture(pic);
    }
    EXPECT_GT(whites[0], 64);  // dithered: a mix of both
    EXPECT_LT(whites[0], 192);
    EXPECT_TRUE(whites[1] == 0 || whites[1] == 256);  // GDI maps the grey to one colour
    // A clip region that hides the destination: nothing drawn.
    World w(8, 8);
    Rect clip = {0, 0, 2, 2};
    ClipRect(&clip);
    PicHandle pic = Picture24(0, std::vector<std::vector<uint32_t>>(4, std::vector<uint32_t>(4, kRed)));
    Rect d = {4, 4, 8, 8};
    DrawPicture(pic, &d);
    Rect part = {1, 1, 5, 5};
    DrawPicture(pic, &part);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(w.at(x, y), (x == 1 && y == 1) ? kRed : kWhite) << x << "," << y;
    KillPicture(pic);
}

TEST(BitmapPictures, TransparentPictureLeavesTheKeyColourOut)
{
    World w(4, 1);
    w.paint(kBlue, Rect{0, 0, 1, 4});
    PicHandle pic = Picture24(0, {{kRed, kWhite, kWhite, kGreen}});
    Rect r = {0, 0, 1, 4};
    RGBColor white = Colour(kWhite);
    DrawTransparentPicture(pic, &r, &white);
    const uint32_t want[4] = {kRed, kBlue, kBlue, kGreen};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(w.at(x, 0), want[x]) << x;
    KillPicture(pic);
}

TEST(BitmapPictures, PixMapToDIBPictTakesTheWorldsPixels)
{
    World w(5, 3);
    w.paint(kRed, Rect{0, 0, 1, 5});
    PicHandle pic = PixMapToDIBPict(GetGWorldPixMap(w.get()), kTransparentMode);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ((*pic)->kind, 0);
    EXPECT_EQ((*pic)->transferMode, kTransparentMode);
    EXPECT_EQ((*pic)->picFrame.right, 5);
    EXPECT_EQ((*pic)->picFrame.bottom, 3);
    const BITMAPINFOHEADER* h = reinterpret_cast<const BITMAPINFOHEADER*>(reinterpret_cast<const char*>(*pic) + 24);
    EXPECT_EQ(h->biBitCount, 24);
    EXPECT_EQ(h->biSizeImage, 16u * 3u);
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(h) + 40;
    EXPECT_EQ(bits[2 * 16 + 2], 0xFF);  // top row (stored last): red
    EXPECT_EQ(bits[2 * 16 + 0], 0x00);
    EXPECT_EQ(bits[0], 0xFF);           // bottom row: white
    KillPicture(pic);
    World memory(2, 2, -1);
    EXPECT_EQ(PixMapToDIBPict(GetGWorldPixMap(memory.get()), 0), nullptr);  // no Windows bitmap
}

TEST(MemoryWorlds, PicturesAndTextGoStraightIntoThePixels)
{
    World w(6, 6, -1);
    w.fill(0x777777);
    PicHandle quad = Picture24(0, {{kRed, kGreen}, {kBlue, kWhite}});
    Rect r = {1, 1, 5, 5};
    DrawDIBPictToOffScr32(quad, &r);
    const uint32_t quads[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            bool inside = x >= 1 && x < 5 && y >= 1 && y < 5;
            EXPECT_EQ(w.at(x, y), inside ? quads[(y - 1) / 2][(x - 1) / 2] : 0x777777u) << x << "," << y;
        }
    // Run-length at its own size, the gap left as it was; larger: not drawn.
    PicHandle rle = RlePicture(0);
    w.fill(0x777777);
    Rect same = {0, 0, 2, 4}, larger = {0, 0, 4, 6};
    DrawDIBPictToOffScr32(rle, &larger);
    EXPECT_EQ(w.at(0, 1), 0x777777u);
    DrawDIBPictToOffScr32(rle, &same);
    const uint32_t bottom[4] = {kRed, kRed, 0x777777, kGreen};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(w.at(x, 1), bottom[x]) << x;
        EXPECT_EQ(w.at(x, 0), kBlue) << x;
    }
    // Text: in the foreground colour, within the bounds, nothing at a negative position.
    w.fill(kWhite);
    RGBColor red = Colour(kRed);
    RGBForeColor(&red);
    DrawStringToOffScr32("Hi", -1, 0);
    int reds = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            reds += w.at(x, y) == kRed;
    EXPECT_EQ(reds, 0);
    World text(40, 20, -1);
    text.fill(kWhite);
    RGBForeColor(&red);
    DrawStringToOffScr32("HH", 2, 2);
    reds = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            uint32_t c = text.at(x, y);
            EXPECT_TRUE(c == kRed || c == kWhite);
            reds += c == kRed;
            if (x < 2 || y < 2) {
                EXPECT_EQ(c, kWhite);
            }
        }
    EXPECT_GT(reds, 10);
    // A DIB-section world is not a memory world: nothing.
    World section(4, 4);
    DrawDIBPictToOffScr32(quad, &r);
    EXPECT_EQ(section.at(2, 2), kWhite);
    KillPicture(quad);
    KillPicture(rle);
}

// When the whole image cannot be allocated the drawing goes one row at a
// time; the pixels must be those of the whole-image drawing.
TEST(LowMemory, RowAtATimeDrawsTheSamePixels)
{
    Start();
    World memory(5, 3, -1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            memory.set(x, y, (x + y) % 3 == 0 ? kBlack : (x + y) % 3 == 1 ? kRed : kWhite);
    std::vector<std::vector<uint32_t>> grey(16, std::vector<uint32_t>(12, 0x707070));
    grey[3][4] = kRed;
    // Each drawing: once with memory, once without; 16 rows keep the
    // dithering's alternating direction the same for both.
    auto draw = [&](int what, World& dst) {
        if (what < 2) {
            Rect s = {0, 0, 3, 5}, d = {0, 0, 8, 11};  // stretched unevenly
            CopyBits(memory.bits(), dst.bits(), &s, &d, srcCopy, nullptr);
        } else {
            dst.use();
            PicHandle pic = Picture24(kDitherCopyMode, grey);
            Rect d = {0, 0, 16, 12};
            DrawPicture(pic, &d);
            KillPicture(pic);
        }
    };
    const SInt16 depths[3] = {1, 32, 1};
    for (int what = 0; what < 3; ++what) {
        World whole(12, 16, depths[what]), rows(12, 16, depths[what]);
        draw(what, whole);
        int before = qdtest::BigAllocationsFail::failures();
        {
            qdtest::BigAllocationsFail fail(20);  // rows (16 bytes at most) pass, whole images fail
            draw(what, rows);
        }
        EXPECT_GT(qdtest::BigAllocationsFail::failures(), before) << what << ": the whole image was allocated";
        int ink = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 12; ++x) {
                ink += whole.at(x, y) != kWhite;
                EXPECT_EQ(rows.at(x, y), whole.at(x, y)) << what << " at " << x << "," << y;
            }
        EXPECT_GT(ink, 10) << what;
    }
}
