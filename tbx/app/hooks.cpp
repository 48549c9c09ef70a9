#include "include/managers.h"

TbxManagerHooks& TbxHooks()
{
    static TbxManagerHooks hooks = {};
    return hooks;
}
