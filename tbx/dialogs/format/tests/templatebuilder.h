#pragma once

// Writes plain Win32 dialog templates byte by byte for the tests.

#include <cstdint>
#include <string>
#include <vector>

struct TemplateBuilder {
    std::vector<uint8_t> bytes;

    void U16(uint16_t v)
    {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    void Text(const std::string& s)
    {
        for (char c : s)
            U16(uint16_t(uint8_t(c)));
        U16(0);
    }
    void Ordinal(uint16_t n)
    {
        U16(0xFFFF);
        U16(n);
    }
    void Align()
    {
        while (bytes.size() % 4)
            bytes.push_back(0);
    }
    void Header(uint32_t style, uint16_t count, int16_t x, int16_t y, int16_t cx, int16_t cy, const std::string& cls,
                const std::string& title)
    {
        U32(style);
        U32(0);
        U16(count);
        U16(uint16_t(x));
        U16(uint16_t(y));
        U16(uint16_t(cx));
        U16(uint16_t(cy));
        U16(0);  // no menu
        Text(cls);
        Text(title);
    }
    void Item(uint32_t style, int16_t x, int16_t y, int16_t cx, int16_t cy, uint16_t id, const std::string& cls,
              const std::string& title)
    {
        Align();
        U32(style);
        U32(0);
        U16(uint16_t(x));
        U16(uint16_t(y));
        U16(uint16_t(cx));
        U16(uint16_t(cy));
        U16(id);
        Text(cls);
        Text(title);
        U16(0);
    }
};
