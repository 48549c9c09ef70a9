#pragma once

#include <cstddef>
#include <cstdint>

#include "interface_codes.h"

// Date and time ("DT01"): seconds since 1970 UTC, local seconds since 1904
// (the Mac form kept in files) and the date-time record.  Win32-free.

// In the platform's SYSTEMTIME order.
struct DateTimeRecord {
    uint16_t year;
    uint16_t month;
    uint16_t dayOfWeek;
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint16_t milliseconds;
};
static_assert(sizeof(DateTimeRecord) == 16);

namespace dt {
enum : int16_t { kNoErr = 0, kParamErr = -50, kConversionErr = -2015 };
enum : int32_t {
    kFlagUTC = 0x01,
    kFlagNow = 0x02,
    kFlagShortDate = 0x10,
    kFlagLongDate = 0x20,
    kFlagNoDate = 0x80,
    kFlagNoSeconds = 0x100,
    kFlagNoTimeMarker = 0x200,
    kFlagNoTime = 0x800,
};
constexpr int kFormatBufferSize = 512;
constexpr uint32_t kMacEpochOffset = 2082844800;  // seconds from 1904 to 1970
}  // namespace dt

struct DTInterface {
    uint32_t(VN_STDCALL* DTNowUTC)();
    uint32_t(VN_STDCALL* DTNowLocalMac)();
    uint32_t(VN_STDCALL* DTNowUTC2)();
    int16_t(VN_STDCALL* DTLocalMacToUTC)(uint32_t localMac, uint32_t* utc);
    int16_t(VN_STDCALL* DTUTCToLocalMac)(uint32_t utc, uint32_t* localMac);
    int16_t(VN_STDCALL* DTStore)(uint32_t value, uint32_t* address);
    int16_t(VN_STDCALL* DTStore2)(uint32_t value, uint32_t* address);
    int16_t(VN_STDCALL* DTRecordToSeconds)(const DateTimeRecord* record, uint32_t* utc, int32_t flags);
    int16_t(VN_STDCALL* DTSecondsToRecord)(uint32_t utc, DateTimeRecord* record, int32_t flags);
    int32_t(VN_STDCALL* DTFormat)(uint32_t utc, char* text, int32_t flags);
};
static_assert(offsetof(DTInterface, DTFormat) == 9 * sizeof(void*));
