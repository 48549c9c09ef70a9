#include <windows.h>

#include <cstring>

#include "client.h"
#include "include/emulation.h"
#include "include/registry.h"
#include "include/resources.h"
#include "include/system.h"
#include "system/pure/macstrings.h"

// Numbers, counted strings, bits and string lists of the Toolbox Utilities.

extern "C" SInt16 TBXAPI DoubleToShort(double value)
{
    return static_cast<SInt16>(tbxcore::RoundClamped(value, 32767.0));
}

extern "C" SInt32 TBXAPI DoubleToLong(double value)
{
    return tbxcore::RoundClamped(value, 2147483647.0);
}

extern "C" double TBXAPI ArcTan2(double y, double x)
{
    return tbxcore::ArcTan2Of(y, x);
}

extern "C" char* TBXAPI AnsiUpperChars(char* text, SInt32 length)
{
    if (text && length > 0)
        CharUpperBuffA(text, static_cast<DWORD>(length));
    return text;
}

extern "C" char* TBXAPI AnsiLowerChars(char* text, SInt32 length)
{
    if (text && length > 0)
        CharLowerBuffA(text, static_cast<DWORD>(length));
    return text;
}

extern "C" HANDLE TBXAPI SetWindowProperty(HWND window, const char* name, HANDLE value)
{
    return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(
        SetPropA(window, name, value ? value : reinterpret_cast<HANDLE>(0x7FFFFFFF))));
}

static HANDLE PropertyValue(HANDLE stored)
{
    return stored == reinterpret_cast<HANDLE>(0x7FFFFFFF) ? nullptr : stored;
}

extern "C" HANDLE TBXAPI GetWindowProperty(HWND window, const char* name)
{
    return PropertyValue(GetPropA(window, name));
}

extern "C" HANDLE TBXAPI RemoveWindowProperty(HWND window, const char* name)
{
    return PropertyValue(RemovePropA(window, name));
}

extern "C" SInt16 TBXAPI FindFolder(SInt16, OSType, Boolean)
{
    return -1;
}

extern "C" char* TBXAPI p2cstr(unsigned char* s)
{
    return reinterpret_cast<char*>(tbxcore::CountedToText(s));
}

extern "C" unsigned char* TBXAPI c2pstr(char* s)
{
    return reinterpret_cast<unsigned char*>(tbxcore::TextToCounted(s));
}

extern "C" unsigned char* TBXAPI C2PStr(char* s)
{
    return c2pstr(s);
}

extern "C" void TBXAPI numtostring(SInt32 number, char* out)
{
    if (out)
        tbxcore::FormatDecimal(number, out);
}

extern "C" void TBXAPI NumToString(SInt32 number, unsigned char* out)
{
    if (!out)
        return;
    char text[12];
    size_t n = tbxcore::FormatDecimal(number, text);
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, text, n);
}

extern "C" void TBXAPI StringToNum(ConstStr255Param s, SInt32* number)
{
    if (number)
        *number = s ? tbxcore::ParseDigits(s + 1, s[0]) : 0;
}

extern "C" void TBXAPI stringtonum(const char* s, SInt32* number)
{
    if (number)
        *number = s ? tbxcore::ParseDigits(reinterpret_cast<const unsigned char*>(s), std::strlen(s)) : 0;
}

extern "C" Boolean TBXAPI equalstring(const char* a, const char* b, Boolean caseSensitive, Boolean)
{
    if (!a || !b)
        return 0;
    return (caseSensitive ? lstrcmpA(a, b) : lstrcmpiA(a, b)) == 0;
}

extern "C" Boolean TBXAPI EqualString(ConstStr255Param a, ConstStr255Param b, Boolean caseSensitive, Boolean)
{
    if (!a || !b || a[0] != b[0])
        return 0;
    char ta[256], tb[256];
    std::memcpy(ta, a + 1, a[0]);
    ta[a[0]] = 0;
    std::memcpy(tb, b + 1, b[0]);
    tb[b[0]] = 0;
    return equalstring(ta, tb, caseSensitive, 0);
}

extern "C" SInt16 TBXAPI IUEqualString(ConstStr255Param a, ConstStr255Param b)
{
    return EqualString(a, b, 0, 0) ? 0 : 1;
}

extern "C" SInt16 TBXAPI iuequalstring(const char* a, const char* b)
{
    return equalstring(a, b, 0, 0) ? 0 : 1;
}

extern "C" SInt16 TBXAPI IUCompString(ConstStr255Param a, ConstStr255Param b)
{
    if (!a || !b)
        return 0;
    char ta[256], tb[256];
    std::memcpy(ta, a + 1, a[0]);
    ta[a[0]] = 0;
    std::memcpy(tb, b + 1, b[0]);
    tb[b[0]] = 0;
    return static_cast<SInt16>(lstrcmpiA(ta, tb));
}

extern "C" SInt16 TBXAPI iucompstring(const char* a, const char* b)
{
    return a && b ? static_cast<SInt16>(lstrcmpiA(a, b)) : 0;
}

extern "C" void TBXAPI getindstring(char* buffer, SInt16 listId, SInt16 index)
{
    if (!buffer)
        return;
    buffer[0] = 0;
    Handle list = GetResource(FourCC("STR#"), listId);
    if (!list)
        return;
    if (*list)
        tbxcore::ListString(reinterpret_cast<const unsigned char*>(*list), static_cast<size_t>(MemHandleSize(list)),
                            index, buffer, 256);
    ReleaseResource(list);
}

extern "C" void TBXAPI GetIndString(unsigned char* buffer, SInt16 listId, SInt16 index)
{
    getindstring(reinterpret_cast<char*>(buffer), listId, index);
    if (buffer)
        c2pstr(reinterpret_cast<char*>(buffer));
}

extern "C" Boolean TBXAPI BitTst(const void* bytes, SInt32 bit)
{
    return tbxcore::TestBit(bytes, bit) ? 1 : 0;
}

extern "C" void TBXAPI BitSet(void* bytes, SInt32 bit)
{
    tbxcore::SetBit(bytes, bit);
}

extern "C" void TBXAPI BitClr(void* bytes, SInt32 bit)
{
    tbxcore::ClearBit(bytes, bit);
}

extern "C" SInt32 TBXAPI BitAnd(SInt32 a, SInt32 b)
{
    return a & b;
}

extern "C" SInt32 TBXAPI FixRatio(SInt16 numerator, SInt16 denominator)
{
    return tbxcore::FixRatioOf(numerator, denominator);
}

// The 16-bit resource service exists only on Windows 95/98; the service
// program is not shipped with this build, so only an already running
// server is used.
namespace {
DWORD g_ddeInstance = 0;
HCONV g_conversation = nullptr;
HDDEDATA CALLBACK DdeNothing(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR)
{
    return nullptr;
}
}  // namespace

void TbxStartWin16Service()
{
    if (DdeInitializeA(&g_ddeInstance, DdeNothing,
                       CBF_SKIP_ALLNOTIFICATIONS | CBF_FAIL_ADVISES | CBF_FAIL_SELFCONNECTIONS, 0) != DMLERR_NO_ERROR)
        return;
    HSZ service = DdeCreateStringHandleA(g_ddeInstance, "VNWin16Service", CP_WINANSI);
    HSZ topic = DdeCreateStringHandleA(g_ddeInstance, "FreeSystemResources", CP_WINANSI);
    g_conversation = DdeConnect(g_ddeInstance, service, topic, nullptr);
    DdeFreeStringHandle(g_ddeInstance, service);
    DdeFreeStringHandle(g_ddeInstance, topic);
}

void TbxStopWin16Service()
{
    if (g_conversation)
        DdeDisconnect(g_conversation);
    g_conversation = nullptr;
    if (g_ddeInstance)
        DdeUninitialize(g_ddeInstance);
    g_ddeInstance = 0;
}

extern "C" SInt32 TBXAPI GetWin16FreeResources()
{
    if (!g_conversation)
        return -1;
    HSZ item = DdeCreateStringHandleA(g_ddeInstance, "FreeTotalResources", CP_WINANSI);
    HDDEDATA data = DdeClientTransaction(nullptr, 0, g_conversation, item, 0x200, XTYP_REQUEST, 200, nullptr);
    DdeFreeStringHandle(g_ddeInstance, item);
    if (!data)
        return -1;
    SInt32 value = -1;
    if (DdeGetData(data, reinterpret_cast<BYTE*>(&value), sizeof value, 0) != sizeof value)
        value = -1;
    DdeFreeDataHandle(data);
    return value;
}

// The first 14 bytes of an item of the 16-bit service; false without a
// conversation or an answer that short.
static bool RequestWin16Info(const char* itemName, void* buffer)
{
    if (!g_conversation || !buffer)
        return false;
    HSZ item = DdeCreateStringHandleA(g_ddeInstance, itemName, CP_WINANSI);
    HDDEDATA data = DdeClientTransaction(nullptr, 0, g_conversation, item, 0x200, XTYP_REQUEST, 200, nullptr);
    DdeFreeStringHandle(g_ddeInstance, item);
    if (!data)
        return false;
    bool ok = DdeGetData(data, static_cast<BYTE*>(buffer), 14, 0) == 14;
    DdeFreeDataHandle(data);
    return ok;
}

extern "C" int TBXAPI GetWin16GDIInfo(void* buffer)
{
    return RequestWin16Info("GDI16Info", buffer) ? 1 : 0;
}

extern "C" int TBXAPI GetWin16USERInfo(void* buffer)
{
    return RequestWin16Info("USER16Info", buffer) ? 1 : 0;
}
