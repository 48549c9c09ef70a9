// Long operations of the 3D engine's process-window layer: busy cursor and
// progress window around work that does not return to the event loop.
#pragma once

#include <cstdint>

void TTBegLong(int16_t flag);
void TTEndLong(int16_t flag);
