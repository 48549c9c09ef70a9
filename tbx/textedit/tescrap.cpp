#include "client.h"
#include "include/managers.h"
#include "include/scrap.h"
#include "textedit/terecord.h"

// The TextEdit scrap: the private clipboard of the text calls, in record
// form with a zero byte after the text.

namespace {

struct Scrap {
    Handle text = nullptr;
    SInt32 length = 0;
};

Scrap& S()
{
    static Scrap s;
    return s;
}

void EndTextEdit()
{
    if (S().text)
        MemDisposeHandle(&S().text);
    S().length = 0;
    TeUnregisterClass();
}

const bool g_registered = [] {
    TbxHooks().endTextEdit = EndTextEdit;
    return true;
}();

}  // namespace

Handle& TeScrap() { return S().text; }
SInt32& TeScrapLength() { return S().length; }

extern "C" {

Handle TBXAPI TEScrapHandle() { return S().text; }

SInt32 TBXAPI TEGetScrapLength() { return S().length; }

OSErr TBXAPI TEFromScrap()
{
    Handle& text = S().text;
    if (!text)
        return -100;
    SInt32 offset = 0;
    SInt32 length = GetScrap(text, FourCC("TEXT"), &offset);
    if (length <= 0 || length != MemHandleSize(text))
        return -100;
    SInt32 converted = MakeTEWHandle(text);
    if (!MemSetHandleSize(text, converted + 1))
        return -100;
    (*text)[converted] = 0;
    S().length = converted;
    return noErr;
}

OSErr TBXAPI TEToScrap()
{
    if (!S().text)
        return memFullErr;
    SInt32 length = S().length;
    Ptr converted = CreateDOSText(*S().text, &length);
    if (!converted)
        return memFullErr;
    SInt32 result = PutScrap(length + 1, FourCC("TEXT"), converted);
    MemDisposePtr(&converted);
    return OSErr(result);
}

}  // extern "C"
