#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "clock_interface.h"
#include "service_tables.h"
#include "services_fixture.h"

namespace {

const CKInterface* Clock()
{
    servicetest::StartServices();
    return static_cast<const CKInterface*>(vnbase::ClockTable());
}

const TPInterface* Watches()
{
    servicetest::StartServices();
    return static_cast<const TPInterface*>(vnbase::StopwatchTable());
}

TEST(Clock, FineTimeCountsFromTheSystemStartAndSleepAdvancesIt)
{
    const CKInterface* ck = Clock();
    EXPECT_EQ(ck->CKTicksPerSecond(), 1000);
    EXPECT_EQ(ck->CKFineTimePerSecond(), 10000);
    EXPECT_GT(ck->CKDoubleClickTime(), 0u);
    // Fine time and ticks share the origin: within a second of each other.
    int64_t fine = ck->CKFineTime();
    int64_t ticks = ck->CKTicks();
    EXPECT_NEAR(double(fine), double(ticks) * 10, 10000.0);
    ck->CKSleep(0.05);
    int64_t after = ck->CKFineTime();
    EXPECT_GE(after - fine, 450);
    EXPECT_LT(after - fine, 50000);
    ck->CKSleep(-1.0);  // no wait at all
}

TEST(Stopwatch, NestedStartsCountTheOutermostRunOnce)
{
    const TPInterface* tp = Watches();
    const CKInterface* ck = Clock();
    Stopwatch w;
    tp->TPInit(&w, "walls", 0);
    EXPECT_EQ(w.kind, 1);
    EXPECT_FALSE(tp->TPIsRunning(&w));
    tp->TPStart(&w);
    ck->CKSleep(0.03);
    tp->TPStart(&w);
    ck->CKSleep(0.03);
    tp->TPStop(&w);
    EXPECT_TRUE(tp->TPIsRunning(&w));
    double total = tp->TPStop(&w);
    EXPECT_FALSE(tp->TPIsRunning(&w));
    EXPECT_GE(total, 0.055);
    EXPECT_LT(total, 2.0);
    EXPECT_DOUBLE_EQ(tp->TPElapsed(&w), total);
    // A later run adds to the accumulated time.
    tp->TPStart(&w);
    ck->CKSleep(0.02);
    EXPECT_GT(tp->TPElapsed(&w), total);
    EXPECT_GT(tp->TPStop(&w), total + 0.015);
}

TEST(Stopwatch, StopWithoutStartLeavesTheWatchUsable)
{
    const TPInterface* tp = Watches();
    Stopwatch w;
    tp->TPInit(&w, nullptr, 0);
    EXPECT_STREQ(tp->TPGetName(&w), "");
    tp->TPStop(&w);  // adds the time since the zero start
    EXPECT_EQ(w.depth, 0);
    tp->TPStart(&w);
    EXPECT_TRUE(tp->TPIsRunning(&w));
}

TEST(Stopwatch, InitStartsOnRequestAndCutsTheName)
{
    const TPInterface* tp = Watches();
    Stopwatch w;
    std::memset(&w, 0x5A, sizeof w);
    std::string longName(40, 'n');
    tp->TPInit(&w, longName.c_str(), 1);
    EXPECT_TRUE(tp->TPIsRunning(&w));
    EXPECT_EQ(std::string(tp->TPGetName(&w)), std::string(31, 'n'));
    EXPECT_EQ(w.accumulated, 0);
}

TEST(Stopwatch, NullRecords)
{
    const TPInterface* tp = Watches();
    EXPECT_EQ(tp->TPStop(nullptr), -1);
    EXPECT_EQ(tp->TPElapsed(nullptr), -1);
    EXPECT_FALSE(tp->TPIsRunning(nullptr));
    EXPECT_STREQ(tp->TPGetName(nullptr), "");
    tp->TPStart(nullptr);
    tp->TPInit(nullptr, "x", 1);
}

TEST(Stopwatch, TraceWritesNameAndSeconds)
{
    const TPInterface* tp = Watches();
    Stopwatch w;
    tp->TPInit(&w, "roof", 0);
    servicetest::ChannelCapture capture;
    tp->TPTrace(&w);
    ASSERT_EQ(capture.texts().size(), 1u);
    EXPECT_EQ(capture.texts()[0], "roof [sec]: 0\n");
}

}  // namespace
