// The QuickDraw side of the 3D engine's 2D output: the table of drawing
// callbacks that the program registers with the engine.
#pragma once

#include <cstdint>

#include "engine3d/rendering.h"

const DrawCallbacks& TheDrawCallbacks();
// Hands the table to the engine; non-zero when the engine cannot take it.
int16_t RegisterDrawCallbacks();
// The polygon of the last open-polygon callback (none after a kill).
PolyHandle KeptPolygon();
