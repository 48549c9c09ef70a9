// Shell services whose menus, command table and window records are not
// built yet; each answers as the shell does with nothing to offer.
#include "appservices.h"

// No menus: no command is enabled, and none can be enabled.
bool IsCommandEnabled(uint32_t)
{
    return false;
}

void EnableCommand(bool, uint32_t) {}

// No registered program windows: nothing is resized or keeps a picture.
void ResizeAppWindow(GrafPort*, int16_t, int16_t) {}

bool SetWindowPicture(GrafPort*, Picture**)
{
    return false;
}

// No window titles yet: the name stays as it is.
bool MakeDocTitle(char*, int16_t, const char*)
{
    return false;
}
