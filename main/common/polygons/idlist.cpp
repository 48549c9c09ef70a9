#include "idlist.h"

bool InIdList(const int32_t* list, int32_t count, int32_t id)
{
    if (count < 1 || list == nullptr)
        return false;
    if (list[0] == kAllIds || id == kAllIds)
        return true;
    for (int32_t i = 0; i < count; i++)
        if (list[i] == id)
            return true;
    return false;
}
