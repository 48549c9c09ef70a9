#include "include/quickdraw.h"
void TBXAPI GlobalToLocal(Point*) {}
