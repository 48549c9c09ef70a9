#include "include/menus.h"

// Not built yet: no menu has a shortcut.
SInt32 TBXAPI ShortCutKey(EventRecord*, Boolean)
{
    return 0;
}
