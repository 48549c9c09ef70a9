#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "debug_interface.h"
#include "service_tables.h"
#include "services_fixture.h"
#include "tempfolder.h"

namespace {

const DBInterface* Channel()
{
    servicetest::StartServices();
    return static_cast<const DBInterface*>(vnbase::DebugChannelTable());
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int questions = 0;
bool AnswerNo(const char*)
{
    ++questions;
    return false;
}

class DebugChannel : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = Channel();
        db->DBSetFlags(0, 0);
        vnbase::SetAssertPrompt(AnswerNo);
        questions = 0;
    }
    void TearDown() override
    {
        db->DBSetFlags(0, 0);
        vnbase::SetAssertPrompt(nullptr);
        vnbase::SetDebugLogPath(nullptr);
    }
    const DBInterface* db = nullptr;
};

TEST_F(DebugChannel, PrintfFormatsThroughTheTableAndCutsAt511)
{
    servicetest::ChannelCapture capture;
    db->DBPrintf("%s=%d %.1f\n", "x", 42, 1.5);
    std::string longText(600, 'q');
    db->DBPrintf("%s", longText.c_str());
    ASSERT_EQ(capture.texts().size(), 2u);
    EXPECT_EQ(capture.texts()[0], "x=42 1.5\n");
    EXPECT_EQ(capture.texts()[1], std::string(511, 'q'));
}

TEST_F(DebugChannel, AssertComposesInTheSharedBufferAndAsks)
{
    servicetest::ChannelCapture capture;
    EXPECT_TRUE(db->DBAssert("wall.cpp", 17, "n > 0"));
    EXPECT_STREQ(db->DBTextBuffer, "wall.cpp(17): Assertion failed (n > 0) !\n");
    EXPECT_TRUE(db->DBAssert("wall.cpp", 18, nullptr));
    EXPECT_STREQ(db->DBTextBuffer, "wall.cpp(18): Assertion failed !\n");
    EXPECT_EQ(questions, 2);
    ASSERT_EQ(capture.texts().size(), 2u);
    EXPECT_EQ(capture.texts()[1], "wall.cpp(18): Assertion failed !\n");

    // An over-long condition is cut to the buffer, never past it.
    std::string longText(1000, 'c');
    db->DBAssert("f.cpp", 1, longText.c_str());
    EXPECT_EQ(std::string(db->DBTextBuffer).size(), size_t(db::kTextBufferSize - 1));
}

TEST_F(DebugChannel, TraceOnlyWithItsFlag)
{
    servicetest::ChannelCapture capture;
    db->DBTrace("a.cpp", 3, "x");
    EXPECT_TRUE(capture.texts().empty());
    db->DBSetFlags(0, db::kFlagTrace);
    db->DBTrace("a.cpp", 3, "x");
    db->DBTrace("a.cpp", 4, nullptr);
    ASSERT_EQ(capture.texts().size(), 2u);
    EXPECT_EQ(capture.texts()[0], "a.cpp(3): traced (x)\n");
    EXPECT_EQ(capture.texts()[1], "a.cpp(4): traced\n");
}

TEST_F(DebugChannel, OnlyChannelZeroHasFlags)
{
    db->DBSetFlags(0, 0x1234);
    db->DBSetFlags(1, 0xFFFF);
    EXPECT_EQ(db->DBGetFlags(0), 0x1234u);
    EXPECT_EQ(db->DBGetFlags(1), 0u);
    EXPECT_EQ(vnbase::DebugGetFlags(), 0x1234u);
}

TEST_F(DebugChannel, LogFileCollectsTextsOnlyWhileLoggingIsOn)
{
    swtest::TempFolder folder;
    vnbase::SetDebugLogPath(folder.winFile("plan.LOG").c_str());
    db->DBPrintf("not logged\n");
    db->DBSetFlags(0, db::kFlagLogFile);
    db->DBPrintf("first %d\n", 1);
    db->DBPrintf("second\n");
    EXPECT_EQ(ReadFile(folder.file("plan.LOG")), "first 1\nsecond\n");
}

TEST_F(DebugChannel, UnwritableLogIsSkipped)
{
    swtest::TempFolder folder;
    servicetest::ChannelCapture capture;
    vnbase::SetDebugLogPath(folder.winFile("missing\\plan.LOG").c_str());
    db->DBSetFlags(0, db::kFlagLogFile);
    db->DBPrintf("still delivered\n");
    ASSERT_EQ(capture.texts().size(), 1u);
}

}  // namespace
