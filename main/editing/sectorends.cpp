#include "sectorends.h"

bool PointWithinSectorEnds(const Coord* p, const Sector* s, bool inclusive)
{
    double d = MulsVectors(p->x - s->c1.x, p->y - s->c1.y, p->x - s->c2.x, p->y - s->c2.y);
    return inclusive ? d < 1e-8 : d < -1e-8;
}
