// Element geometry services that are not built yet; each answers as the
// geometry does when it has nothing to offer.
#include <cmath>

#include "elemlevels.h"

// Story levels are not known yet: no level (NaN), so no span test holds.
double GetWallBottomLevel(const Wall2Rec*)
{
    return std::nan("");
}

double GetBeamLevel(const BeamRec*)
{
    return std::nan("");
}

double GetCeilLevel(const CeilRec*)
{
    return std::nan("");
}
