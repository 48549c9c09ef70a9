#include "include/dialogs.h"

// Not built yet: there are no ParamText slots to fill.
void TBXAPI ParamText(ConstStr255Param, ConstStr255Param, ConstStr255Param, ConstStr255Param)
{
}
