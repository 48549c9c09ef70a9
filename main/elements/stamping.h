// Element modification stamping: a global switch and the stamp time that
// the stores write while it is on. The element geometry code switches it
// around its recomputations.
#pragma once

#include <cstdint>

void StampingOn();
void StampingOff();
// Sets the switch; answers its previous value.
bool SwapStamping(bool on);
bool IsStampingOn();
// Reads the current time into the stamp time.
void RefreshStampTime();
uint32_t StampTime();
