// The memory form of the file-or-memory stream.
#include "ftio.h"
#include "resultcodes.h"

#include <gtest/gtest.h>

namespace {

class HandleStream : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0);
        h = MemNewHandle(0);
        ASSERT_NE(h, nullptr);
    }
    void TearDown() override
    {
        MemDisposeHandle(&h);
        ReleaseEnvironmentInterfaces();
    }
    Handle h = nullptr;
    FTIo io;
};

TEST_F(HandleStream, WritingGrowsInSteps)
{
    FTIoInitHandle(&io, false, h, 0, 0);
    const char byte = 'x';
    ASSERT_EQ(FTIoWrite(&io, 1, &byte), 0);
    EXPECT_EQ(MemHandleSize(h), 16384);
    static char block[16384];
    MemDisposeHandle(&h);
    h = MemNewHandle(0);
    FTIoInitHandle(&io, false, h, 0, 0);
    ASSERT_EQ(FTIoWrite(&io, sizeof block, block), 0);
    EXPECT_EQ(MemHandleSize(h), 32768);
    int32_t position = 0, end = 0;
    FTIoGetPos(&io, &position);
    FTIoGetEOF(&io, &end);
    EXPECT_EQ(position, 16384);
    EXPECT_EQ(end, 16384);
    EXPECT_EQ(FTIoRead(&io, 1, block), -1);
    EXPECT_EQ(FTIoSetPos(&io, 0), -1);
}

TEST_F(HandleStream, ReadingStopsAtTheEnd)
{
    ASSERT_NE(MemSetHandleSize(h, 8), nullptr);
    for (int i = 0; i < 8; ++i)
        (*h)[i] = char('a' + i);
    FTIoInitHandle(&io, true, h, 2, 4);  // "cdef"
    char out[8] = {};
    ASSERT_EQ(FTIoRead(&io, 3, out), 0);
    EXPECT_STREQ(out, "cde");
    EXPECT_EQ(FTIoRead(&io, 2, out), kFileEOFErr);
    int32_t position = 0;
    FTIoGetPos(&io, &position);
    EXPECT_EQ(position, 3);  // unchanged by the failed read
    EXPECT_EQ(FTIoJump(&io, 5), kFileEOFErr);
    FTIoGetPos(&io, &position);
    EXPECT_EQ(position, 4);
    EXPECT_EQ(FTIoSetPos(&io, 5), -1);
    EXPECT_EQ(FTIoSetPos(&io, 1), 0);
    EXPECT_EQ(FTIoWrite(&io, 1, out), -1);
    // An end beyond the handle is never read past.
    FTIoInitHandle(&io, true, h, 6, 100);
    EXPECT_EQ(FTIoRead(&io, 3, out), kFileEOFErr);
}

TEST_F(HandleStream, NoHandle)
{
    FTIoInitHandle(&io, true, nullptr, 0, 10);
    char out[4];
    int32_t value = 0;
    EXPECT_EQ(FTIoRead(&io, 1, out), -1);
    EXPECT_EQ(FTIoGetPos(&io, &value), -1);
    EXPECT_EQ(FTIoGetEOF(&io, &value), -1);
}

}  // namespace
