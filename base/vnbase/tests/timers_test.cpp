#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "clock_interface.h"
#include "service_tables.h"
#include "services_fixture.h"

namespace {

const std::string kRule = std::string(65, '=') + "\n";
const std::string kTitle = "=                           TIMER VALUES                        =\n";

class TimerTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        servicetest::StartServices();
        ti = static_cast<const TIInterface*>(vnbase::TimerTable());
        ti->TIInit();
    }
    void TearDown() override { ti->TIDispose(); }
    const TIInterface* ti = nullptr;
};

TEST_F(TimerTableTest, ReportWithEntryZeroUnusedIsOnlyTheFrame)
{
    ti->TIReset(3, "walls");
    servicetest::ChannelCapture capture;
    ti->TIReport();
    EXPECT_EQ(capture.joined(), kRule + kTitle + kRule + kRule);
}

TEST_F(TimerTableTest, ReportListsNamedEntriesWithCountsAndShares)
{
    ti->TIReset(0, "total");
    ti->TIReset(2, "walls");
    ti->TIStart(2);
    ti->TIStart(2);
    ti->TIStop(2);
    ti->TIStop(2);  // one completed run
    servicetest::ChannelCapture capture;
    ti->TIReport();
    const auto& lines = capture.texts();
    ASSERT_EQ(lines.size(), 6u);
    // Entry 0 never ran: it has 100 % and the others 0 %.
    EXPECT_EQ(lines[3], "  0    total                       0       0.000 s     100.000 %\n");
    EXPECT_EQ(lines[4].substr(0, 39), "  2    walls                       1   ");
    EXPECT_EQ(lines[4].substr(lines[4].size() - 11), "   0.000 %\n");
    EXPECT_EQ(lines[5], kRule);
}

TEST_F(TimerTableTest, SharesAreOfEntryZerosTime)
{
    ti->TIReset(0, "total");
    ti->TIReset(1, "part");
    ti->TIStart(0);
    ti->TIStart(1);
    usleep(40000);
    ti->TIStop(1);
    usleep(40000);
    double total = ti->TIStop(0);
    double part = ti->TIElapsed(1);
    EXPECT_GT(total, part);
    servicetest::ChannelCapture capture;
    ti->TIReport();
    ASSERT_EQ(capture.texts().size(), 6u);
    double percent = 0;
    ASSERT_EQ(sscanf(capture.texts()[4].c_str() + 39, "%*f s %lf %%", &percent), 1) << capture.texts()[4];
    EXPECT_NEAR(percent, part * 100 / total, 0.01);
}

TEST_F(TimerTableTest, IndexesOutsideTheTableChangeNothing)
{
    EXPECT_EQ(ti->TIStop(100), -1);
    EXPECT_EQ(ti->TIElapsed(-1), -1);
    ti->TIStart(100);
    ti->TIReset(100, "x");
    ti->TIDispose();
    EXPECT_EQ(ti->TIStop(1), -1);
    ti->TIStart(1);
    servicetest::ChannelCapture capture;
    ti->TIReport();
    EXPECT_EQ(capture.joined(), kRule + kTitle + kRule + kRule);
}

TEST_F(TimerTableTest, ResetClearsOneEntryOrTheWholeTable)
{
    ti->TIReset(0, "total");
    ti->TIReset(5, "slabs");
    ti->TIStart(5);
    ti->TIStop(5);
    ti->TIReset(5, nullptr);
    EXPECT_EQ(ti->TIElapsed(5), 0);
    ti->TIReset(0, nullptr);  // the whole table
    servicetest::ChannelCapture capture;
    ti->TIReport();
    EXPECT_EQ(capture.texts().size(), 4u);
}

}  // namespace
