#pragma once

// Dialog Manager services that other managers call.

#include "include/tbx_types.h"

extern "C" {
// The four strings that the marks "^0" to "^3" of static texts stand for;
// all four must be given.
void TBXAPI ParamText(ConstStr255Param text0, ConstStr255Param text1, ConstStr255Param text2, ConstStr255Param text3);
}
