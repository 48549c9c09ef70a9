#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "client.h"
#include "include/pictures.h"
#include "include/text.h"

// Offscreen worlds, recorded pictures played back through the port and
// through bottleneck procedures, bitmap pictures and damaged pictures.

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

// A world of the device's depth, white, current while it lives.
class World {
public:
    World(SInt16 width, SInt16 height, SInt16 depth = 0)
    {
        Start();
        Rect bounds = {0, 0, height, width};
        EXPECT_EQ(NewGWorld(&world_, depth, &bounds, nullptr, nullptr, 0), 0);
        if (world_) {
            SetGWorld(world_, nullptr);
            EraseRect(&bounds);
        }
    }
    ~World() { DisposeGWorld(world_); }
    GWorldPtr get() { return world_; }
    uint32_t at(int x, int y)
    {
        GdiFlush();
        COLORREF c = GetPixel(world_->hDC, x, y);
        return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
    }
    std::vector<uint32_t> pixels()
    {
        std::vector<uint32_t> all;
        for (int y = 0; y < world_->portRect.bottom; ++y)
            for (int x = 0; x < world_->portRect.right; ++x)
                all.push_back(at(x, y));
        return all;
    }

private:
    GWorldPtr world_ = nullptr;
};

void DrawScene()
{
    RGBColor red = {0xFFFF, 0, 0}, blue = {0, 0, 0xFFFF};
    Rect box = {4, 4, 20, 30};
    RGBForeColor(&red);
    PaintRect(&box);
    Rect oval = {22, 10, 38, 40};
    RGBForeColor(&blue);
    PaintOval(&oval);
    RGBColor black = {0, 0, 0};
    RGBForeColor(&black);
}

// What the bottleneck procedures received.
struct Calls {
    std::vector<std::pair<SInt16, Rect>> rects, ovals;
    std::vector<SInt16> comments;
};
Calls* g_calls;
void TBXAPI RectProc(SInt16 verb, const Rect* r) { g_calls->rects.push_back({verb, *r}); }
void TBXAPI OvalProc(SInt16 verb, const Rect* r) { g_calls->ovals.push_back({verb, *r}); }
void TBXAPI CommentProc(SInt16 kind, SInt16, Handle) { g_calls->comments.push_back(kind); }

int32_t SizeOf(PicHandle pic) { return MemHandleSize(reinterpret_cast<Handle>(pic)); }

}  // namespace

TEST(GWorlds, BoundsDepthsAndPixelMaps)
{
    Start();
    GWorldPtr world = nullptr;
    Rect bounds = {100, 50, 200, 150};
    ASSERT_EQ(NewGWorld(&world, -1, &bounds, nullptr, nullptr, 0), 0);
    EXPECT_EQ(world->portRect.bottom, 100);
    EXPECT_EQ(world->portRect.right, 100);
    PixMapHandle pm = GetGWorldPixMap(world);
    EXPECT_EQ((*pm)->pixelSize, 32);
    EXPECT_EQ((*pm)->bmBitmap, nullptr);
    EXPECT_EQ(UInt16((*pm)->rowBytes), 0x8000 | 400);
    const char* pixels = GetPixBaseAddr(pm);
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(std::all_of(pixels, pixels + 400 * 100, [](char c) { return c == 0; }));
    EXPECT_EQ(UpdateGWorld(&world, 8, &bounds, nullptr, nullptr, 0), 0x80000000u);
    DisposeGWorld(world);

    const struct {
        SInt16 width, depth;
        UInt16 rowBytes;
    } cases[] = {{1, 1, 0x8004}, {32, 1, 0x8004}, {33, 1, 0x8008}};
    for (const auto& c : cases) {
        Rect b = {0, 0, 4, c.width};
        ASSERT_EQ(NewGWorld(&world, c.depth, &b, nullptr, nullptr, 0), 0);
        EXPECT_EQ(UInt16((*world->portPixMap)->rowBytes), c.rowBytes) << c.width;
        EXPECT_NE((*world->portPixMap)->bmBitmap, nullptr);
        DisposeGWorld(world);
    }
    EXPECT_EQ(NewGWorld(nullptr, 0, &bounds, nullptr, nullptr, 0), -50);
    EXPECT_EQ(NewGWorld(&world, 0, nullptr, nullptr, nullptr, 0), -50);
    EXPECT_EQ(world, nullptr);
}

TEST(GWorlds, MemoryWorldsAreErasedInTheirOwnByteOrder)
{
    // Pad, red, green, blue: the order that copies out of memory worlds read.
    Start();
    GWorldPtr world = nullptr;
    Rect bounds = {0, 0, 2, 3};
    ASSERT_EQ(NewGWorld(&world, -1, &bounds, nullptr, nullptr, 0), 0);
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    RGBColor back = {0x1200, 0x3400, 0x5600};
    RGBBackColor(&back);
    Rect left = {0, 0, 2, 2};
    EraseRect(&left);
    SetGWorld(savedPort, savedDevice);
    PixMapHandle pm = GetGWorldPixMap(world);
    const auto* pixels = reinterpret_cast<const uint8_t*>(GetPixBaseAddr(pm));
    const int rowBytes = (*pm)->rowBytes & 0x3FFF;
    for (int y = 0; y < 2; ++y) {
        const uint8_t* row = pixels + y * rowBytes;
        EXPECT_EQ(std::vector<uint8_t>(row, row + 8), (std::vector<uint8_t>{0, 0x12, 0x34, 0x56, 0, 0x12, 0x34, 0x56}));
        EXPECT_EQ(std::vector<uint8_t>(row + 8, row + 12), (std::vector<uint8_t>{0, 0, 0, 0}));  // outside the rectangle
    }

    // Copied to a world with a Windows bitmap, the colour comes out whole.
    World target(3, 2, 32);
    CopyBits(&world->portBits, &target.get()->portBits, &bounds, &bounds, srcCopy, nullptr);
    EXPECT_EQ(target.at(1, 1), 0x123456u);
    DisposeGWorld(world);
}

TEST(Pictures, RecordedDrawingPlaysBackToTheSamePixels)
{
    World direct(48, 44);
    DrawScene();
    std::vector<uint32_t> want = direct.pixels();
    EXPECT_EQ(direct.at(10, 10), 0xFF0000u);

    World recorder(48, 44);
    Rect frame = {0, 0, 44, 48};
    PicHandle pic = OpenPictureScreenResolution(&frame);
    ASSERT_NE(pic, nullptr);
    DrawScene();
    ClosePicture();
    EXPECT_EQ((*pic)->kind, 1);
    EXPECT_EQ((*pic)->bitsOffset, 24);
    EXPECT_EQ((*pic)->metafileToken, 0u);
    EXPECT_EQ(recorder.at(10, 10), 0xFFFFFFu);  // recording draws nothing into the port

    World player(48, 44);
    DrawPicture(pic, &frame);
    EXPECT_EQ(player.pixels(), want);
    KillPicture(pic);
}

TEST(Pictures, CommentsAndBottleneckProcedures)
{
    World world(40, 40);
    Rect frame = {0, 0, 40, 40};
    PicHandle pic = OpenPicture(&frame);
    ASSERT_NE(pic, nullptr);
    PicComment(100, 0, nullptr);
    PicComment(101, 4, nullptr);  // a size without data: dropped
    Handle data = MemNewHandle(10, 2);
    PicComment(102, 10, data);
    MemDisposeHandle(&data);
    Rect box = {5, 5, 15, 25};
    PaintRect(&box);
    Rect oval = {20, 5, 30, 35};
    FrameOval(&oval);
    ClosePicture();
    EXPECT_EQ((*pic)->kind, 2);
    EXPECT_EQ((*pic)->bitsOffset, 24 + 6 + 16);

    Calls calls;
    g_calls = &calls;
    CQDProcs procs = {};
    procs.rectProc = RectProc;
    procs.ovalProc = OvalProc;
    procs.commentProc = CommentProc;
    world.get()->grafProcs = &procs;
    DrawPicture(pic, &frame);
    world.get()->grafProcs = nullptr;
    EXPECT_EQ(calls.comments, (std::vector<SInt16>{100, 102}));
    // The painted rectangle is recorded as a filled region, which is not
    // translated: nothing reaches the rectangle procedure.
    EXPECT_TRUE(calls.rects.empty());
    ASSERT_FALSE(calls.ovals.empty());
    EXPECT_EQ(calls.ovals.size(), 1u);  // an ellipse is framed only
    EXPECT_EQ(calls.ovals.front().first, kVerbFrame);
    const Rect& got = calls.ovals.front().second;
    EXPECT_NEAR(got.left, 5, 1);
    EXPECT_NEAR(got.top, 20, 1);
    EXPECT_NEAR(got.right, 35, 1);
    EXPECT_NEAR(got.bottom, 30, 1);
    EXPECT_EQ(world.at(10, 10), 0xFFFFFFu);  // nothing drawn through GDI
    KillPicture(pic);
}

// The drawing calls' quicker paths apply only outside recording: a recorded
// line still moves, draws and moves the pen back, and a painted rectangle is
// still a painted region, records the picture player reads.
TEST(Pictures, RecordedLinesAndRectanglesKeepTheirRecords)
{
    World world(40, 40);
    Rect frame = {0, 0, 40, 40};
    PicHandle pic = OpenPictureScreenResolution(&frame);
    ASSERT_NE(pic, nullptr);
    MMoveTo(2, 3);
    MLineTo(30, 12);
    Rect box = {5, 5, 15, 25};
    PaintRect(&box);
    ClosePicture();
    const char* bits = reinterpret_cast<const char*>(*pic) + (*pic)->bitsOffset;
    int32_t length = SizeOf(pic) - (*pic)->bitsOffset;
    std::vector<uint32_t> drawing;
    for (int32_t at = 0; at + 8 <= length;) {
        uint32_t type, size;
        std::memcpy(&type, bits + at, 4);
        std::memcpy(&size, bits + at + 4, 4);
        if (size < 8)
            break;
        if (type == EMR_MOVETOEX || type == EMR_LINETO || type == EMR_PAINTRGN || type == EMR_FILLRGN ||
            type == EMR_BITBLT)
            drawing.push_back(type);
        at += int32_t(size);
    }
    // The first move is the pen position the picture starts from.
    EXPECT_EQ(drawing, (std::vector<uint32_t>{EMR_MOVETOEX, EMR_MOVETOEX, EMR_MOVETOEX, EMR_LINETO, EMR_MOVETOEX,
                                              EMR_PAINTRGN}));
    KillPicture(pic);
}

// The records of one picture, one line each: the type and the fields that
// say what is drawn with what (header and end left out).
std::vector<std::string> RecordList(PicHandle pic)
{
    const char* bits = reinterpret_cast<const char*>(*pic) + (*pic)->bitsOffset;
    int32_t length = SizeOf(pic) - (*pic)->bitsOffset;
    auto field = [&](int32_t at) {
        uint32_t v;
        std::memcpy(&v, bits + at, 4);
        return v;
    };
    std::vector<std::string> list;
    for (int32_t at = 0; at + 8 <= length;) {
        uint32_t type = field(at), size = field(at + 4);
        if (size < 8 || size > uint32_t(length - at))
            break;
        char line[96];
        switch (type) {
        case EMR_HEADER:
        case EMR_EOF:
            line[0] = 0;
            break;
        case EMR_CREATEPEN:  // handle index, style, width, (y), colour
            std::snprintf(line, sizeof line, "pen %u style %u width %u colour %06X", field(at + 8), field(at + 12),
                          field(at + 16), field(at + 24));
            break;
        case EMR_SELECTOBJECT:
            std::snprintf(line, sizeof line, "select %08X", field(at + 8));
            break;
        case EMR_SETTEXTCOLOR:
            std::snprintf(line, sizeof line, "text colour %06X", field(at + 8));
            break;
        case EMR_MOVETOEX:
        case EMR_LINETO:
            std::snprintf(line, sizeof line, "%s %d,%d", type == EMR_LINETO ? "line" : "move", int(field(at + 8)),
                          int(field(at + 12)));
            break;
        case EMR_EXTTEXTOUTA:
        case EMR_EXTTEXTOUTW: {
            // The text record: its reference point, then the string.
            uint32_t count = field(at + 44), offset = field(at + 48), wide = type == EMR_EXTTEXTOUTW;
            std::string text;
            for (uint32_t i = 0; i < count && offset + (i << wide) < size; ++i)
                text += bits[at + offset + (i << wide)];
            std::snprintf(line, sizeof line, "text %d,%d \"%s\"", int(field(at + 36)), int(field(at + 40)),
                          text.c_str());
            break;
        }
        case EMR_ELLIPSE:
            std::snprintf(line, sizeof line, "ellipse %d,%d,%d,%d", int(field(at + 8)), int(field(at + 12)),
                          int(field(at + 16)), int(field(at + 20)));
            break;
        default: {
            static const std::pair<uint32_t, const char*> names[] = {
                {EMR_SETTEXTALIGN, "text align"}, {EMR_SETBKCOLOR, "back colour"},
                {EMR_SETBKMODE, "back mode"},     {EMR_SETROP2, "rop2"},
                {EMR_CREATEMONOBRUSH, "pattern brush"}, {EMR_EXTCREATEFONTINDIRECTW, "font"},
                {EMR_EXTSELECTCLIPRGN, "clip"},   {EMR_PAINTRGN, "paint region"},
                {EMR_SELECTPALETTE, "palette"}};
            std::snprintf(line, sizeof line, "record %u", type);
            for (const auto& [code, name] : names)
                if (code == type)
                    std::snprintf(line, sizeof line, "%s", name);
        }
        }
        if (line[0])
            list.push_back(line);
        at += int32_t(size);
    }
    return list;
}

// Each kind of drawing whose quicker path applies only outside recording,
// recorded: the pen the port held when the picture opened (a one-pixel pen
// outside recording is the DC's own pen) and each new colour are cached
// pens, lines move to both ends, text and ovals keep their records.
TEST(Pictures, RecordedDrawingKeepsItsRecords)
{
    World world(60, 60);
    RGBColor red = {0xFFFF, 0, 0}, blue = {0, 0, 0xFFFF};
    RGBForeColor(&red);
    Rect frame = {0, 0, 60, 60};
    PicHandle pic = OpenPictureScreenResolution(&frame);
    ASSERT_NE(pic, nullptr);
    MMoveTo(2, 3);
    MLineTo(30, 12);
    MLineTo(40, 12);
    Rect box = {5, 5, 15, 25};
    PaintRect(&box);
    RGBForeColor(&blue);
    Rect oval = {20, 10, 40, 50};
    FrameOval(&oval);
    MMoveTo(4, 55);
    TextSize(9);  // a font of its own, whatever earlier tests left cached
    drawstring("Pen");
    ClosePicture();
    // Object indices: 1 the red pen, 2 the pattern brush, 3 the font, 4 the
    // blue pen; 0x80000005 the stock null brush, 0x80000007 the black pen.
    const std::vector<std::string> records = {
        "move 0,0", "text colour 0000FF", "text align", "back colour", "back mode", "rop2",
        // the port's red pen, brush and font, then the clip
        "pen 1 style 0 width 1 colour 0000FF", "select 00000001", "pattern brush", "select 00000002", "font",
        "select 00000003", "clip",
        // lines: a move to each end of each segment
        "move 2,3", "move 2,3", "line 30,12", "move 30,12", "move 30,12", "line 40,12", "move 40,12",
        "paint region",
        // the new colour's pen and text colour; the oval with the null brush
        "pen 4 style 0 width 1 colour FF0000", "select 00000004", "text colour FF0000", "select 80000005",
        "ellipse 10,20,49,39", "select 00000002",
        // text at the pen, in the port's new font
        "move 4,55", "font", "select 00000005", "text 4,55 \"Pen\"",
        // closing: the default palette and the stock objects
        "palette", "select 80000007", "select 80000000", "font", "select 00000006"};
    EXPECT_EQ(RecordList(pic), records);
    KillPicture(pic);
}

TEST(Pictures, DamagedPicturesDrawNothing)
{
    World source(20, 20);
    Rect frame = {0, 0, 20, 20};
    PicHandle pic = OpenPictureScreenResolution(&frame);
    ASSERT_NE(pic, nullptr);
    PaintRect(&frame);
    ClosePicture();
    int32_t size = SizeOf(pic);
    ASSERT_GT(size, 24 + 88);

    struct Damage {
        const char* name;
        void (*apply)(PicHandle, int32_t);
    } damages[] = {
        {"bits offset past the end", [](PicHandle p, int32_t) { (*p)->bitsOffset = 1 << 20; }},
        {"negative bits offset", [](PicHandle p, int32_t) { (*p)->bitsOffset = -8; }},
        {"metafile length past the handle",
         [](PicHandle p, int32_t) { std::memset(reinterpret_cast<char*>(*p) + 24 + 48, 0x7F, 4); }},
        {"first record size huge",
         [](PicHandle p, int32_t) {
             char* bits = reinterpret_cast<char*>(*p) + 24;
             uint32_t headerSize;
             std::memcpy(&headerSize, bits + 4, 4);
             std::memset(bits + headerSize + 4, 0x7F, 4);
         }},
        {"unknown kind", [](PicHandle p, int32_t) { (*p)->kind = 9; }},
    };
    for (const Damage& d : damages) {
        Handle copy = nullptr;
        ASSERT_EQ(MemCopyHandle(reinterpret_cast<Handle>(pic), &copy), 0);
        PicHandle bad = reinterpret_cast<PicHandle>(copy);
        d.apply(bad, size);
        World target(20, 20);
        DrawPicture(bad, &frame);
        EXPECT_EQ(target.at(10, 10), 0xFFFFFFu) << d.name;
        SInt32 out = 0;
        std::vector<char> buffer(100000);
        EXPECT_FALSE(PictToDIBitmap(bad, nullptr, buffer.data(), &out, 24, 20, 20, 0, 0)) << d.name;
        KillPicture(bad);
    }
    KillPicture(pic);
}

TEST(Pictures, BitmapPicturesAndDibConversions)
{
    World world(30, 20);
    RGBColor green = {0, 0xFFFF, 0};
    RGBForeColor(&green);
    Rect frame = {0, 0, 20, 30};
    PicHandle pic = OpenPictureScreenResolution(&frame);
    PaintRect(&frame);
    ClosePicture();

    PicHandle dibPict = nullptr;
    ASSERT_TRUE(PictToDIBPict(pic, nullptr, &dibPict, 30, 20));
    EXPECT_EQ((*dibPict)->kind, 0);
    EXPECT_EQ((*dibPict)->transferMode, kDitherCopyMode);
    EXPECT_EQ((*dibPict)->picFrame.right, 30);
    EXPECT_EQ((*dibPict)->picFrame.bottom, 20);

    // Depth 0 at its own size without a rectangle: the stored DIB unchanged.
    SInt32 size = 0;
    ASSERT_TRUE(PictToDIBitmap(dibPict, nullptr, nullptr, &size, 0, 30, 20, 0, 0));
    EXPECT_EQ(size, SizeOf(dibPict) - 24);
    std::vector<char> same(static_cast<size_t>(size));
    ASSERT_TRUE(PictToDIBitmap(dibPict, nullptr, same.data(), &size, 0, 30, 20, 0, 0));
    EXPECT_EQ(std::memcmp(same.data(), reinterpret_cast<char*>(*dibPict) + 24, size_t(size)), 0);

    Ptr dib = nullptr, file = nullptr;
    SInt32 fileSize = 0;
    ASSERT_TRUE(GetDIBitmap(dibPict, &dib, &size, &file, &fileSize, 24, 0, 0));
    EXPECT_EQ(fileSize, 14);
    EXPECT_EQ(std::memcmp(file, "BM", 2), 0);
    uint32_t total, bitsAt;
    std::memcpy(&total, file + 2, 4);
    std::memcpy(&bitsAt, file + 10, 4);
    EXPECT_EQ(total, 14u + 40u + 92u * 20u);
    EXPECT_EQ(bitsAt, 54u);
    MemDisposePtr(&dib);
    MemDisposePtr(&file);

    // The bitmap picture draws the same green.
    RGBColor black = {0, 0, 0};
    RGBForeColor(&black);
    World target(30, 20);
    DrawPicture(dibPict, &frame);
    EXPECT_EQ(target.at(15, 10), 0x00FF00u);
    KillPicture(dibPict);
    KillPicture(pic);
}
