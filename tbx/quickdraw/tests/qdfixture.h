#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "include/quickdraw.h"

namespace qdtest {

// TBX's exported QuickDraw globals: data is not reachable through an
// import library, so tests take its address from the export table.
QDGlobals& Globals();

// Starts QuickDraw once for the test program.
void StartQuickDraw();

// A colour port of kind 0 drawing into a 32-bit top-down DIB section,
// current while it lives; white and cleared to white.
class MemoryPort {
public:
    MemoryPort(int width, int height);
    ~MemoryPort();
    MemoryPort(const MemoryPort&) = delete;
    MemoryPort& operator=(const MemoryPort&) = delete;

    GrafPtr port() { return &port_; }
    // 0xRRGGBB of a pixel after GDI has finished.
    uint32_t at(int x, int y);
    int count(uint32_t rgb);
    // Rows of '#' (not white) and '.' (white) over a rectangle.
    std::string map(int left, int top, int right, int bottom);
    // FNV-1a over the pixel buffer.
    uint64_t hash();
    void clear(uint32_t rgb = 0xFFFFFF);

private:
    GrafPort port_ = {};
    HBITMAP dib_ = nullptr;
    uint32_t* bits_ = nullptr;
    int width_, height_;
};

}  // namespace qdtest

#define qd (qdtest::Globals())
