#include "textbuf.h"

#include <cstdlib>
#include <cstring>

TextBuf::~TextBuf() { std::free(storage); }

int32_t TextBuf::NormalStep(int32_t s)
{
    if (s < 32 || s > 65536)
        return 256;
    return (s + 7) & ~7;
}

bool TextBuf::Reserve(int32_t n)
{
    if (n >= 1 && n < 32)
        n = 32;
    const int64_t rounded = (int64_t(n) + step - 1) / step * step;
    if (rounded > INT32_MAX)
        return false;
    if (capacity >= rounded && storage)
        return true;
    if (rounded == 0)
        return true;
    char* grown = static_cast<char*>(std::malloc(size_t(rounded)));
    if (!grown)
        return false;
    if (storage)
        std::memcpy(grown, storage, size_t(length) + 1);
    else
        grown[0] = 0;
    std::free(storage);
    storage = grown;
    capacity = int32_t(rounded);
    return true;
}

bool TextBuf::ClearAndReserve(int32_t n)
{
    Clear();
    return Reserve(n);
}

bool TextBuf::SetGrowth(int32_t reserve, int32_t s)
{
    step = NormalStep(s);
    return ClearAndReserve(reserve);
}

TextBuf& TextBuf::Append(const char* text)
{
    if (!text || !*text)
        return *this;
    const size_t added = std::strlen(text);
    if (int64_t(length) + int64_t(added) + 1 > INT32_MAX)
        return *this;
    if (!Reserve(length + int32_t(added) + 1))
        return *this;
    std::memcpy(storage + length, text, added + 1);
    length += int32_t(added);
    return *this;
}

void TextBuf::Clear()
{
    if (storage)
        storage[0] = 0;
    length = 0;
}

void TextBuf::ReleaseStorage()
{
    std::free(storage);
    storage = nullptr;
    length = 0;
    capacity = 0;
}
