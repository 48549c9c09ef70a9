// Time callbacks of the report layer (ticks, current time, time texts) and
// the duration text, on the base library's clock and date-time services.
// Needs the base library bound.
#pragma once

#include <cstdint>

// Size of the text buffers that the time-text routines fill.
constexpr int32_t kTimeTextSize = 256;

uint32_t TickCountCallback();
uint32_t CurrentTimeCallback();
// The current date and time as text into a buffer of kTimeTextSize bytes;
// its length.
int32_t TimeTextCallback(char* buffer);
// Appends the text of `time` to the text in a buffer of kTimeTextSize bytes;
// the new length.
int32_t AppendTimeTextCallback(uint32_t time, char* buffer);
// The time of day `hours`:`seconds / 60`:`seconds % 60` on the day of
// `date` as text (kTimeTextSize bytes); false when it cannot be formatted.
bool FormatDurationText(int16_t hours, uint32_t date, int32_t seconds, char* text);
