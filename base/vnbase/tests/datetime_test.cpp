#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "datetime_interface.h"
#include "service_tables.h"
#include "services_fixture.h"

namespace {

const DTInterface* Table()
{
    servicetest::StartServices();
    return static_cast<const DTInterface*>(vnbase::DateTimeTable());
}

// Runs the test body in a zone with daylight saving.  The platform reads the
// zone of the process (TZ) whenever the current offset may have changed.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
    {
        const char* old = std::getenv("TZ");
        hadOld_ = old != nullptr;
        if (old)
            old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope()
    {
        if (hadOld_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool hadOld_ = false;
    std::string old_;
};

constexpr uint32_t kJanuary = 1610712000;  // 2021-01-15 12:00:00 UTC
constexpr uint32_t kJuly = 1626350400;     // 2021-07-15 12:00:00 UTC

// Local seconds take one offset all year, Bias + StandardBias + DaylightBias
// (two hours in Berlin), so the two instants of the repeated autumn hour
// stay apart and stamps never run backwards.  Records follow the rule of
// their instant.
TEST(DateTime, LocalMacSecondsUseOneOffsetAllYear)
{
    const DTInterface* dt = Table();
    ZoneScope berlin("Europe/Berlin");
    constexpr uint32_t kAutumnChange = 1635642000;  // 2021-10-31 01:00:00 UTC, 03:00 CEST becomes 02:00 CET
    struct Case {
        uint32_t utc;
        uint16_t localHour;
    } cases[] = {
        {kJanuary, 13},
        {kJuly, 14},
        {kAutumnChange - 3600, 2},  // 02:00 CEST
        {kAutumnChange - 1800, 2},  // 02:30 CEST
        {kAutumnChange, 2},         // 02:00 CET
        {kAutumnChange + 1800, 2},  // 02:30 CET, the repeated half hour
        {kAutumnChange + 3600, 3},
    };
    uint32_t previous = 0;
    for (const Case& c : cases) {
        uint32_t mac = 0, back = 0;
        ASSERT_EQ(dt->DTUTCToLocalMac(c.utc, &mac), 0);
        EXPECT_EQ(int64_t(mac), int64_t(c.utc) + dt::kMacEpochOffset + 7200) << c.utc;
        if (c.utc > kJuly) {
            EXPECT_GT(mac, previous) << c.utc;
        }
        previous = mac;
        ASSERT_EQ(dt->DTLocalMacToUTC(mac, &back), 0);
        EXPECT_EQ(back, c.utc);

        DateTimeRecord local = {};
        ASSERT_EQ(dt->DTSecondsToRecord(c.utc, &local, 0), 0);
        EXPECT_EQ(local.hour, c.localHour) << c.utc;
        uint32_t fromRecord = 0;
        if (c.utc <= kJuly) {  // the repeated hour's records are ambiguous
            ASSERT_EQ(dt->DTRecordToSeconds(&local, &fromRecord, 0), 0);
            EXPECT_EQ(fromRecord, c.utc);
        }
    }
}

// A zone without daylight saving keeps its plain offset.
TEST(DateTime, LocalMacSecondsInAZoneWithoutDaylightSaving)
{
    const DTInterface* dt = Table();
    ZoneScope tokyo("Asia/Tokyo");
    for (uint32_t utc : {kJanuary, kJuly}) {
        uint32_t mac = 0;
        ASSERT_EQ(dt->DTUTCToLocalMac(utc, &mac), 0);
        EXPECT_EQ(int64_t(mac), int64_t(utc) + dt::kMacEpochOffset + 9 * 3600) << utc;
    }
}

TEST(DateTime, RoundTripsInTheProcessZone)
{
    const DTInterface* dt = Table();
    for (uint32_t utc : {0u, 86399u, kJanuary, kJuly, 0x7FFF0000u}) {
        uint32_t mac = 0, back = 0;
        ASSERT_EQ(dt->DTUTCToLocalMac(utc, &mac), 0) << utc;
        ASSERT_EQ(dt->DTLocalMacToUTC(mac, &back), 0) << utc;
        EXPECT_EQ(back, utc);
    }
}

TEST(DateTime, UtcRecords)
{
    const DTInterface* dt = Table();
    DateTimeRecord r = {};
    ASSERT_EQ(dt->DTSecondsToRecord(kJuly + 61, &r, dt::kFlagUTC), 0);
    const DateTimeRecord expected = {2021, 7, 4, 15, 12, 1, 1, 0};  // a Thursday
    EXPECT_EQ(std::memcmp(&r, &expected, sizeof r), 0)
        << r.year << "-" << r.month << "-" << r.day << " " << r.dayOfWeek << " " << r.hour << ":" << r.minute;
    uint32_t seconds = 0;
    ASSERT_EQ(dt->DTRecordToSeconds(&expected, &seconds, dt::kFlagUTC), 0);
    EXPECT_EQ(seconds, kJuly + 61);

    // Before 1970 and past 31 bits are conversion errors.
    const DateTimeRecord early = {1969, 12, 0, 31, 0, 0, 0, 0};
    EXPECT_EQ(dt->DTRecordToSeconds(&early, &seconds, dt::kFlagUTC), dt::kConversionErr);
    const DateTimeRecord late = {2040, 1, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(dt->DTRecordToSeconds(&late, &seconds, dt::kFlagUTC), dt::kConversionErr);
    const DateTimeRecord bad = {2021, 13, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(dt->DTRecordToSeconds(&bad, &seconds, dt::kFlagUTC), dt::kConversionErr);
}

TEST(DateTime, NowAndNullAddresses)
{
    const DTInterface* dt = Table();
    uint32_t now = dt->DTNowUTC();
    EXPECT_NEAR(double(now), double(time(nullptr)), 5.0);
    EXPECT_EQ(dt->DTNowUTC2(), dt->DTNowUTC());
    uint32_t mac = dt->DTNowLocalMac();
    EXPECT_NEAR(double(mac), double(now) + dt::kMacEpochOffset, 15 * 3600.0);
    uint32_t v = 0;
    ASSERT_EQ(dt->DTRecordToSeconds(nullptr, &v, dt::kFlagNow), 0);
    EXPECT_NEAR(double(v), double(now), 5.0);

    EXPECT_EQ(dt->DTLocalMacToUTC(1, nullptr), dt::kParamErr);
    EXPECT_EQ(dt->DTUTCToLocalMac(1, nullptr), dt::kParamErr);
    EXPECT_EQ(dt->DTStore(1, nullptr), dt::kParamErr);
    EXPECT_EQ(dt->DTStore2(1, nullptr), dt::kParamErr);
    DateTimeRecord r;
    EXPECT_EQ(dt->DTRecordToSeconds(&r, nullptr, 0), dt::kParamErr);
    EXPECT_EQ(dt->DTSecondsToRecord(1, nullptr, 0), dt::kParamErr);
    EXPECT_EQ(dt->DTStore(77, &v), 0);
    EXPECT_EQ(v, 77u);
    EXPECT_EQ(dt->DTStore2(78, &v), 0);
    EXPECT_EQ(v, 78u);
}

TEST(DateTime, FormatJoinsDateAndTimeAsAsked)
{
    const DTInterface* dt = Table();
    char both[dt::kFormatBufferSize], date[dt::kFormatBufferSize], time[dt::kFormatBufferSize];
    const int32_t utc = dt::kFlagUTC | dt::kFlagShortDate;
    int32_t n = dt->DTFormat(kJuly, both, utc);
    int32_t nd = dt->DTFormat(kJuly, date, utc | dt::kFlagNoTime);
    int32_t nt = dt->DTFormat(kJuly, time, utc | dt::kFlagNoDate);
    ASSERT_GT(nd, 0);
    ASSERT_GT(nt, 0);
    EXPECT_EQ(std::string(both, n), std::string(date) + " " + time);
    EXPECT_NE(std::string(date).find("2021"), std::string::npos) << date;
    EXPECT_NE(std::string(time).find("12"), std::string::npos) << time;
    char noSeconds[dt::kFormatBufferSize];
    EXPECT_LT(dt->DTFormat(kJuly, noSeconds, utc | dt::kFlagNoDate | dt::kFlagNoSeconds), nt);

    char empty[dt::kFormatBufferSize] = "junk";
    EXPECT_EQ(dt->DTFormat(kJuly, empty, dt::kFlagNoDate | dt::kFlagNoTime), 0);
    EXPECT_STREQ(empty, "");
}

}  // namespace
