// Lists of 32-bit ids in which one value stands for all ids.
#pragma once

#include <cstdint>

inline constexpr int32_t kAllIds = -32500;

// True when count ≥ 1 and the list stands for all ids, the id is kAllIds,
// or the id is among the first count entries.
bool InIdList(const int32_t* list, int32_t count, int32_t id);
