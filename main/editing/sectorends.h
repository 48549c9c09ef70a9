// Whether a point on a segment's line lies between the segment's ends.
#pragma once

#include "coords.h"

// True when (p - c1).(p - c2) is below 1e-8 (inclusive) or below -1e-8
// (exclusive): the point lies between the ends, with or without them.
bool PointWithinSectorEnds(const Coord* p, const Sector* s, bool inclusive);
