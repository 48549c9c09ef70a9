#include "timetexts.h"

#include <cstring>

#include "client.h"
#include "clock_interface.h"
#include "datetime_interface.h"

namespace {

// Asks the date-time service for the current moment, whatever value is given.
constexpr int32_t kFormatNow = dt::kFlagNow;

const CKInterface* Clock() { return static_cast<const CKInterface*>(vnclient::interfaces[vnclient::kCK01]); }
const DTInterface* Dates() { return static_cast<const DTInterface*>(vnclient::interfaces[vnclient::kDT01]); }

// Formats into the service's own buffer size, then keeps what fits.
int32_t FormatInto(uint32_t value, int32_t flags, char* out, int32_t room)
{
    out[0] = 0;
    const DTInterface* d = Dates();
    if (!d || room <= 1)
        return 0;
    char text[dt::kFormatBufferSize] = {};
    d->DTFormat(value, text, flags);
    text[sizeof text - 1] = 0;
    size_t length = std::strlen(text);
    if (length > size_t(room - 1))
        length = size_t(room - 1);
    std::memcpy(out, text, length);
    out[length] = 0;
    return int32_t(length);
}

}  // namespace

uint32_t TickCountCallback() { return Clock() ? Clock()->CKTicks() : 0; }

uint32_t CurrentTimeCallback() { return Dates() ? Dates()->DTNowUTC() : 0; }

int32_t TimeTextCallback(char* buffer)
{
    return buffer ? FormatInto(0, kFormatNow, buffer, kTimeTextSize) : 0;
}

int32_t AppendTimeTextCallback(uint32_t time, char* buffer)
{
    if (!buffer)
        return 0;
    size_t used = strnlen(buffer, kTimeTextSize - 1);
    buffer[used] = 0;
    return int32_t(used) + FormatInto(time, 0, buffer + used, kTimeTextSize - int32_t(used));
}

bool FormatDurationText(int16_t hours, uint32_t date, int32_t seconds, char* text)
{
    if (!text)
        return false;
    text[0] = 0;
    const DTInterface* d = Dates();
    DateTimeRecord record;
    if (!d || hours < 0 || seconds < 0 || d->DTSecondsToRecord(date, &record, 0) != dt::kNoErr)
        return false;
    // Whole minutes and hours carry over, so long durations stay a valid time of day.
    int64_t total = int64_t(hours) * 3600 + seconds;
    record.hour = uint16_t((total / 3600) % 24);
    record.minute = uint16_t((total / 60) % 60);
    record.second = uint16_t(total % 60);
    record.milliseconds = 0;
    uint32_t value = 0;
    if (d->DTRecordToSeconds(&record, &value, 0) != dt::kNoErr)
        return false;
    return FormatInto(value, dt::kFlagNoDate, text, kTimeTextSize) > 0;
}
