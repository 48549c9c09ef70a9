#include <gtest/gtest.h>

#include <windows.h>

#include "client.h"
#include "include/misc.h"
#include "moviesettings.h"
#include "win/offscreen.h"

namespace {

RGBColor Colour(uint32_t rgb)
{
    return RGBColor{UInt16(((rgb >> 16) & 0xFF) * 0x101), UInt16(((rgb >> 8) & 0xFF) * 0x101),
                    UInt16((rgb & 0xFF) * 0x101)};
}

uint32_t Rgb(const RGBColor& c) { return uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | (c.blue >> 8); }

// The colour of pixel (x, y) of a world's pixel map, as GDI reads it.
uint32_t At(PixMapHandle pm, int x, int y)
{
    GdiFlush();
    COLORREF c = GetPixel((*pm)->bmDC, x, y);
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

class Offscreen : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
        InitGraf(nullptr);
    }
    void TearDown() override
    {
        DisposeOffscreenWorld();
        ClearMovieRecording();
    }
};

TEST_F(Offscreen, NewOffscreenSetsResolutionComponentsAndLocks)
{
    Rect r = {0, 0, 10, 20};
    PixMapHandle pm = NewOffscreen(&r, 32, 150, nullptr);
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ((*pm)->hRes, Long2Fix(150));
    EXPECT_EQ((*pm)->vRes, Long2Fix(150));
    EXPECT_EQ((*pm)->cmpCount, 4);
    EXPECT_EQ((*pm)->pixelSize, 32);
    EXPECT_EQ((*pm)->bounds.right - (*pm)->bounds.left, 20);
    EXPECT_NE(GetPixBaseAddr(pm), nullptr);
    DisposeOffscreen(pm);
    Rect empty = {0, 0, -5, 20};
    EXPECT_EQ(NewOffscreen(&empty, 32, 72, nullptr), nullptr);
    EXPECT_EQ(NewOffscreen(nullptr, 32, 72, nullptr), nullptr);
}

TEST_F(Offscreen, CopyWithStandardColoursKeepsTheCurrentColours)
{
    Rect r = {0, 0, 4, 4};
    GWorldPtr source = nullptr;
    ASSERT_EQ(NewGWorld(&source, 32, &r, nullptr, nullptr, 0), 0);
    SetGWorld(source, nullptr);
    RGBColor red = Colour(0xFF0000);
    RGBForeColor(&red);
    PaintRect(&r);
    PixMapHandle target = NewOffscreen(&r, 32, 72, nullptr);
    ASSERT_NE(target, nullptr);
    SetOffscreenPort();
    RGBColor fore = Colour(0x123456), back = Colour(0x654321);
    RGBForeColor(&fore);
    RGBBackColor(&back);
    Rect half = {0, 0, 4, 2};
    CopyBitsStdColors(&source->portBits, reinterpret_cast<const BitMap*>(*target), &half, &half, srcCopy, nullptr);
    EXPECT_EQ(At(target, 0, 0), 0xFF0000u);
    EXPECT_EQ(At(target, 1, 3), 0xFF0000u);
    EXPECT_NE(At(target, 3, 0), 0xFF0000u);  // outside the copied half
    RGBColor nowFore, nowBack;
    GetForeColor(&nowFore);
    GetBackColor(&nowBack);
    EXPECT_EQ(Rgb(nowFore), 0x123456u);
    EXPECT_EQ(Rgb(nowBack), 0x654321u);
    DisposeOffscreen(target);
    DisposeGWorld(source);
}

TEST_F(Offscreen, SavedWorldComesBack)
{
    Rect r = {0, 0, 4, 4};
    GWorldPtr first = nullptr;
    ASSERT_EQ(NewGWorld(&first, 32, &r, nullptr, nullptr, 0), 0);
    SetGWorld(first, nullptr);
    SaveGWorldPort();
    ASSERT_NE(NewOffscreen(&r, 0, 72, nullptr), nullptr);
    SetOffscreenPort();
    CGrafPtr now = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&now, &device);
    EXPECT_NE(now, first);
    RestoreGWorldPort();
    GetGWorld(&now, &device);
    EXPECT_EQ(now, first);
    DisposeOffscreenWorld();
    DisposeGWorld(first);
}

TEST_F(Offscreen, DirectColourTableFromTheComponents)
{
    Rect r = {0, 0, 2, 2};
    PixMapHandle pm = NewOffscreen(&r, 32, 72, nullptr);
    ASSERT_NE(pm, nullptr);
    Handle old = (*pm)->pmTable;
    ASSERT_EQ(MakeDirectColorTable(pm), 0);
    auto* table = reinterpret_cast<ColorTable*>(*(*pm)->pmTable);
    EXPECT_EQ(table->ctSeed, SInt32((*pm)->cmpSize) * 4);
    EXPECT_EQ(UInt16(table->ctFlags), 0x8000);
    EXPECT_EQ(table->ctSize, 0);
    Handle made = (*pm)->pmTable;
    (*pm)->pmTable = old;
    MemDisposeHandle(&made);
    EXPECT_EQ(MakeDirectColorTable(nullptr), -1111);
    DisposeOffscreen(pm);
}

TEST_F(Offscreen, PictureVia72DpiIsErasedDrawnAndScaled)
{
    // A picture that paints only the left half of its 10 x 10 frame.
    Rect frame = {0, 0, 10, 10};
    GWorldPtr recorder = nullptr;
    ASSERT_EQ(NewGWorld(&recorder, 32, &frame, nullptr, nullptr, 0), 0);
    SetGWorld(recorder, nullptr);
    PicHandle picture = OpenPicture(&frame);
    ASSERT_NE(picture, nullptr);
    RGBColor red = Colour(0xFF0000);
    RGBForeColor(&red);
    Rect left = {0, 0, 10, 5};
    PaintRect(&left);
    ClosePicture();
    (*picture)->transferMode = kTransparentMode;

    RGBColor blue = Colour(0x0000FF);
    PicHandle scaled = PictureToDIBPictureVia72DPI(picture, &frame, &blue, 20, 30);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ((*scaled)->kind, 0);  // a bitmap picture
    EXPECT_EQ((*scaled)->transferMode, kTransparentMode);
    Rect size = (*scaled)->picFrame;
    EXPECT_EQ(size.right - size.left, 20);
    EXPECT_EQ(size.bottom - size.top, 30);
    CGrafPtr now = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&now, &device);
    EXPECT_EQ(now, recorder);  // the caller's world is current again

    Rect target = {0, 0, 30, 20};
    GWorldPtr check = nullptr;
    ASSERT_EQ(NewGWorld(&check, 32, &target, nullptr, nullptr, 0), 0);
    SetGWorld(check, nullptr);
    (*scaled)->transferMode = 0;
    DrawPicture(scaled, &target);
    PixMapHandle pm = GetGWorldPixMapOf(check);
    for (int y : {0, 15, 29}) {
        EXPECT_EQ(At(pm, 2, y), 0xFF0000u) << y;   // the painted half, stretched
        EXPECT_EQ(At(pm, 17, y), 0x0000FFu) << y;  // the erased background
    }
    KillPicture(scaled);

    EXPECT_EQ(PictureToDIBPictureVia72DPI(picture, &frame, &blue, 0, 30), nullptr);
    EXPECT_EQ(PictureToDIBPictureVia72DPI(nullptr, &frame, &blue, 20, 30), nullptr);
    Rect empty = {0, 0, 0, 0};
    EXPECT_EQ(PictureToDIBPictureVia72DPI(picture, &empty, &blue, 20, 30), nullptr);
    KillPicture(picture);
    DisposeGWorld(check);
    DisposeGWorld(recorder);
}

TEST_F(Offscreen, BandsSplitTheHeightInFour)
{
    struct Case {
        int16_t height;
        int16_t tops[5], bottoms[5];
    };
    for (Case c : {Case{7, {0, 0, 1, 2, 3}, {7, 1, 2, 3, 7}}, Case{8, {0, 0, 2, 4, 6}, {8, 2, 4, 6, 8}},
                   Case{3, {0, 0, 0, 0, 0}, {3, 0, 0, 0, 3}}}) {
        Rect bands[kRenderBands];
        RenderBandRects(30, c.height, bands);
        for (int i = 0; i < kRenderBands; i++) {
            EXPECT_EQ(bands[i].top, c.tops[i]) << c.height << " band " << i;
            EXPECT_EQ(bands[i].bottom, c.bottoms[i]) << c.height << " band " << i;
            EXPECT_EQ(bands[i].left, 0);
            EXPECT_EQ(bands[i].right, 30);
        }
    }
}

TEST_F(Offscreen, DepthOfTheMovieWhileRecording)
{
    int16_t screen = GetMainDeviceDepth();
    EXPECT_GT(screen, 0);
    SetMovieRecording(40, 1);
    EXPECT_EQ(GetMainDeviceDepth(), 8);
    ClearMovieRecording();
    EXPECT_EQ(GetMainDeviceDepth(), screen);
    SetOffscreenColorTable(reinterpret_cast<CTabHandle>(1));
    EXPECT_EQ(ClearOffscreenColorTable(), 0);
    EXPECT_EQ(OffscreenColorTable(), nullptr);
}

}  // namespace
