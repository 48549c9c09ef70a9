#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace swtest {

// 32-bit pixels, top row first, as 0x00RRGGBB.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;

    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; }
};

// The pixels of a DIB section or any bitmap that can be selected into a DC.
Pixels ReadBitmap(HBITMAP bitmap);
// What the screen shows of a window's client area (needs the X11 driver).
Pixels CaptureWindow(HWND window);
// Writes SW_TEST_ARTIFACTS/NAME.png (or ./NAME.png) and returns its path;
// empty when it could not be written.
std::string SavePng(const Pixels& pixels, const std::string& name);
// Lets the window's messages (painting, mapping) run for a while.
void PumpMessages(int milliseconds);

}  // namespace swtest
