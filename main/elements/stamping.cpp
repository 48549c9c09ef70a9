#include "stamping.h"

#include "elemhost.h"

namespace {
bool stampingOn = true;
uint32_t stampTime = 0;
}  // namespace

void StampingOn() { stampingOn = true; }
void StampingOff() { stampingOn = false; }

bool SwapStamping(bool on)
{
    bool was = stampingOn;
    stampingOn = on;
    return was;
}

bool IsStampingOn() { return stampingOn; }
void RefreshStampTime() { stampTime = CurrentElemHost().now(); }
uint32_t StampTime() { return stampTime; }
