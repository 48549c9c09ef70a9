// Stepping along an arc by equal chords.
#pragma once

#include "client.h"
#include "genarc.h"

// From the point c at sweep fraction *t, the next point of the arc at chord
// length len in the given direction; true and *t, *c advanced when found.
bool ArcNextChordPoint(const ArcElemGeom* arc, double* t, Coord* c, double len, bool forward);
// Appends to the handle out the points at equal chords from start (at the
// beginning when forward, else at the end); the number appended.
int32_t ArcEqualChordPoints(const ArcElemGeom* arc, bool forward, Coord start, double len, Handle out);
