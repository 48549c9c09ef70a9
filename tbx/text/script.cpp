#include <windows.h>

#include <cstring>

#include "client.h"
#include "include/emulation.h"
#include "include/resources.h"
#include "include/text.h"
#include "quickdraw/qdinternal.h"

// The Script Manager over Windows code pages and font character sets.

namespace {

struct ScriptEntry {
    SInt16 script;
    UINT codePage;
    UINT alsoReported;  // a second code page reported as this script, or 0
    int charset;        // -1 when no font character set maps to it
};

const ScriptEntry kScripts[] = {
    {0, 1252, 1254, ANSI_CHARSET},           {1, 932, 0, SHIFTJIS_CHARSET},
    {2, 950, 0, CHINESEBIG5_CHARSET},        {3, 949, 0, HANGUL_CHARSET},
    {4, 1256, 0, ARABIC_CHARSET},            {5, 1255, 0, HEBREW_CHARSET},
    {6, 1253, 0, GREEK_CHARSET},             {7, 1251, 0, RUSSIAN_CHARSET},
    {21, 874, 0, THAI_CHARSET},              {25, 936, 0, -1},
    {29, 1250, 1257, EASTEUROPE_CHARSET},
};

UINT CodePageOfScript(SInt16 script)
{
    for (const ScriptEntry& e : kScripts)
        if (e.script == script)
            return e.codePage;
    return 0;
}

}  // namespace

SInt16 ScriptOfCodePage(UINT codePage)
{
    for (const ScriptEntry& e : kScripts)
        if (e.codePage == codePage || (e.alsoReported && e.alsoReported == codePage))
            return e.script;
    return -1;
}

extern "C" SInt16 TBXAPI GetSysDirection()
{
    return 0;
}

extern "C" SInt32 TBXAPI GetScriptQDPatchAddress(SInt16)
{
    return 0;
}

extern "C" void TBXAPI SetScriptQDPatchAddress(SInt16, SInt32)
{
}

extern "C" SInt32 TBXAPI GetScriptVariable(SInt16, SInt16)
{
    return 0;
}

extern "C" SInt16 TBXAPI GetSysScriptCode()
{
    return ScriptOfCodePage(GetACP());
}

extern "C" SInt16 TBXAPI FontToScript(SInt16 fontNum)
{
    UInt8 charset = 0;
    if (!FontCharset(fontNum, &charset))
        return 32;
    for (const ScriptEntry& e : kScripts)
        if (e.charset == charset)
            return e.script;
    return 0;
}

extern "C" SInt16 TBXAPI FontScript()
{
    GrafPtr port = qd.thePort;
    return FontToScript(port ? port->txFont : 0);
}

extern "C" SInt32 TBXAPI GetScriptManagerVariable(SInt16 selector)
{
    if (selector == 40) {
        char language[8] = {};
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, language, sizeof language);
        return 0;
    }
    if (selector != 18)
        return 0;
    Handle version = GetResource(FourCC("vers"), 1);
    SInt16 region = 0;
    bool has = version && *version && MemHandleSize(version) >= 6;
    if (has)
        std::memcpy(&region, *version + 4, 2);
    if (version)
        ReleaseResource(version);
    if (has && region != 0 && region != 37)
        return FontToScript(0);
    return GetSysScriptCode();
}

extern "C" SInt16 TBXAPI CharacterByteType(const char* text, SInt16 offset, SInt16 script)
{
    if (!text || offset < 0 || offset >= SInt16(std::strlen(text)))
        return 0;
    UINT codePage = CodePageOfScript(script);
    const char* p = text;
    while (*p) {
        const char* next = TbxWindowsGeneration() == kWin95 ? CharNextExA(WORD(codePage), p, 0) : CharNextA(p);
        if (next <= p)
            next = p + 1;
        if (text + offset < next) {
            if (next - p == 1)
                return 0;
            if (text + offset == p)
                return -1;
            return text + offset == next - 1 ? 1 : 2;
        }
        p = next;
    }
    return 0;
}

extern "C" SInt16 TBXAPI CharByte(const char* text, SInt16 offset)
{
    return CharacterByteType(text, offset, -1);
}

extern "C" SInt16 TBXAPI GetMBarHeight()
{
    return SInt16(GetSystemMetrics(SM_CYMENU));
}
