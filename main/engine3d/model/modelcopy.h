// Moving a whole model between storage places: flushing its arrays to their
// swap files, copying it into another model of the table, putting it aside
// into a folder and taking it up again.
#pragma once

#include <cstdint>

int16_t FlushModelArrays();
int16_t CopyModelTo(int16_t target, bool flush);
int16_t PutModelAside(int16_t folder);
int16_t TakeModelUp(int16_t folder);
