// Whole data blocks of a kind (records back to back, as files, resources
// and the clipboard carry them) checked and installed as its table.
#pragma once

#include <cstdint>

#include "attrtables.h"

// Walks the records of size bytes: each at least 48 bytes, inside the
// block, of its kind's fixed size where it has one; fewer than 32767.
int16_t CheckAttrBlock(int16_t kind, const void* data, int32_t size);
// Takes data (size bytes used) as the kind's table, or frees it and
// answers the error; index fields must lie in 1..32766 and differ.
int16_t InstallAttrBlock(int16_t kind, int32_t size, Handle data);
