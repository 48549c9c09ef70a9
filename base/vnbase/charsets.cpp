// The character-set table: script-aware text services.  Double-byte
// scripts are walked with the platform's lead-byte test for their code page.

#include <windows.h>

#include <cstring>

#include "charset_interface.h"
#include "charsets_text.h"
#include "service_tables.h"
#include "services_internal.h"

namespace vnbase {

namespace {

int32_t currentScript = 0;  // 0 until first use or CHSetScript

int32_t VN_STDCALL GetSystemScript()
{
    return ScriptOfCodePage(GetACP());
}

int32_t VN_STDCALL GetScript()
{
    if (currentScript == 0)
        currentScript = GetSystemScript();
    return currentScript;
}

int32_t Resolve(int32_t script)
{
    if (script == kScriptCurrent)
        return GetScript();
    if (script == kScriptSystem)
        return GetSystemScript();
    return script;
}

void VN_STDCALL SetScript(int32_t script)
{
    if (script != kScriptCurrent)
        currentScript = Resolve(script);
}

void ReportTableError(const char* line)
{
    DebugOutput(line);
}

bool VN_STDCALL CheckScriptTables(int32_t script)
{
    CheckTables(Resolve(script), ReportTableError);
    return true;
}

bool VN_STDCALL IsSingleByte(int32_t script)
{
    return IsSingleByteScript(Resolve(script));
}

bool VN_STDCALL IsLetter(uint32_t code, int32_t script)
{
    return CharInClass(code, Resolve(script), kClassLetter);
}

bool VN_STDCALL IsDigit(uint32_t code, int32_t script)
{
    return CharInClass(code, Resolve(script), kClassDigit);
}

bool VN_STDCALL IsLetterOrDigit(uint32_t code, int32_t script)
{
    return CharInClass(code, Resolve(script), kClassLetter | kClassDigit);
}

// Byte length of the character at p (resolved script); 0 at the end.
int32_t CharLengthAt(const char* p, int32_t script)
{
    if (!p || !*p)
        return 0;
    if (IsSingleByteScript(script))
        return 1;
    if (IsDBCSLeadByteEx(ScriptCodePage(script), static_cast<BYTE>(*p)) && p[1] != 0)
        return 2;
    return 1;
}

uint32_t CharCodeAt(const char* p, int32_t length)
{
    auto* b = reinterpret_cast<const unsigned char*>(p);
    return length == 2 ? b[0] * 256u + b[1] : b[0];
}

int32_t VN_STDCALL CopyP(const unsigned char* source, unsigned char* destination)
{
    return CopyPString(source, destination);
}

int32_t VN_STDCALL CopyC(const char* source, char* destination)
{
    return CopyCString(source, destination);
}

// The maximum is the destination's size, terminator included, so that a
// caller passing sizeof its buffer never gets a byte written past it; a
// caller that kept a byte for the terminator itself loses at most one
// character, never memory.
int32_t VN_STDCALL CopyLimited(const char* source, char* destination, int32_t maximum, int32_t script)
{
    if (!destination || maximum <= 0)
        return 0;
    int32_t s = Resolve(script);
    int32_t n = 0;
    if (source) {
        for (int32_t l; (l = CharLengthAt(source + n, s)) > 0 && n + l <= maximum - 1;)
            n += l;
        std::memmove(destination, source, n);
    }
    destination[n] = 0;
    return n;
}

void ConvertCase(char* text, int32_t length, int32_t script, bool upper)
{
    if (!text)
        return;
    int32_t s = Resolve(script);
    if (IsSingleByteScript(s)) {
        CaseConvertSingleByte(text, length, s, upper);
        return;
    }
    int32_t n = length < 0 ? static_cast<int32_t>(std::strlen(text)) : length;
    for (int32_t i = 0; i < n;) {
        int32_t l = CharLengthAt(text + i, s);
        if (l == 0)
            break;
        // Two-byte characters have no case; one-byte ones use the default
        // tables, as double-byte scripts have no case tables.
        if (l == 1)
            CaseConvertSingleByte(text + i, 1, s, upper);
        i += l;
    }
}

void VN_STDCALL ToUpper(char* text, int32_t length, int32_t script) { ConvertCase(text, length, script, true); }
void VN_STDCALL ToLower(char* text, int32_t length, int32_t script) { ConvertCase(text, length, script, false); }

int32_t VN_STDCALL PToCString(const unsigned char* source, char* destination)
{
    return PToC(source, destination);
}

int32_t VN_STDCALL CToPString(const char* source, unsigned char* destination)
{
    return CToP(source, destination);
}

int32_t VN_STDCALL ConvertSet(char* text, int32_t length, int32_t script, int32_t direction)
{
    return ConvertCharSet(text, length, Resolve(script), direction);
}

int32_t VN_STDCALL ConvertEnds(const char* source, int32_t sourceLength, char* destination,
                               int32_t destinationSize, int32_t kind)
{
    return ConvertLineEnds(source, sourceLength, destination, destinationSize, kind);
}

int32_t VN_STDCALL ToWide(const char* text, int32_t length, uint16_t* wide, int32_t wideSize, int32_t script)
{
    return MultiByteToWideChar(ScriptCodePage(Resolve(script)), 0, text, length,
                               reinterpret_cast<WCHAR*>(wide), wideSize);
}

int32_t VN_STDCALL FromWide(const uint16_t* wide, int32_t count, char* text, int32_t textSize, int32_t script)
{
    return WideCharToMultiByte(ScriptCodePage(Resolve(script)), 0, reinterpret_cast<const WCHAR*>(wide), count,
                               text, textSize, nullptr, nullptr);
}

// A null string sorts before every other; two null strings are equal.
int32_t CompareNulls(const char* a, const char* b)
{
    return a ? 1 : b ? -1 : 0;
}

int32_t VN_STDCALL Compare(const char* a, const char* b, int32_t mode)
{
    if (!a || !b)
        return CompareNulls(a, b);
    return mode == 1 ? lstrcmpA(a, b) : lstrcmpiA(a, b);
}

int32_t CompareResult(int result)
{
    return result == CSTR_LESS_THAN ? -1 : result == CSTR_GREATER_THAN ? 1 : 0;
}

int32_t VN_STDCALL CompareLocale(const char* a, const char* b, int32_t script)
{
    if (!a || !b)
        return CompareNulls(a, b);
    return CompareResult(CompareStringA(ScriptLocale(Resolve(script)), NORM_IGNORECASE, a, -1, b, -1));
}

int32_t VN_STDCALL CompareLocaleN(const char* a, int32_t lengthA, const char* b, int32_t lengthB, int32_t mode,
                                  int32_t script)
{
    if (!a || !b)
        return CompareNulls(a, b);
    DWORD flags = mode == 1 ? 0 : NORM_IGNORECASE;
    return CompareResult(CompareStringA(ScriptLocale(Resolve(script)), flags, a, lengthA, b, lengthB));
}

int32_t VN_STDCALL CharLength(const char* position, int32_t script)
{
    return CharLengthAt(position, Resolve(script));
}

const char* VN_STDCALL NextChar(const char* position, int32_t script)
{
    return position ? position + CharLengthAt(position, Resolve(script)) : nullptr;
}

const char* VN_STDCALL LastChar(const char* text, int32_t script)
{
    if (!text)
        return nullptr;
    int32_t s = Resolve(script);
    const char* last = text;
    for (const char* p = text; *p; p += CharLengthAt(p, s))
        last = p;
    return last;
}

int32_t TextLength(const char* text, int32_t length)
{
    return length < 0 ? static_cast<int32_t>(std::strlen(text)) : length;
}

// Walks the characters that lie wholly inside the first length bytes.
template <typename Visit>
void WalkChars(const char* text, int32_t length, int32_t script, Visit visit)
{
    int32_t n = TextLength(text, length);
    for (int32_t i = 0; i < n;) {
        int32_t l = CharLengthAt(text + i, script);
        if (l == 0 || i + l > n || !visit(text + i, l))
            return;
        i += l;
    }
}

const char* VN_STDCALL FindChar(uint16_t code, const char* text, int32_t length, int32_t script)
{
    if (!text)
        return nullptr;
    const char* found = nullptr;
    WalkChars(text, length, Resolve(script), [&](const char* p, int32_t l) {
        if (CharCodeAt(p, l) == code)
            found = p;
        return found == nullptr;
    });
    return found;
}

const char* VN_STDCALL FindLastChar(uint16_t code, const char* text, int32_t length, int32_t script)
{
    if (!text)
        return nullptr;
    const char* found = nullptr;
    WalkChars(text, length, Resolve(script), [&](const char* p, int32_t l) {
        if (CharCodeAt(p, l) == code)
            found = p;
        return true;
    });
    return found;
}

char UpperByte(char c, int32_t script)
{
    CaseConvertSingleByte(&c, 1, script, true);
    return c;
}

// Does the pattern match at p, reading no byte at or past end?
bool MatchesAt(const char* pattern, const char* p, const char* end, bool exact, int32_t script)
{
    while (*pattern) {
        int32_t lp = CharLengthAt(pattern, script);
        if (p + lp > end || CharLengthAt(p, script) != lp)
            return false;
        if (lp == 1 && !exact) {
            if (UpperByte(*pattern, script) != UpperByte(*p, script))
                return false;
        } else if (std::memcmp(pattern, p, lp) != 0) {
            return false;
        }
        pattern += lp;
        p += lp;
    }
    return true;
}

const char* VN_STDCALL FindString(const char* pattern, const char* text, int32_t length, int32_t mode,
                                  int32_t script)
{
    if (!pattern || !*pattern || !text)
        return nullptr;
    int32_t s = Resolve(script);
    const char* end = text + TextLength(text, length);
    int32_t first = CharLengthAt(pattern, s);
    const char* found = nullptr;
    WalkChars(text, length, s, [&](const char* p, int32_t l) {
        if (l == first && MatchesAt(pattern, p, end, mode == 1, s))
            found = p;
        return found == nullptr;
    });
    return found;
}

const CHInterface table = {
    CheckScriptTables, GetSystemScript, GetScript,     SetScript,     IsSingleByte,   IsLetter,
    IsDigit,           IsLetterOrDigit, CopyP,         CopyC,         CopyLimited,    ToUpper,
    ToLower,           PToCString,      CToPString,    ConvertSet,    ConvertEnds,    ToWide,
    FromWide,          Compare,         CompareLocale, CompareLocaleN, CharLength,    NextChar,
    LastChar,          FindChar,        FindLastChar,  FindString,
};

}  // namespace

int32_t CompareCaseSensitive(const char* a, const char* b)
{
    return CompareLocaleN(a, -1, b, -1, 1, kScriptCurrent);
}

const void* CharSetTable() { return &table; }

}  // namespace vnbase
