// Open files, the read/write buffer and text lines.
#include "filefixture.h"

#include <windows.h>

#include "include/resources.h"

#include <vector>

using filetest::FileLayer;
using filetest::Get;
using filetest::Put;

namespace {

std::vector<std::pair<int32_t, int32_t>> skipped;
void FILEAPI OnLine(int32_t line, int32_t position) { skipped.emplace_back(line, position); }

class OpenFile : public FileLayer {
protected:
    int16_t OpenWith(const char* name, const std::string& text, int32_t buffer, const char* sample = nullptr)
    {
        Put(tmp.file(name), text);
        const int16_t id = File(name, true);
        EXPECT_EQ(FI2Open(id, fsRdWrPerm), 0);
        EXPECT_EQ(FI2SetBufferSize(id, buffer), 0);
        if (sample)
            FI2SetTextType(id, sample);
        return id;
    }
};

TEST_F(OpenFile, EndOfFileIsStickyUntilCleared)
{
    const int16_t id = OpenWith("a", "abc", 16);
    char out[8] = {};
    EXPECT_EQ(FI2Read(id, 5, out), kFileEOFErr);
    EXPECT_EQ(FI2GetLastByteNum(id), 3);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(FI2Read(id, 1, out), kFileEOFErr);
    EXPECT_EQ(FI2SetPosition(id, 0), kFileEOFErr);
    EXPECT_EQ(FI2LastError(id, true), kFileEOFErr);
    ASSERT_EQ(FI2SetPosition(id, 1), 0);
    ASSERT_EQ(FI2Read(id, 2, out), 0);
    EXPECT_EQ(std::string(out, 2), "bc");
    FI2Close(id);
}

TEST_F(OpenFile, UnbufferedReads)
{
    const int16_t id = OpenWith("a", "abcdef", 0);
    char out[4] = {};
    ASSERT_EQ(FI2Read(id, 3, out), 0);
    EXPECT_STREQ(out, "abc");
    int32_t position = 0;
    FI2GetPosition(id, &position);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(FI2ReadLine(id, 10, out), kFileEOFErr);
    FI2Close(id);
}

TEST_F(OpenFile, LinesWithCarriageReturnAndLineFeed)
{
    const int16_t id = OpenWith("t", "one\r\ntwo\r\n\r\nthree", 4, "x\r\ny");
    char eol[4];
    ASSERT_TRUE(FI2GetEOLStr(id, eol));
    EXPECT_STREQ(eol, "\r\n");
    char line[32];
    for (const char* expected : {"one", "two", "", "three"}) {
        ASSERT_EQ(FI2ReadLine(id, sizeof line, line), 0) << expected;
        EXPECT_STREQ(line, expected);
    }
    EXPECT_EQ(FI2ReadLine(id, sizeof line, line), kFileEOFErr);
    FI2Close(id);
}

TEST_F(OpenFile, LineLengthLimit)
{
    const std::string fits(253, 'a'), tooLong(254, 'b');
    const int16_t id = OpenWith("t", fits + "\r\n" + tooLong + "\r\nend\r\n", 64, "\r\n");
    char line[256];
    ASSERT_EQ(FI2ReadLine(id, sizeof line, line), 0);
    EXPECT_EQ(std::string(line), fits);
    EXPECT_EQ(FI2GetLastByteNum(id), 255);
    EXPECT_EQ(FI2ReadLine(id, sizeof line, line), kErrLineTooLong);
    EXPECT_EQ(std::string(line), tooLong + "\r");  // room for all but the line feed
    EXPECT_EQ(FI2ReadLine(id, sizeof line, line), kErrLineTooLong);  // sticky
    FI2LastError(id, true);
    ASSERT_EQ(FI2ReadLine(id, sizeof line, line), 0);  // the rest of the long line
    EXPECT_STREQ(line, "");
    FI2Close(id);
}

TEST_F(OpenFile, LinesNeedATextType)
{
    const int16_t id = OpenWith("t", "a\nb", 8);
    char line[8];
    EXPECT_EQ(FI2ReadLine(id, sizeof line, line), kFileIOErr);
    FI2LastError(id, true);
    EXPECT_TRUE(FI2SetTextType(id, "x\ny"));
    ASSERT_EQ(FI2ReadLine(id, sizeof line, line), 0);
    EXPECT_STREQ(line, "a");
    ASSERT_EQ(FI2ReadLine(id, sizeof line, line), 0);
    EXPECT_STREQ(line, "b");
    FI2Close(id);
}

TEST_F(OpenFile, BufferedWriting)
{
    const int16_t id = File("out", false);
    ASSERT_EQ(FI2CreateFile(id, FourCC("ttxt"), FourCC("TEXT")), 0);
    ASSERT_EQ(FI2Open(id, fsRdWrPerm), 0);
    ASSERT_EQ(FI2SetBufferSize(id, 4096), 0);
    ASSERT_EQ(FI2Write(id, 10, "0123456789"), 0);
    int32_t position = 0;
    ASSERT_EQ(FI2GetPosition(id, &position), 0);
    EXPECT_EQ(position, 10);
    EXPECT_EQ(Get(tmp.file("out")).size(), 0u);  // still in the buffer
    ASSERT_EQ(FI2FlushFile(id), 0);
    EXPECT_EQ(Get(tmp.file("out")).size(), 10u);
    const std::string block(4096, 'x');
    ASSERT_EQ(FI2Write(id, 4096, block.data()), 0);  // a full buffer's worth goes straight out
    EXPECT_EQ(Get(tmp.file("out")).size(), 4106u);
    ASSERT_EQ(FI2Write(id, 3, "end"), 0);
    int32_t length = 0;
    ASSERT_EQ(FI2GetEOF(id, &length), 0);  // flushes first
    EXPECT_EQ(length, 4109);
    ASSERT_EQ(FI2SetPosition(id, 8), 0);
    char two[3] = {};
    ASSERT_EQ(FI2Read(id, 2, two), 0);
    EXPECT_STREQ(two, "89");
    ASSERT_EQ(FI2Write(id, 2, "AB"), 0);
    ASSERT_EQ(FI2Close(id), 0);
    EXPECT_EQ(Get(tmp.file("out")).substr(0, 12), "0123456789AB");
}

TEST_F(OpenFile, SkippingLines)
{
    const int16_t id = OpenWith("t", "a\nbb\nccc\n", 4, "\n");
    skipped.clear();
    ASSERT_EQ(FI2SkipLine(id, 5, OnLine), 0);
    EXPECT_EQ(skipped, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {2, 5}, {3, 9}, {4, -9}}));
    EXPECT_EQ(FI2SkipLine(id, 0, nullptr), -1);
    FI2Close(id);

    const int16_t again = OpenWith("u", "a\nbb\nccc\n", 4, "\n");
    ASSERT_EQ(FI2SkipLine(again, 2, nullptr), 0);
    char line[8];
    ASSERT_EQ(FI2ReadLine(again, sizeof line, line), 0);
    EXPECT_STREQ(line, "ccc");
    FI2Close(again);
}

TEST_F(OpenFile, ResourceForks)
{
    Put(tmp.file("lib.gsm"), "data");
    const int16_t id = File("lib.gsm", true);
    ASSERT_EQ(BWEnv_FileOp86(id), 0);
    ASSERT_EQ(BWEnv_FileOp87(id, fsRdWrPerm), 0);
    int16_t reference = 0;
    FI2GetResFidscr(id, &reference);
    EXPECT_GT(reference, 0);
    EXPECT_EQ(BWEnv_FileOp87(id, fsRdWrPerm), 0);  // already open
    ASSERT_EQ(BWEnv_FileOp88(id), 0);
    Handle h = MemNewHandle(3);
    std::memcpy(*h, "abc", 3);
    const unsigned char empty[1] = {0};
    AddResource(h, FourCC("TEXT"), 128, empty);
    ASSERT_EQ(BWEnv_FileOp89(id), 0);
    ASSERT_EQ(FI2CloseResFork(id), 0);
    FI2GetResFidscr(id, &reference);
    EXPECT_EQ(reference, 0);
    ASSERT_EQ(BWEnv_FileOp87(id, fsRdPerm), 0);
    Handle back = GetResource(FourCC("TEXT"), 128);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(*back, 3), "abc");
    EXPECT_EQ(FI2CloseResFork(id), 0);
    EXPECT_EQ(filetest::Get(tmp.file("lib.gsm")), "data");
}

TEST_F(OpenFile, CloseClearsTheError)
{
    const int16_t id = File("never-opened", false);
    Put(tmp.file("never-opened"), "x");
    FileEntryInfo info;
    EXPECT_EQ(FI2GetFInfo(id, &info), kFileNotFound);  // still marked missing
    EXPECT_EQ(FI2Close(id), kFileNotFound);
    const int16_t other = File("never-opened", true);
    char byte;
    EXPECT_NE(FI2Read(other, 1, &byte), 0);  // not open
    EXPECT_NE(FI2LastError(other, false), 0);
    EXPECT_EQ(FI2Close(other), 0);
    EXPECT_EQ(FI2LastError(other, false), 0);
}

}  // namespace
