#include "stepstring.h"

#include <cstdlib>
#include <cstring>

char* StepString::New(const char* text)
{
    if (!text)
        text = "";
    const size_t n = std::strlen(text);
    char* b = static_cast<char*>(std::malloc(n + 2));
    if (!b)
        return nullptr;
    b[0] = 0;
    std::memcpy(b + 1, text, n + 1);
    return b;
}

char* StepString::Share(char* b)
{
    if (!b)
        return nullptr;
    // A full count cannot record another owner: that owner gets a copy.
    if (uint8_t(b[0]) == 255)
        return New(b + 1);
    b[0] = char(uint8_t(b[0]) + 1);
    return b;
}

void StepString::Free(char* b)
{
    if (!b)
        return;
    if (uint8_t(b[0]) > 0)
        b[0] = char(uint8_t(b[0]) - 1);
    else
        std::free(b);
}

void StepString::Release()
{
    Free(buffer);
    buffer = nullptr;
}

void StepString::Assign(const StepString& other)
{
    if (&other == this)
        return;
    char* b = other.buffer;
    // Share before releasing: the two holders may hold the same buffer.
    char* shared = Share(b);
    Release();
    buffer = shared;
}

void StepString::AssignText(const char* text)
{
    if (buffer && text == buffer + 1)
        return;
    char* fresh = New(text);
    Release();
    buffer = fresh;
}

int32_t StepString::SwapSize() const
{
    return buffer ? int32_t(std::strlen(buffer + 1)) + 2 : 0;
}

char* StrDup(const char* text)
{
    if (!text)
        text = "";
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

char* StrDupUpper(const char* text)
{
    char* copy = StrDup(text);
    if (copy)
        for (char* p = copy; *p; ++p)
            if (*p >= 'a' && *p <= 'z')
                *p = char(*p - 'a' + 'A');
    return copy;
}

uint32_t StepNameHash(const char* text)
{
    uint32_t h = 0;
    if (text)
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
            h = (h % 134217689u) * 32u + *p;
    return h;
}

uint32_t StepHashMask(uint32_t a, uint32_t b)
{
    const uint32_t n = a < b ? a : b;
    if (n < 2)
        return 1;
    uint32_t p = 1;
    while (p <= n) {
        if (p > 0x7FFFFFFFu)
            return 4095;
        p <<= 1;
    }
    return p - 1;
}
