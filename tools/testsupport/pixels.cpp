#include "pixels.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace swtest {

static Pixels CopyFromDC(HDC source, int x, int y, int width, int height)
{
    Pixels out;
    if (width <= 0 || height <= 0)
        return out;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(source);
    HBITMAP dib = CreateDIBSection(mem, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib || !bits) {
        DeleteDC(mem);
        return out;
    }
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, width, height, source, x, y, SRCCOPY);
    GdiFlush();
    out.width = width;
    out.height = height;
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    out.rgb.assign(p, p + size_t(width) * size_t(height));
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    return out;
}

Pixels ReadBitmap(HBITMAP bitmap)
{
    BITMAP bm = {};
    if (!GetObjectA(bitmap, sizeof bm, &bm))
        return {};
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    Pixels out = CopyFromDC(dc, 0, 0, bm.bmWidth, bm.bmHeight);
    SelectObject(dc, old);
    DeleteDC(dc);
    return out;
}

Pixels CaptureWindow(HWND window)
{
    RECT r = {};
    GetClientRect(window, &r);
    HDC dc = GetDC(window);
    Pixels out = CopyFromDC(dc, 0, 0, r.right - r.left, r.bottom - r.top);
    ReleaseDC(window, dc);
    return out;
}

std::string SavePng(const Pixels& pixels, const std::string& name)
{
    const char* dir = std::getenv("SW_TEST_ARTIFACTS");
    std::string path = std::string(dir && *dir ? dir : ".") + "/" + name + ".png";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return {};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return {};
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, pixels.width, pixels.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(pixels.width) * 3);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            uint32_t c = pixels.at(x, y);
            row[size_t(x) * 3 + 0] = png_byte(c >> 16);
            row[size_t(x) * 3 + 1] = png_byte(c >> 8);
            row[size_t(x) * 3 + 2] = png_byte(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0 ? path : std::string();
}

void PumpMessages(int milliseconds)
{
    DWORD end = GetTickCount() + DWORD(milliseconds);
    while (int(end - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}

}  // namespace swtest
