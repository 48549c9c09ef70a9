#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <windows.h>

#include "codec/dibformat.h"
#include "jpegapi.h"
#include "tempfolder.h"
#include "testimages.h"

namespace {

using jpegtest::Gradient;

std::vector<uint8_t> ReadUnixFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteUnixFile(const std::string& path, const std::vector<uint8_t>& data)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

class JpegLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryA("JPEG.DLL");
        ASSERT_NE(module, nullptr) << "JPEG.DLL beside the test";
        fileToDib = reinterpret_cast<ConvertJPEGFileToDIBProc>(GetProcAddress(module, "ConvertJPEGFileToDIB"));
        toDib = reinterpret_cast<ConvertJPEGToDIBProc>(GetProcAddress(module, "ConvertJPEGToDIB"));
        toFile = reinterpret_cast<ConvertDIBToJPEGFileProc>(GetProcAddress(module, "ConvertDIBToJPEGFile"));
        toJpeg = reinterpret_cast<ConvertDIBToJPEGProc>(GetProcAddress(module, "ConvertDIBToJPEG"));
        freeJpeg = reinterpret_cast<FreeJPEGBufferProc>(GetProcAddress(module, "FreeJPEGBuffer"));
        freeDib = reinterpret_cast<FreeDIBBufferProc>(GetProcAddress(module, "FreeDIBBuffer"));
        ASSERT_TRUE(fileToDib && toDib && toFile && toJpeg && freeJpeg && freeDib);
    }
    void TearDown() override
    {
        if (module)
            FreeLibrary(module);
    }

    std::vector<uint8_t> JpegOf(const std::vector<uint8_t>& dib)
    {
        void* jpeg = nullptr;
        LONG length = 0;
        EXPECT_TRUE(toJpeg(dib.data(), &jpeg, &length, 24, 85));
        std::vector<uint8_t> bytes(static_cast<uint8_t*>(jpeg), static_cast<uint8_t*>(jpeg) + length);
        freeJpeg(&jpeg);
        EXPECT_EQ(jpeg, nullptr);
        return bytes;
    }

    // Width and height of a DIB the library made, which it frees.
    std::pair<int32_t, int32_t> TakeDib(void** dib)
    {
        dib::Layout layout;
        EXPECT_TRUE(dib::ReadLayout(static_cast<uint8_t*>(*dib), dib::kLengthUnknown, &layout));
        freeDib(dib);
        EXPECT_EQ(*dib, nullptr);
        return {layout.width, layout.height};
    }

    HMODULE module = nullptr;
    ConvertJPEGFileToDIBProc fileToDib = nullptr;
    ConvertJPEGToDIBProc toDib = nullptr;
    ConvertDIBToJPEGFileProc toFile = nullptr;
    ConvertDIBToJPEGProc toJpeg = nullptr;
    FreeJPEGBufferProc freeJpeg = nullptr;
    FreeDIBBufferProc freeDib = nullptr;
};

TEST_F(JpegLibrary, MemoryRoundTripAndItsSizeArguments)
{
    auto jpeg = JpegOf(Gradient(30, 20));
    ASSERT_GT(jpeg.size(), 100u);
    LONG size = LONG(jpeg.size());
    // The JPEG sits at the start of a larger block.
    std::vector<uint8_t> block(jpeg);
    block.resize(jpeg.size() + 64, 0xEE);
    LONG blockSize = LONG(block.size());
    struct Case {
        const char* name;
        LONG blockSize, dataLength;
        bool ok;
    } cases[] = {
        {"whole block", size, 0, true},
        {"length given", size, size, true},
        {"length inside a larger block", blockSize, size, true},
        {"length beyond the block", size, size + 1, false},
        {"negative length", size, -1, false},
        {"empty block", 0, 0, false},
        {"cut short", size, size / 2, false},
    };
    for (auto& c : cases) {
        void* dib = reinterpret_cast<void*>(1);
        BOOL ok = toDib(block.data(), c.blockSize, c.dataLength, &dib);
        EXPECT_EQ(!!ok, c.ok) << c.name;
        if (ok)
            EXPECT_EQ(TakeDib(&dib), std::make_pair(30, 20)) << c.name;
        else
            EXPECT_EQ(dib, nullptr) << c.name;
    }
}

TEST_F(JpegLibrary, FileRoundTripReplacesTheFileOnlyWhenDone)
{
    swtest::TempFolder folder;
    std::string path = folder.winFile("picture.jpg");
    WriteUnixFile(folder.file("picture.jpg"), {'o', 'l', 'd'});

    auto dib = Gradient(17, 9);
    ASSERT_TRUE(toFile(dib.data(), path.c_str(), 24, 85));
    auto written = ReadUnixFile(folder.file("picture.jpg"));
    ASSERT_GT(written.size(), 2u);
    EXPECT_EQ(written[0], 0xFF);
    EXPECT_EQ(written[1], 0xD8);

    void* back = nullptr;
    ASSERT_TRUE(fileToDib(path.c_str(), &back));
    EXPECT_EQ(TakeDib(&back), std::make_pair(17, 9));

    // A DIB that cannot be converted leaves the file and its folder as they were.
    auto broken = dib;
    broken[14] = 7;  // 7 bits per pixel
    EXPECT_FALSE(toFile(broken.data(), path.c_str(), 24, 85));
    EXPECT_EQ(ReadUnixFile(folder.file("picture.jpg")), written);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(folder.winFile("*").c_str(), &found);
    int files = 0;
    if (search != INVALID_HANDLE_VALUE) {
        do
            files += !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
        while (FindNextFileA(search, &found));
        FindClose(search);
    }
    EXPECT_EQ(files, 1) << "no scratch file is left behind";
}

TEST_F(JpegLibrary, BadFilesAndArgumentsFailCleanly)
{
    swtest::TempFolder folder;
    auto jpeg = JpegOf(Gradient(16, 16));
    WriteUnixFile(folder.file("cut.jpg"), std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2));
    WriteUnixFile(folder.file("empty.jpg"), {});
    WriteUnixFile(folder.file("text.jpg"), {'h', 'e', 'l', 'l', 'o'});
    for (const char* name : {"cut.jpg", "empty.jpg", "text.jpg", "missing.jpg"}) {
        void* dib = reinterpret_cast<void*>(1);
        EXPECT_FALSE(fileToDib(folder.winFile(name).c_str(), &dib)) << name;
        EXPECT_EQ(dib, nullptr) << name;
    }
    void* dib = nullptr;
    EXPECT_FALSE(fileToDib(nullptr, &dib));
    EXPECT_FALSE(fileToDib(folder.winFile("cut.jpg").c_str(), nullptr));
    EXPECT_FALSE(toDib(jpeg.data(), LONG(jpeg.size()), 0, nullptr));
    void* out = nullptr;
    LONG length = 5;
    EXPECT_FALSE(toJpeg(nullptr, &out, &length, 24, 85));
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(toJpeg(Gradient(2, 2).data(), &out, &length, 16, 85));  // unknown depth
    EXPECT_FALSE(toFile(Gradient(2, 2).data(), nullptr, 24, 85));
    // A folder that does not exist: no file, no crash.
    EXPECT_FALSE(toFile(Gradient(2, 2).data(), folder.winFile("none\\x.jpg").c_str(), 24, 85));
    freeDib(nullptr);
    freeJpeg(nullptr);
}

}  // namespace
