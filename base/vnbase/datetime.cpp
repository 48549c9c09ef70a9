// Date and time: seconds since 1970 UTC, local seconds since 1904 and the
// date-time record.  Local seconds use one zone offset all year, so that
// stamps never run backwards and the repeated autumn hour keeps two
// distinct values; records follow the zone rule valid at their instant.

#include <windows.h>

#include <cstring>

#include "datetime_interface.h"
#include "service_tables.h"

namespace vnbase {

namespace {

constexpr int64_t kFileTime1970 = 116444736000000000LL;
constexpr int64_t kPerSecond = 10000000;

int64_t ToInt(const FILETIME& ft)
{
    return (static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME ToFileTime(int64_t v)
{
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(v);
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(v) >> 32);
    return ft;
}

// Seconds since 1970 of a file time; false when it does not fit 31 bits.
bool UnixSeconds(int64_t fileTime, uint32_t* seconds)
{
    int64_t s = (fileTime - kFileTime1970) / kPerSecond;
    if (fileTime < kFileTime1970 || s > 0x7FFFFFFF)
        return false;
    *seconds = static_cast<uint32_t>(s);
    return true;
}

int64_t FileTimeOfUnix(uint32_t seconds)
{
    return kFileTime1970 + int64_t(seconds) * kPerSecond;
}

bool UtcToLocal(const SYSTEMTIME& utc, SYSTEMTIME* local)
{
    return SystemTimeToTzSpecificLocalTime(nullptr, &utc, local) != 0;
}

bool LocalToUtc(const SYSTEMTIME& local, SYSTEMTIME* utc)
{
    return TzSpecificLocalTimeToSystemTime(nullptr, &local, utc) != 0;
}

// The zone's offset in seconds (UTC minus local), the same whatever part of
// the year: the daylight bias counts whenever the zone has daylight saving.
// A zone without it may still carry a daylight bias that it never applies,
// which must not shift its local time.
bool ZoneOffset(int64_t* offset)
{
    TIME_ZONE_INFORMATION zone;
    if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID)
        return false;
    int64_t minutes = int64_t(zone.Bias) + zone.StandardBias;
    if (zone.DaylightDate.wMonth != 0)
        minutes += zone.DaylightBias;
    *offset = minutes * 60;
    return true;
}

int16_t UtcToLocalMac(uint32_t utc, uint32_t* mac)
{
    int64_t offset;
    if (!ZoneOffset(&offset))
        return dt::kConversionErr;
    int64_t s = int64_t(utc) + dt::kMacEpochOffset - offset;
    if (s < 0 || s > 0xFFFFFFFFLL)
        return dt::kConversionErr;
    *mac = static_cast<uint32_t>(s);
    return dt::kNoErr;
}

int16_t LocalMacToUtc(uint32_t mac, uint32_t* utc)
{
    int64_t offset;
    if (!ZoneOffset(&offset))
        return dt::kConversionErr;
    int64_t s = int64_t(mac) - dt::kMacEpochOffset + offset;
    if (s < 0 || s > 0x7FFFFFFF)
        return dt::kConversionErr;
    *utc = static_cast<uint32_t>(s);
    return dt::kNoErr;
}

uint32_t VN_STDCALL NowUTC()
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    uint32_t s = 0;
    return UnixSeconds(ToInt(ft), &s) ? s : 0;
}

uint32_t VN_STDCALL NowLocalMac()
{
    uint32_t mac = 0;
    UtcToLocalMac(NowUTC(), &mac);
    return mac;
}

int16_t VN_STDCALL LocalMacToUTCSlot(uint32_t mac, uint32_t* utc)
{
    if (!utc)
        return dt::kParamErr;
    return LocalMacToUtc(mac, utc);
}

int16_t VN_STDCALL UTCToLocalMacSlot(uint32_t utc, uint32_t* mac)
{
    if (!mac)
        return dt::kParamErr;
    return UtcToLocalMac(utc, mac);
}

int16_t VN_STDCALL Store(uint32_t value, uint32_t* address)
{
    if (!address)
        return dt::kParamErr;
    *address = value;
    return dt::kNoErr;
}

static_assert(sizeof(SYSTEMTIME) == sizeof(DateTimeRecord));

int16_t VN_STDCALL RecordToSeconds(const DateTimeRecord* record, uint32_t* utc, int32_t flags)
{
    if (!utc)
        return dt::kParamErr;
    if (flags & dt::kFlagNow) {
        *utc = NowUTC();
        return dt::kNoErr;
    }
    if (!record)
        return dt::kParamErr;
    SYSTEMTIME given, u;
    std::memcpy(&given, record, sizeof given);
    if (!(flags & dt::kFlagUTC)) {
        if (!LocalToUtc(given, &u))
            return dt::kConversionErr;
    } else {
        u = given;
    }
    FILETIME ft;
    if (!SystemTimeToFileTime(&u, &ft))
        return dt::kConversionErr;
    return UnixSeconds(ToInt(ft), utc) ? dt::kNoErr : dt::kConversionErr;
}

int16_t VN_STDCALL SecondsToRecord(uint32_t utc, DateTimeRecord* record, int32_t flags)
{
    if (!record)
        return dt::kParamErr;
    if (flags & dt::kFlagNow)
        utc = NowUTC();
    SYSTEMTIME u, out;
    FILETIME ft = ToFileTime(FileTimeOfUnix(utc));
    if (!FileTimeToSystemTime(&ft, &u))
        return dt::kConversionErr;
    if (flags & dt::kFlagUTC)
        out = u;
    else if (!UtcToLocal(u, &out))
        return dt::kConversionErr;
    std::memcpy(record, &out, sizeof out);
    return dt::kNoErr;
}

int32_t VN_STDCALL Format(uint32_t utc, char* text, int32_t flags)
{
    static const char kFailed[] = "**** ???? ****";
    if (!text)
        return 0;
    DateTimeRecord record;
    if (SecondsToRecord(utc, &record, flags & (dt::kFlagNow | dt::kFlagUTC)) != dt::kNoErr) {
        lstrcpyA(text, kFailed);
        return 0;
    }
    SYSTEMTIME st;
    std::memcpy(&st, &record, sizeof st);
    DWORD dateFlags = (flags & dt::kFlagShortDate) ? DATE_SHORTDATE : (flags & dt::kFlagLongDate) ? DATE_LONGDATE : 0;
    DWORD timeFlags = (flags & dt::kFlagNoSeconds) ? TIME_NOSECONDS
                      : (flags & dt::kFlagNoTimeMarker) ? TIME_NOTIMEMARKER
                                                        : 0;
    int32_t length = 0;
    text[0] = 0;
    if (!(flags & dt::kFlagNoDate)) {
        int n = GetDateFormatA(LOCALE_USER_DEFAULT, dateFlags, &st, nullptr, text, dt::kFormatBufferSize);
        if (n <= 0) {
            lstrcpyA(text, kFailed);
            return 0;
        }
        length = n - 1;
    }
    if (!(flags & (dt::kFlagNoDate | dt::kFlagNoTime)))
        text[length++] = ' ';
    if (!(flags & dt::kFlagNoTime)) {
        int n = GetTimeFormatA(LOCALE_USER_DEFAULT, timeFlags, &st, nullptr, text + length,
                               dt::kFormatBufferSize - length);
        if (n <= 0) {
            lstrcpyA(text, kFailed);
            return 0;
        }
        length += n - 1;
    }
    text[length] = 0;
    return length;
}

const DTInterface table = {
    NowUTC, NowLocalMac, NowUTC, LocalMacToUTCSlot, UTCToLocalMacSlot, Store, Store, RecordToSeconds,
    SecondsToRecord, Format,
};

}  // namespace

const void* DateTimeTable() { return &table; }

}  // namespace vnbase
