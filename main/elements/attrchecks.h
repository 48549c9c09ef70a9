// Attribute services that the element database calls.
#pragma once

#include <cstdint>

// Repairs the check values of the attribute records; the number repaired.
int32_t RepairAttrChecks(bool quiet);
