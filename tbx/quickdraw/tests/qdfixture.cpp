#include "qdfixture.h"

#include <gtest/gtest.h>

#include "client.h"

namespace qdtest {

QDGlobals& Globals()
{
    static QDGlobals* globals = reinterpret_cast<QDGlobals*>(GetProcAddress(GetModuleHandleA("TBX"), "qd"));
    return *globals;
}

void StartQuickDraw()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    ASSERT_EQ(BindEnvironmentInterfaces(), 0) << "VNBase beside the test";
    InitGraf(nullptr);
}

MemoryPort::MemoryPort(int width, int height) : width_(width), height_(height)
{
    StartQuickDraw();
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    dib_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    clear();
    port_.portKind = kPortOffscreen;
    OpenColorPort(&port_);
    port_.portRect = {0, 0, SInt16(height), SInt16(width)};
    port_.portBounds = port_.portRect;
    RectRgn(port_.visRgn, &port_.portRect);
    (*port_.portPixMap)->bmBitmap = dib_;
    (*port_.portPixMap)->pixelSize = 32;
    (*port_.portPixMap)->bounds = port_.portRect;
    BindPortDC(&port_);
    MSetPort(&port_);
}

MemoryPort::~MemoryPort()
{
    CloseColorPort(&port_);  // deletes the DIB section with the pixel map
}

uint32_t MemoryPort::at(int x, int y)
{
    GdiFlush();
    return bits_[size_t(y) * size_t(width_) + size_t(x)] & 0xFFFFFF;
}

int MemoryPort::count(uint32_t rgb)
{
    GdiFlush();
    int n = 0;
    for (int i = 0; i < width_ * height_; ++i)
        n += (bits_[i] & 0xFFFFFF) == rgb;
    return n;
}

std::string MemoryPort::map(int left, int top, int right, int bottom)
{
    std::string s;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x)
            s += at(x, y) == 0xFFFFFF ? '.' : '#';
        s += '\n';
    }
    return s;
}

uint64_t MemoryPort::hash()
{
    GdiFlush();
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < width_ * height_; ++i) {
        h ^= bits_[i] & 0xFFFFFF;
        h *= 1099511628211ull;
    }
    return h;
}

void MemoryPort::clear(uint32_t rgb)
{
    GdiFlush();
    for (int i = 0; i < width_ * height_; ++i)
        bits_[i] = rgb;
}

}  // namespace qdtest
