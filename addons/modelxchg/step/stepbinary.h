// A BINARY value: a shared text of "0" and "1" characters, most significant
// bit first; bit 0 is the last character.
#pragma once
#include <cstdint>

#include "stepstring.h"

struct StepBinary : StepString {
    void SetBit(int32_t index, bool bit);
    void Resize(int32_t n);
};
