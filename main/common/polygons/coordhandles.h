// Coordinate arrays held in memory-manager handles.
#pragma once

#include "client.h"
#include "coords.h"

// Turns a handle of n F_Coord records into one of n Coord records in place;
// false for a null handle or one that cannot grow (its contents then stay).
bool FCoordHdlToCoordHdl(Handle h);
