// Stepping along an arc by equal chords.
#include "arcchords.h"

#include "arcgeometry.h"
#include "curveintersect.h"

#include <cstring>

bool ArcNextChordPoint(const ArcElemGeom* arc, double* t, Coord* c, double len, bool forward)
{
    ArcElemGeom circle{};
    circle.origC = *c;
    circle.radius = len;
    circle.full = 1;
    Coord pts[4];
    const int16_t n = XEllipseCircle(arc, &circle, pts);
    double bestAdvance = 1.1;
    int16_t best = -1;
    for (int16_t i = 0; i < n; ++i) {
        if (!CoordOnGenArc(arc, &pts[i]))
            continue;
        const double u = ArcFractionOfPoint(arc, &pts[i]);
        const double d = forward ? u - *t : *t - u;
        if (d > 0.0 && d < bestAdvance) {
            bestAdvance = d;
            best = i;
        }
    }
    if (best < 0)
        return false;
    *t += forward ? bestAdvance : -bestAdvance;
    *c = pts[best];
    return true;
}

int32_t ArcEqualChordPoints(const ArcElemGeom* arc, bool forward, Coord start, double len, Handle out)
{
    if (!(len > 0.0) || out == nullptr)
        return 0;  // no chord to step by
    double t = forward ? 0.0 : 1.0;
    Coord c = start;
    int32_t count = 0;
    while (ArcNextChordPoint(arc, &t, &c, len, forward)) {
        const int32_t size = MemHandleSize(out);
        if (size < 0)
            break;
        MemSetHandleSize(out, size + int32_t(sizeof(Coord)), 0);
        if (MemLastError() != 0)
            break;
        std::memcpy(*out + size, &c, sizeof c);
        ++count;
    }
    return count;
}
