#include "stepbinary.h"

#include <cstring>
#include <string>

void StepBinary::SetBit(int32_t index, bool bit)
{
    if (index < 0)
        return;
    std::string bits = Text();
    const int32_t n = int32_t(bits.size());
    if (index < n)
        bits[size_t(n - 1 - index)] = bit ? '1' : '0';
    else
        bits = std::string(1, bit ? '1' : '0') + std::string(size_t(index - n), '0') + bits;
    // A change is always a new buffer, so other owners keep their value.
    AssignText(bits.c_str());
}

void StepBinary::Resize(int32_t n)
{
    if (n < 0)
        return;
    std::string bits = Text();
    const int32_t length = int32_t(bits.size());
    if (length < n)
        bits = std::string(size_t(n - length), '0') + bits;
    else
        bits = bits.substr(size_t(length - n));
    AssignText(bits.c_str());
}
