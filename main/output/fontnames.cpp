#include "fonts.h"

#include <cstring>

#include "include/text.h"

bool FontNameOfNum(int16_t fontNum, uint8_t* charset, char* name)
{
    char face[64] = {};
    UInt8 set = 0;
    GetWindowsFontAttribs(fontNum, face, &set);
    face[sizeof face - 1] = 0;
    if (name)
        std::strcpy(name, face);
    if (charset)
        *charset = set;
    return face[0] != 0;
}
