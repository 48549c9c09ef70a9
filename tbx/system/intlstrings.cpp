#include <windows.h>

#include <cstring>

#include "include/registry.h"
#include "include/resources.h"
#include "include/system.h"

// Upper-casing and the international comparison calls that take a table
// handle (never used: the platform's comparison rules apply).

extern "C" char* TBXAPI upperstring(char* text)
{
    if (text)
        AnsiUpperChars(text, static_cast<SInt32>(std::strlen(text)));
    return text;
}

extern "C" void TBXAPI UppercaseText(char* text, SInt16 length, SInt16)
{
    if (text && length > 0)
        AnsiUpperChars(text, length);
}

extern "C" SInt16 TBXAPI IUCompPString(ConstStr255Param a, ConstStr255Param b, Handle)
{
    return IUCompString(a, b);
}

extern "C" SInt16 TBXAPI IUEqualPString(ConstStr255Param a, ConstStr255Param b, Handle)
{
    return IUEqualString(a, b);
}

extern "C" SInt16 TBXAPI IUMagIDPString(const void* a, const void* b, SInt16 lengthA, SInt16 lengthB, Handle)
{
    if (!a || !b || lengthA < 0 || lengthB < 0)
        return 1;
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, static_cast<const char*>(a), lengthA,
                          static_cast<const char*>(b), lengthB) == CSTR_EQUAL
               ? 0
               : 1;
}

extern "C" Handle TBXAPI GetString(SInt16 id)
{
    return GetResource(FourCC("STR "), id);
}
