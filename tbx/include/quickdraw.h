#pragma once

// QuickDraw services that other managers call.

#include "include/tbx_types.h"

// Global (main-window) to the current port's local coordinates.
void TBXAPI GlobalToLocal(Point* point);
