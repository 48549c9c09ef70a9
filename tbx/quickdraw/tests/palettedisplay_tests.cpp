#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <windows.h>

#include "include/pictures.h"
#include "include/quickdraw.h"
#include "memoryfailure.h"
#include "pixels.h"
#include "qdfixture.h"

// On an 8-bit palette screen: the main device's colour tables, the fixed
// palette head, and bitmaps drawn into windows as palette indexes, with and
// without memory for a whole image.

namespace {

std::vector<PALETTEENTRY> SystemPalette()
{
    HDC dc = GetDC(nullptr);
    std::vector<PALETTEENTRY> entries(size_t(GetDeviceCaps(dc, SIZEPALETTE)));
    GetSystemPaletteEntries(dc, 0, UINT(entries.size()), entries.data());
    ReleaseDC(nullptr, dc);
    return entries;
}

uint32_t Rgb(const PALETTEENTRY& e) { return uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue; }
RGBColor Colour(const PALETTEENTRY& e) { return {UInt16(e.peRed << 8), UInt16(e.peGreen << 8), UInt16(e.peBlue << 8)}; }
bool Same(const PALETTEENTRY& a, const PALETTEENTRY& b) { return Rgb(a) == Rgb(b); }

void StartOnPaletteScreen()
{
    HDC dc = GetDC(nullptr);
    bool palette = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) && GetDeviceCaps(dc, BITSPIXEL) == 8;
    ReleaseDC(nullptr, dc);
    ASSERT_TRUE(palette) << "this program runs on an 8-bit palette display";
    qdtest::StartQuickDraw();
}

TEST(PaletteScreen, DeviceTablesFollowTheSystemPalette)
{
    StartOnPaletteScreen();
    std::vector<PALETTEENTRY> system = SystemPalette();
    int n = int(system.size());
    ASSERT_EQ(n, 256);
    GDHandle device = GetMainDevice();
    ASSERT_TRUE(device && (*device)->gdPMap);
    CTabHandle table = reinterpret_cast<CTabHandle>((*(*device)->gdPMap)->pmTable);
    ASSERT_TRUE(table && *table && (*device)->gdColors && (*device)->gdITable);
    EXPECT_EQ((*table)->ctSize, n - 1);
    EXPECT_EQ(UInt16((*table)->ctFlags), 0x8000);
    EXPECT_EQ((*table)->ctSeed, GetCTSeed());
    const uint8_t* quads = reinterpret_cast<const uint8_t*>(*(*device)->gdColors);
    for (int i = 0; i < n; ++i) {
        const RGBColor& c = (*table)->ctTable[i].rgb;
        EXPECT_EQ(uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | (c.blue >> 8), Rgb(system[size_t(i)]))
            << "colour table entry " << i;
        EXPECT_EQ(uint32_t(quads[4 * i + 2]) << 16 | uint32_t(quads[4 * i + 1]) << 8 | quads[4 * i],
                  Rgb(system[size_t(i)]))
            << "colour list entry " << i;
    }
    HPALETTE screen = GetScreenDevicePalette();
    ASSERT_NE(screen, nullptr);
    std::vector<PALETTEENTRY> logical(static_cast<size_t>(n));
    ASSERT_EQ(GetPaletteEntries(screen, 0, UINT(n), logical.data()), UINT(n));
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(Same(logical[size_t(i)], system[size_t(i)])) << "screen palette entry " << i;

    // The inverse table: resolution 4, each cell the nearest colour to its
    // centre, the first cell black and the last white.
    ASSERT_GE(MemHandleSize((*device)->gdITable), 6 + 4096);
    const uint8_t* it = reinterpret_cast<const uint8_t*>(*(*device)->gdITable);
    SInt16 resolution;
    std::memcpy(&resolution, it + 4, 2);
    ASSERT_EQ(resolution, 4);
    const uint8_t* cells = it + 6;
    auto distance = [&](int i, int r, int g, int b) {
        const PALETTEENTRY& e = system[size_t(i)];
        return (e.peRed - r) * (e.peRed - r) + (e.peGreen - g) * (e.peGreen - g) + (e.peBlue - b) * (e.peBlue - b);
    };
    int wrong = 0;
    for (int cell = 1; cell < 4095; ++cell) {
        int r = ((cell >> 8) << 4) + 8, g = (((cell >> 4) & 15) << 4) + 8, b = ((cell & 15) << 4) + 8;
        int best = distance(0, r, g, b);
        for (int i = 1; i < n; ++i)
            best = (std::min)(best, distance(i, r, g, b));
        wrong += distance(cells[cell], r, g, b) != best;
    }
    EXPECT_EQ(wrong, 0) << "cells not holding a nearest colour";
    EXPECT_EQ(Rgb(system[cells[0]]), 0u);
    EXPECT_EQ(Rgb(system[cells[4095]]), 0xFFFFFFu);

    // Color2Index answers the first entry of an exact colour.
    for (int i : {0, 1, 9, 249, 252, 255}) {
        RGBColor c = Colour(system[size_t(i)]);
        int first = 0;
        while (!Same(system[size_t(first)], system[size_t(i)]))
            ++first;
        EXPECT_EQ(Color2Index(&c), first) << "entry " << i;
    }
}

TEST(PaletteScreen, PalettesStartWithTheFixedHead)
{
    StartOnPaletteScreen();
    std::vector<PALETTEENTRY> system = SystemPalette();
    HDC dc = GetDC(nullptr);
    int reserved = (std::min)(GetDeviceCaps(dc, NUMRESERVED), 20);
    ReleaseDC(nullptr, dc);
    ASSERT_EQ(reserved, 20);
    int f = reserved + 12;
    CTabHandle head = GetWindowsDefaultCTable();
    ASSERT_TRUE(head && *head);
    ASSERT_EQ((*head)->ctSize, f - 1);
    const int greys[12] = {32, 64, 96, 144, 160, 176, 208, 224, 232, 238, 244, 250};
    for (int i = 0; i < f; ++i) {
        uint32_t want = i < 10    ? Rgb(system[size_t(i)])
                        : i < 20 ? Rgb(system[size_t(256 - 20 + i)])
                                 : uint32_t(greys[i - 20]) * 0x010101;
        const RGBColor& c = (*head)->ctTable[i].rgb;
        EXPECT_EQ(uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | (c.blue >> 8), want) << "head " << i;
    }

    // Toolbox entry i is Windows palette entry F + i.
    Handle colours = MemNewHandle(8 + 3 * 8, 2);
    CTabHandle ct = reinterpret_cast<CTabHandle>(colours);
    (*ct)->ctSize = 2;
    (*ct)->ctTable[0].rgb = {0x1100, 0x2200, 0x3300};
    (*ct)->ctTable[1].rgb = {0x4400, 0x5500, 0x6600};
    (*ct)->ctTable[2].rgb = {0x7700, 0x8800, 0x9900};
    PaletteHandle pal = NewPalette(3, ct, 0, 0);
    ASSERT_TRUE(pal && *pal && (*pal)->hPalette);
    std::vector<PALETTEENTRY> entries(size_t(f + 4));
    ASSERT_EQ(GetPaletteEntries((*pal)->hPalette, 0, UINT(f + 4), entries.data()), UINT(f + 3));
    EXPECT_EQ(Rgb(entries[0]), Rgb(system[0]));
    EXPECT_EQ(Rgb(entries[size_t(f)]), 0x112233u);
    EXPECT_EQ(Rgb(entries[size_t(f + 2)]), 0x778899u);
    RGBColor c = {0xAB00, 0xCD00, 0xEF00};
    SetEntryColor(pal, 1, &c);
    SetEntryColor(pal, 3, &c);  // one past the end: nothing
    ASSERT_EQ(GetPaletteEntries((*pal)->hPalette, 0, UINT(f + 4), entries.data()), UINT(f + 3));
    EXPECT_EQ(Rgb(entries[size_t(f + 1)]), 0xABCDEFu);
    EXPECT_EQ(Rgb(entries[size_t(f + 2)]), 0x778899u);
    DisposePalette(pal);
    DisposeCTable(ct);
    DisposeCTable(head);
}

// A window port on the palette screen, current while it lives.
class WindowPort {
public:
    WindowPort(int width, int height)
    {
        StartOnPaletteScreen();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TbxQdPaletteWindow";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RegisterClassA(&wc);
        window_ = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "port", WS_POPUP | WS_VISIBLE, 20, 20, width,
                                  height, nullptr, nullptr, wc.hInstance, nullptr);
        UpdateWindow(window_);
        swtest::PumpMessages(200);
        port_.portKind = kPortDocument;
        OpenColorPort(&port_);
        port_.hWnd = window_;
        port_.portRect = {0, 0, SInt16(height), SInt16(width)};
        RectRgn(port_.visRgn, &port_.portRect);
        RectRgn(port_.clipRgn, &port_.portRect);
        (*port_.portPixMap)->bounds = port_.portRect;
        BindPortDC(&port_);
        saved_ = qd.thePort;
        MSetPort(&port_);
        EraseRect(&port_.portRect);
    }
    ~WindowPort()
    {
        MSetPort(saved_);
        HDC dc = port_.hDC;
        CloseColorPort(&port_);
        ReleaseDC(window_, dc);
        DestroyWindow(window_);
    }
    GrafPtr port() { return &port_; }
    swtest::Pixels capture()
    {
        GdiFlush();
        swtest::PumpMessages(100);
        return swtest::CaptureWindow(window_);
    }

private:
    HWND window_ = nullptr;
    GrafPort port_ = {};
    GrafPtr saved_ = nullptr;
};

// Four blocks of exact screen colours, 2 x 2 pixels each (image rows from
// the top), as a 24-bit bitmap picture.
PicHandle BlocksPicture(const uint32_t colours[4])
{
    const int w = 4, h = 4, rowBytes = 12;
    Handle pic = MemNewHandle(24 + 40 + rowBytes * h, 2);
    BITMAPINFOHEADER header = {40, w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::memcpy(*pic + 24, &header, 40);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = colours[(y / 2) * 2 + x / 2];
            uint8_t* p = reinterpret_cast<uint8_t*>(*pic) + 64 + rowBytes * (h - 1 - y) + 3 * x;
            p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
        }
    PicHandle p = reinterpret_cast<PicHandle>(pic);
    SetDIBPictureHeader(p, kDitherCopyMode);
    return p;
}

// The blocks, scaled to `scale` pixels a source pixel, at (left, top).
void ExpectBlocks(const swtest::Pixels& px, int left, int top, int scale, const uint32_t colours[4],
                  const char* what)
{
    int wrong = 0;
    for (int y = 0; y < 4 * scale; ++y)
        for (int x = 0; x < 4 * scale; ++x)
            wrong += px.at(left + x, top + y) != colours[(y / (2 * scale)) * 2 + x / (2 * scale)];
    EXPECT_EQ(wrong, 0) << what;
}

TEST(PaletteScreen, DitheredPicturesReachWindowsAsPaletteIndexes)
{
    WindowPort window(64, 32);
    std::vector<PALETTEENTRY> system = SystemPalette();
    // Colours of the screen: the dithering leaves them as they are.
    const uint32_t colours[4] = {Rgb(system[1]), Rgb(system[249]), Rgb(system[252]), Rgb(system[9])};
    PicHandle pic = BlocksPicture(colours);
    Rect whole = {0, 0, 12, 12};  // three times as large
    DrawPicture(pic, &whole);
    int before = qdtest::BigAllocationsFail::failures();
    {
        qdtest::BigAllocationsFail fail(64);  // a row (12 bytes) passes, the image (144) does not
        Rect rows = {0, 20, 12, 32};
        DrawPicture(pic, &rows);
    }
    EXPECT_GT(qdtest::BigAllocationsFail::failures(), before);
    swtest::Pixels px = window.capture();
    swtest::SavePng(px, "tbx_quickdraw_palette_pictures");
    ExpectBlocks(px, 0, 0, 3, colours, "whole image");
    ExpectBlocks(px, 20, 0, 3, colours, "row at a time");
    KillPicture(pic);
}

TEST(PaletteScreen, MemoryWorldsCopyToWindowsAsPaletteIndexes)
{
    WindowPort window(64, 32);
    std::vector<PALETTEENTRY> system = SystemPalette();
    const uint32_t colours[4] = {Rgb(system[2]), Rgb(system[250]), Rgb(system[255]), Rgb(system[0])};
    GWorldPtr world = nullptr;
    Rect bounds = {0, 0, 4, 4};
    ASSERT_EQ(NewGWorld(&world, -1, &bounds, nullptr, nullptr, 0), 0);
    PixMapHandle pm = GetGWorldPixMap(world);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint32_t c = colours[(y / 2) * 2 + x / 2];
            uint8_t* p = reinterpret_cast<uint8_t*>(GetPixBaseAddr(pm)) + size_t(y) * ((*pm)->rowBytes & 0x3FFF) + 4 * x;
            p[0] = 0, p[1] = uint8_t(c >> 16), p[2] = uint8_t(c >> 8), p[3] = uint8_t(c);
        }
    const BitMap* dst = &window.port()->portBits;
    Rect whole = {0, 0, 8, 8};  // doubled
    CopyBits(&world->portBits, dst, &bounds, &whole, srcCopy, nullptr);
    int before = qdtest::BigAllocationsFail::failures();
    {
        qdtest::BigAllocationsFail fail(32);  // a row (8 bytes) passes, the image (64) does not
        Rect rows = {0, 20, 8, 28};
        CopyBits(&world->portBits, dst, &bounds, &rows, srcCopy, nullptr);
    }
    EXPECT_GT(qdtest::BigAllocationsFail::failures(), before);
    swtest::Pixels px = window.capture();
    swtest::SavePng(px, "tbx_quickdraw_palette_copies");
    ExpectBlocks(px, 0, 0, 2, colours, "whole image");
    ExpectBlocks(px, 20, 0, 2, colours, "row at a time");
    DisposeGWorld(world);
}

TEST(PaletteScreen, RecordedPicturesBecomeBitmapsInTheScreenColours)
{
    StartOnPaletteScreen();
    qdtest::MemoryPort memory(30, 20);
    std::vector<PALETTEENTRY> system = SystemPalette();
    RGBColor red = Colour(system[249]);
    RGBForeColor(&red);
    Rect frame = {0, 0, 20, 30}, inner = {5, 10, 15, 20};
    PicHandle pic = OpenPictureScreenResolution(&frame);
    ASSERT_NE(pic, nullptr);
    PaintRect(&inner);
    ClosePicture();
    PicHandle dib = nullptr;
    ASSERT_TRUE(PictToDIBPict(pic, nullptr, &dib, 30, 20));
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*dib) + 24;
    BITMAPINFOHEADER h;
    std::memcpy(&h, bytes, sizeof h);
    ASSERT_EQ(h.biBitCount, 8);
    ASSERT_EQ(h.biClrUsed, 256u);
    const uint8_t* table = bytes + 40;
    const uint8_t* quads = reinterpret_cast<const uint8_t*>(*(*GetMainDevice())->gdColors);
    EXPECT_EQ(std::memcmp(table, quads, 4 * 256), 0) << "the colour table is the device's colour list";
    auto at = [&](int x, int y) {
        const uint8_t* q = table + 4 * bytes[40 + 4 * 256 + size_t(32) * size_t(19 - y) + size_t(x)];
        return uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
    };
    EXPECT_EQ(at(15, 10), Rgb(system[249]));
    EXPECT_EQ(at(2, 2), 0xFFFFFFu);
    KillPicture(dib);
    KillPicture(pic);
}

}  // namespace
