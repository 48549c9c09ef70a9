#include "include/quickdraw.h"

// Not built yet: without ports every point stays in global coordinates.
void TBXAPI GlobalToLocal(Point*)
{
}
