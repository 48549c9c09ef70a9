#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "pixels.h"

namespace {

class ProofModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryA("HarnessProof");
        ASSERT_NE(module, nullptr) << "HarnessProof.dll beside the test, error " << GetLastError();
    }
    void TearDown() override
    {
        if (module)
            FreeLibrary(module);
    }
    HMODULE module = nullptr;
};

TEST_F(ProofModule, ExportsAreCalledThroughGetProcAddress)
{
    auto add = reinterpret_cast<int(WINAPI*)(int, int)>(GetProcAddress(module, "ProofAdd"));
    auto name = reinterpret_cast<const char*(__cdecl*)()>(GetProcAddress(module, "ProofName"));
    ASSERT_NE(add, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(add(40, 2), 42);
    EXPECT_EQ(add(-7, 7), 0);
    EXPECT_STREQ(name(), "HarnessProof");
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
}

TEST_F(ProofModule, StringTableReadsBack)
{
    char buf[64];
    EXPECT_EQ(LoadStringA(module, 100, buf, sizeof buf), 14);
    EXPECT_STREQ(buf, "Harness string");
    EXPECT_EQ(LoadStringA(module, 101, buf, sizeof buf), 12);
    EXPECT_STREQ(buf, "Zweite Zeile");
    EXPECT_EQ(LoadStringA(module, 102, buf, sizeof buf), 0);
}

TEST_F(ProofModule, CustomFourCharacterResourceHasLengthAndPayload)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(128), "STRF");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(SizeofResource(module, found), 4u + 11u);
    HGLOBAL loaded = LoadResource(module, found);
    ASSERT_NE(loaded, nullptr);
    const unsigned char* data = static_cast<const unsigned char*>(LockResource(loaded));
    ASSERT_NE(data, nullptr);
    uint32_t length;
    std::memcpy(&length, data, 4);
    EXPECT_EQ(length, 11u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data + 4), length), "hello world");
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(129), "STRF"), nullptr);
}

TEST_F(ProofModule, VersionResourceReadsBack)
{
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(module, path, MAX_PATH), 0u);
    EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16) /* RT_VERSION */), nullptr);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    ASSERT_GT(size, 0u);
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00070000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00010000u);
    char* text = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904E4\\FileVersion",
                               reinterpret_cast<void**>(&text), &len));
    EXPECT_STREQ(text, "7.0.1.0");
}

// Drawing into a DIB section works without a display; raster operations
// combine source, pattern and destination as GDI defines them.
TEST(DibDrawing, RasterOperationsGiveExactPixels)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 8;
    info.bmiHeader.biHeight = -8;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HGDIOBJ old = SelectObject(dc, dib);

    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all = {0, 0, 8, 8};
    FillRect(dc, &all, red);
    HGDIOBJ oldBrush = SelectObject(dc, blue);
    PatBlt(dc, 0, 0, 4, 8, PATINVERT);  // left half: red XOR blue
    PatBlt(dc, 0, 4, 8, 4, DSTINVERT);  // bottom half: inverted
    SelectObject(dc, oldBrush);
    SelectObject(dc, old);  // a bitmap is selected into one DC at a time

    swtest::Pixels px = swtest::ReadBitmap(dib);
    ASSERT_EQ(px.width, 8);
    ASSERT_EQ(px.height, 8);
    struct Expect { int x, y; uint32_t rgb; } table[] = {
        {0, 0, 0xFF00FF}, {3, 3, 0xFF00FF},  // red ^ blue
        {4, 0, 0xFF0000}, {7, 3, 0xFF0000},  // untouched red
        {0, 4, 0x00FF00}, {3, 7, 0x00FF00},  // magenta inverted
        {4, 4, 0x00FFFF}, {7, 7, 0x00FFFF},  // red inverted
    };
    for (const Expect& e : table)
        EXPECT_EQ(px.at(e.x, e.y), e.rgb) << "at " << e.x << "," << e.y;

    DeleteObject(red);
    DeleteObject(blue);
    DeleteObject(dib);
    DeleteDC(dc);
}

}  // namespace
