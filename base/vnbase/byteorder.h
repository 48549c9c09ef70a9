#pragma once

// Reversal of the byte order of values in place (files of the other byte order).

#include <cstddef>
#include <cstdint>

namespace vnbase {

void SwapBytes16(void* value);
void SwapBytes32(void* value);
void SwapBytes64(void* value);
void SwapArray16(void* values, int32_t count);
void SwapArray32(void* values, int32_t count);
void SwapArray64(void* values, int32_t count);

}  // namespace vnbase
