#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "client.h"
#include "common/win/tests/picturefixture.h"
#include "images/tests/pictreader.h"
#include "imagerec.h"
#include "include/misc.h"
#include "memory_interface.h"
#include "pixelblock.h"
#include "pixmappict.h"
#include "pixmaprotate.h"
#include "win/offscreen.h"

namespace {

constexpr int16_t kNoMemory = -1111;

// The memory manager's table with allocations that fail on request and a
// count of live blocks, to show that failed builds free what they made.
class FailingMemory {
public:
    FailingMemory()
    {
        saved_ = vnclient::interfaces[vnclient::kBM02];
        std::memcpy(table_, saved_, sizeof(table_));
        std::memcpy(realTable_, saved_, sizeof(realTable_));
        table_[bm::AllocatePtr] = reinterpret_cast<void*>(&AllocatePtr);
        table_[bm::AllocateHandle] = reinterpret_cast<void*>(&AllocateHandle);
        table_[bm::ReallocHandle] = reinterpret_cast<void*>(&ReallocHandle);
        table_[bm::KillPtr] = reinterpret_cast<void*>(&KillPtr);
        table_[bm::KillHandle] = reinterpret_cast<void*>(&KillHandle);
        vnclient::interfaces[vnclient::kBM02] = table_;
        live = 0;
        failAt = -1;
    }
    ~FailingMemory() { vnclient::interfaces[vnclient::kBM02] = saved_; }

    static inline int live = 0;    // blocks made and not yet freed
    static inline int failAt = -1;  // the allocation (from 0) that fails; -1 none

private:
    template <typename Proc>
    static Proc Real(int slot)
    {
        return reinterpret_cast<Proc>(realTable_[slot]);
    }
    static bool Fails() { return failAt >= 0 && failAt-- == 0; }
    static Ptr VN_STDCALL AllocatePtr(int32_t size, uint32_t flags, void* context)
    {
        if (Fails())
            return nullptr;
        Ptr p = Real<bm::AllocatePtrProc>(bm::AllocatePtr)(size, flags, context);
        live += p != nullptr;
        return p;
    }
    static Handle VN_STDCALL AllocateHandle(int32_t size, uint32_t flags, void* context)
    {
        if (Fails())
            return nullptr;
        Handle h = Real<bm::AllocateHandleProc>(bm::AllocateHandle)(size, flags, context);
        live += h != nullptr;
        return h;
    }
    static Handle VN_STDCALL ReallocHandle(Handle h, int32_t size, uint32_t flags, void* context)
    {
        if (Fails())
            return nullptr;
        return Real<bm::ReallocHandleProc>(bm::ReallocHandle)(h, size, flags, context);
    }
    static void VN_STDCALL KillPtr(Ptr* variable)
    {
        live -= variable && *variable;
        Real<bm::KillPtrProc>(bm::KillPtr)(variable);
    }
    static void VN_STDCALL KillHandle(Handle* variable)
    {
        live -= variable && *variable;
        Real<bm::KillHandleProc>(bm::KillHandle)(variable);
    }

    const void* saved_ = nullptr;
    void* table_[bm::kSlotsBM02] = {};
    static inline void* realTable_[bm::kSlotsBM02] = {};
};

// Runs `build` with each allocation failing in turn until it succeeds;
// every failure must answer as one and leave no block behind.
void EachAllocationFails(const std::function<bool()>& build, const std::function<void()>& release)
{
    FailingMemory memory;
    for (int at = 0; at < 50; ++at) {
        FailingMemory::live = 0;
        FailingMemory::failAt = at;
        if (build()) {
            ASSERT_GT(at, 0) << "nothing was allocated";
            FailingMemory::failAt = -1;
            release();
            EXPECT_EQ(FailingMemory::live, 0) << "success leaks";
            return;
        }
        EXPECT_EQ(FailingMemory::live, 0) << "failure at allocation " << at << " leaks";
    }
    FAIL() << "never succeeded";
}

uint8_t* Pixel(ImageRec image, int x, int y)
{
    return reinterpret_cast<uint8_t*>((*image)->baseAddr) + y * ImageRecRowBytes(image) + 4 * x;
}

TEST(ImageRec, NewMapHasTheEngineLayout)
{
    ImageRec image = NewImageRec(3, 2, 16, 150);
    ASSERT_NE(image, nullptr);
    const PixMap& map = **image;
    EXPECT_EQ(uint16_t(map.rowBytes), 0x8000 | 16);
    EXPECT_EQ(map.bounds.top, 0);
    EXPECT_EQ(map.bounds.left, 0);
    EXPECT_EQ(map.bounds.bottom, 2);
    EXPECT_EQ(map.bounds.right, 3);
    EXPECT_EQ(map.pmVersion, 4);
    EXPECT_EQ(map.packType, 0);
    EXPECT_EQ(map.hRes, 150 << 16);
    EXPECT_EQ(map.vRes, 150 << 16);
    EXPECT_EQ(map.pixelType, 16);
    EXPECT_EQ(map.pixelSize, 32);
    EXPECT_EQ(map.cmpCount, 3);
    EXPECT_EQ(map.cmpSize, 8);
    EXPECT_EQ(MemPtrSize(map.baseAddr), 16 * 3);  // one spare row
    EXPECT_EQ(CallGetPixBaseAddr(image), map.baseAddr);
    ASSERT_NE(map.pmTable, nullptr);
    EXPECT_EQ(MemGetHandleSize(map.pmTable), 16);
    const auto* table = reinterpret_cast<const ColorTable*>(*map.pmTable);
    EXPECT_EQ(table->ctSeed, 24);
    EXPECT_EQ(uint16_t(table->ctFlags), 0x8000);
    EXPECT_EQ(table->ctSize, 0);
    SetImageRecRes(image, 72);
    EXPECT_EQ((*image)->hRes, Long2Fix(72));
    LockImageRec(image);
    EXPECT_EQ(MemHandleOp(reinterpret_cast<Handle>(image), 0) & 1, 1) << "locked";
    UnlockImageRec(image);
    EXPECT_EQ(MemHandleOp(reinterpret_cast<Handle>(image), 0) & 1, 0);
    DisposeImageRec(image);
    DisposeImageRec(nullptr);
}

TEST(ImageRec, RefusesSizesItsRowsCannotHold)
{
    EXPECT_EQ(NewImageRec(10, 10, 39, 72), nullptr) << "rows shorter than the pixels";
    EXPECT_EQ(NewImageRec(-1, 10, 16, 72), nullptr);
    EXPECT_EQ(NewImageRec(10, -1, 44, 72), nullptr);
    EXPECT_EQ(NewImageRec(5000, 1, 20004, 72), nullptr) << "beyond 14 bits";
}

TEST(ImageRec, AllocationFailuresFreeEverything)
{
    ImageRec image = nullptr;
    EachAllocationFails([&] { return (image = NewImageRec(4, 4, 20, 72)) != nullptr; },
                        [&] { DisposeImageRec(image); });
}

TEST(ImageRec, FillSetAndClearPad)
{
    ImageRec image = NewImageRec(3, 2, 16, 72);  // one spare pixel a row
    ASSERT_NE(image, nullptr);
    std::memset((*image)->baseAddr, 0x55, 16 * 3);
    RGBColor grey = {0x1234, 0xABCD, 0xFF00};
    FillImageRec(image, 2, &grey);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(std::vector<uint8_t>(Pixel(image, x, y), Pixel(image, x, y) + 4),
                      (std::vector<uint8_t>{0, 0x12, 0xAB, 0xFF}));
    EXPECT_EQ(*Pixel(image, 0, 2), 0x55) << "the spare row is left";
    FillImageRec(image, 100, &grey);  // no further than the spare row
    EXPECT_EQ(*Pixel(image, 3, 2), 0);

    const uint8_t rgb[3] = {1, 2, 3};
    *Pixel(image, 2, 1) = 0x99;
    SetImageRecPixel(image, 2, 1, rgb);
    EXPECT_EQ(std::vector<uint8_t>(Pixel(image, 2, 1), Pixel(image, 2, 1) + 4), (std::vector<uint8_t>{0x99, 1, 2, 3}));
    for (auto [x, y] : {std::pair{3, 0}, std::pair{-1, 0}, std::pair{0, 2}, std::pair{0, -1}})
        SetImageRecPixel(image, int16_t(x), int16_t(y), rgb);
    EXPECT_EQ(Pixel(image, 3, 0)[1], 0x12) << "outside the bounds";

    ClearImageRecPad(image);
    EXPECT_EQ(*Pixel(image, 2, 1), 0);
    DisposeImageRec(image);
}

// A w x h map of distinct colours.
ImageRec Pattern(int16_t width, int16_t height, uint32_t seed)
{
    ImageRec image = NewImageRec(width, height, int16_t(4 * width + 4), 72);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = Pixel(image, x, y);
            // Runs and noise, so both kinds of packing occur.
            uint32_t v = x % 7 < 4 ? uint32_t(y * 40) : uint32_t(random());
            p[0] = uint8_t(x == y ? 0x80 : 0);
            p[1] = uint8_t(v), p[2] = uint8_t(v >> 8), p[3] = uint8_t(x);
        }
    return image;
}

TEST(PixMapToPICT, PictureReadsBackAsTheSourcePixels)
{
    for (auto [w, h] : {std::pair{1, 1}, std::pair{62, 3}, std::pair{63, 2}, std::pair{300, 5}}) {
        ImageRec image = Pattern(int16_t(w), int16_t(h), uint32_t(w));
        Rect rect = {0, 0, int16_t(h), int16_t(w)};
        Handle picture = nullptr;
        ASSERT_EQ(PixMapToPICT(*image, &rect, &picture), 0);
        ASSERT_NE(picture, nullptr);
        pictreader::Picture read;
        int32_t size = MemGetHandleSize(picture);
        ASSERT_EQ(pictreader::Read(reinterpret_cast<uint8_t*>(*picture), size_t(size), read), "") << w;
        ASSERT_EQ(read.width, w);
        ASSERT_EQ(read.height, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(std::memcmp(&read.pixels[(size_t(y) * w + x) * 4], Pixel(image, x, y), 4), 0)
                    << w << ": " << x << "," << y;
        if (w == 1) {
            EXPECT_EQ(size, 124 + 1 + 8 + 1 + 2) << "count byte, four planes of two bytes, pad, end";
        }
        MemDisposeHandle(&picture);
        DisposeImageRec(image);
    }
}

TEST(PixMapToPICT, RefusesWhatTheMapDoesNotHold)
{
    ImageRec image = Pattern(4, 3, 1);
    Handle picture = reinterpret_cast<Handle>(1);
    Rect tooWide = {0, 0, 3, 6};
    EXPECT_EQ(PixMapToPICT(*image, &tooWide, &picture), kNoMemory);
    EXPECT_EQ(picture, nullptr);
    Rect tooHigh = {0, 0, 4, 4};
    EXPECT_EQ(PixMapToPICT(*image, &tooHigh, &picture), kNoMemory);
    Rect empty = {0, 0, 0, 4};
    EXPECT_EQ(PixMapToPICT(*image, &empty, &picture), kNoMemory);
    EXPECT_EQ(PixMapToPICT(nullptr, &empty, &picture), kNoMemory);
    DisposeImageRec(image);
}

TEST(PixMapToPICT, AllocationFailuresFreeEverything)
{
    // 300 x 40 grows the output several times.
    ImageRec image = Pattern(300, 40, 9);
    Rect rect = {0, 0, 40, 300};
    Handle picture = nullptr;
    EachAllocationFails(
        [&] {
            int16_t result = PixMapToPICT(*image, &rect, &picture);
            EXPECT_EQ(result == 0, picture != nullptr);
            EXPECT_TRUE(result == 0 || result == kNoMemory);
            return result == 0;
        },
        [&] { MemDisposeHandle(&picture); });
    DisposeImageRec(image);
}

TEST(RotateImageRec270, TurnsAnAsymmetricMapPixelByPixel)
{
    // 3 x 2 turns into 2 x 3: (x, y) of the turned map comes from (y, 1 - x).
    ImageRec source = Pattern(3, 2, 5);
    int16_t width = 3, height = 2;
    ImageRec turned = nullptr;
    ASSERT_EQ(RotateImageRec270(&width, &height, source, &turned), 0);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(ImageRecRowBytes(turned), 12);
    EXPECT_EQ((*turned)->bounds.right, 2);
    EXPECT_EQ((*turned)->bounds.bottom, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(std::memcmp(Pixel(turned, x, y), Pixel(source, y, 1 - x), 4), 0) << x << "," << y;
    DisposeImageRec(turned);

    width = 3, height = 2;
    EachAllocationFails(
        [&] {
            int16_t result = RotateImageRec270(&width, &height, source, &turned);
            EXPECT_TRUE(result == 0 ? turned != nullptr : result == kNoMemory && turned == nullptr);
            width = 3, height = 2;
            return result == 0;
        },
        [&] { DisposeImageRec(turned); });
    DisposeImageRec(source);
}

TEST(FillImageRecSplit, TwoColoursOnAnImageRec)
{
    ImageRec image = NewImageRec(4, 2, 16, 72);
    RGBColor red = {0xC800, 0, 0}, blue = {0, 0, 0x6400};
    // f = 2 - x over the row's 4 pixels: f0 = 2, f1 = -2, change at column 2.
    FillImageRecSplit(image, &red, -1, 0, 2, &blue, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            std::vector<uint8_t> expected = x < 2 ? std::vector<uint8_t>{0, 0xC8, 0, 0} : std::vector<uint8_t>{0, 0, 0, 0x64};
            EXPECT_EQ(std::vector<uint8_t>(Pixel(image, x, y), Pixel(image, x, y) + 4), expected) << x;
        }
    DisposeImageRec(image);
}

TEST(FitBoxToAspect, TwoHundredByOneHundred)
{
    for (auto [mode, kind] : {std::pair{1, 1}, std::pair{2, 3}}) {
        Rect rect = {0, 0, 100, 200};
        int16_t margin = 0;
        EXPECT_EQ(FitBoxToAspect(int16_t(mode), &margin, 1, 1, &rect), kind);
        EXPECT_EQ(margin, 50);
    }
}

TEST(BRotPixMap, SizesMustMatch)
{
    pictest::PixMap32 source(2, 2, [](int, int) { return 0x123456u; });
    pictest::PixMap32 destination(2, 2, [](int, int) { return 0u; });
    destination.map().pixelSize = 16;
    BRotPixMap(source.handle(), destination.handle(), 0, 0, nullptr, 0, 0);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(destination.map().baseAddr)[1], 0);
    destination.map().pixelSize = 32;
    BRotPixMap(source.handle(), destination.handle(), 0, 0, nullptr, 0, 0);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(destination.map().baseAddr)[1], 0x12);
    int16_t w = 10, h = 4;
    Fixed x = 0, y = 0;
    BRCalcDestWH(&w, &h, 3.14159265358979 / 2, nullptr, &x, &y);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(x, 10 << 16);
    EXPECT_EQ(y, 0);
}

class PictureBlock : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
        InitGraf(nullptr);
    }
};

TEST_F(PictureBlock, DrawsFitsAndMasks)
{
    // A memory world (-1) and a world in a Windows bitmap (32) give the same block.
    for (int16_t depth : {-1, 32}) {
        SCOPED_TRACE(depth);
        // 20 x 10 red fitted to a square: margins of 5 above and below.
        PicHandle picture = pictest::Dib24Picture(20, 10, 0xFF0000);
        int16_t width = 0, height = 0;
        uint16_t flags = 1 << 1 | 1;  // mode 1, look for a mask
        Handle block = PictureToPixelBlock(picture, depth, 1, 1, 72, &width, &height, &flags, true);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(width, 20);
        EXPECT_EQ(height, 20);
        EXPECT_EQ(flags, 2) << "no mask in the picture";
        ASSERT_EQ(MemGetHandleSize(block), 20 * 20 * 4);
        const auto* pixels = reinterpret_cast<const uint8_t*>(*block);
        for (int y = 0; y < 20; ++y) {
            const uint8_t* p = pixels + (y * 20 + 7) * 4;
            EXPECT_EQ(p[0], y >= 5 && y <= 15 ? 0xFF : 0) << y;
            const uint32_t expected = y >= 5 && y < 15 ? 0xFF0000 : 0xFFFFFF;  // picture or background
            EXPECT_TRUE(pictest::Near(uint32_t(p[1]) << 16 | p[2] << 8 | p[3], expected, 8))
                << y << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]) << " " << int(p[3]);
        }
        MemDisposeHandle(&block);
    }

    // Without fitting, the block is the frame; the picture is always freed.
    int16_t width = 0, height = 0;
    Handle block =
        PictureToPixelBlock(pictest::Dib24Picture(6, 4, 0x00FF00), -1, 1, 1, 72, &width, &height, nullptr, false);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 4);
    MemDisposeHandle(&block);
}

// TBX keeps pictures as Windows bitmaps and metafiles and has no reader of
// version-2 opcodes: handed one, it must draw nothing and survive.
TEST_F(PictureBlock, ToolboxDrawsNothingOfAVersion2Picture)
{
    ImageRec image = Pattern(8, 4, 2);
    Rect rect = {0, 0, 4, 8};
    Handle picture = nullptr;
    ASSERT_EQ(PixMapToPICT(*image, &rect, &picture), 0);
    PixMapHandle world = NewOffscreen(&rect, -1, 72, nullptr);
    ASSERT_NE(world, nullptr);
    std::memset((*world)->baseAddr, 0x5A, 8 * 4 * 4);
    SaveGWorldPort();
    SetOffscreenPort();
    DrawPicture(reinterpret_cast<PicHandle>(picture), &rect);
    RestoreGWorldPort();
    const auto* pixels = reinterpret_cast<const uint8_t*>((*world)->baseAddr);
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 8 * 4 * 4), std::vector<uint8_t>(8 * 4 * 4, 0x5A));
    DisposeOffscreen(world);
    MemDisposeHandle(&picture);
    DisposeImageRec(image);
}

}  // namespace
