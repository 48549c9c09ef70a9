// Bounding boxes of curved plan elements: elliptic arcs and splines.
#pragma once

#include <cstdint>

#include "coords.h"

// Extends box by the elliptic arc about centre with semi-axis a along
// axisAng and b across it, running counter-clockwise from the parameter
// angle begAng to endAng (equal angles: the whole ellipse).
void BoxAddArc(BoxType* box, const Coord* centre, double a, double b, double axisAng, double begAng,
               double endAng);

// Extends box by the Bezier segments of the spline in the memo (closed:
// with the segment from the last point back to the first). False when the
// memo holds no spline.
bool SplineBoundBox(int32_t memo, bool closed, BoxType* box);
