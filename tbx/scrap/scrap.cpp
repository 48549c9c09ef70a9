#include <windows.h>

#include <cstring>

#include "client.h"
#include "clipformat.h"
#include "include/emulation.h"
#include "include/scrap.h"
#include "scrap/scrapinternal.h"

// The scrap-type table, the formats TBX registers, and the scrap calls for
// text and registered types.  Pictures are in scrappicture.cpp.

extern "C" {
UINT CF_PICTCOMMENT = 0;
UINT CF_BWDATA = 0;
UINT CF_SLDATA = 0;
}

namespace {

constexpr int kMaxTypes = 30;

struct TypePair {
    ResType type;
    UINT format;
};
TypePair g_types[kMaxTypes];
int g_typeCount = 0;
UINT g_planFormat = 0;
bool g_registered = false;

UINT FormatOf(ResType type)
{
    for (int i = 0; i < g_typeCount; ++i)
        if (g_types[i].type == type)
            return g_types[i].format;
    return 0;
}

void EnsureFormats()
{
    if (!g_registered)
        RegisterScrapFormats();
}

SInt32 PutText(const void* data, SInt32 length)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, SIZE_T(length) + 1);
    void* at = block ? GlobalLock(block) : nullptr;
    if (!at) {
        if (block)
            GlobalFree(block);
        return kScrapNoData;
    }
    std::memcpy(at, data, size_t(length));  // the zero after it comes from the cleared block
    GlobalUnlock(block);
    return scrap::HandOver(CF_TEXT, block);
}

SInt32 GetText(Handle destination)
{
    HANDLE block = GetClipboardData(CF_TEXT);
    const char* text = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
    if (!text)
        return kScrapNoData;
    size_t length = scrapfmt::ClipboardTextLength(text, GlobalSize(block));
    SInt32 result = length > size_t(INT32_MAX) ? SInt32(kScrapNoData) : SInt32(length);
    if (result > 0 && destination)
        result = scrap::FillHandle(destination, text, result);
    GlobalUnlock(block);
    return result;
}

SInt32 GetRegistered(Handle destination, ResType type)
{
    UINT format = FormatOf(type);
    if (!format)
        return kScrapNoType;
    HANDLE block = GetClipboardData(format);
    const uint8_t* bytes = block ? static_cast<const uint8_t*>(GlobalLock(block)) : nullptr;
    if (!bytes)
        return kScrapNoData;
    scrapfmt::BlockView view;
    SInt32 result = kScrapNoType;
    if (scrapfmt::ReadFormatBlock(bytes, GlobalSize(block), format == g_planFormat, view) &&
        view.length <= uint32_t(INT32_MAX)) {
        result = SInt32(view.length);
        if (destination)
            result = scrap::FillHandle(destination, view.data, result);
    }
    GlobalUnlock(block);
    return result;
}

}  // namespace

namespace scrap {

ClipboardTurn::ClipboardTurn()
{
    open = OpenClipboard(TbxFrameWindow()) != 0;
}

ClipboardTurn::~ClipboardTurn()
{
    if (open)
        CloseClipboard();
}

SInt32 HandOver(UINT format, HGLOBAL block)
{
    if (SetClipboardData(format, block))
        return noErr;
    GlobalFree(block);
    return kScrapNoOpen;
}

SInt32 PutBlock(UINT format, const void* data, SInt32 length)
{
    if (!format)
        return kScrapNoType;
    if (length < 1)
        return kScrapBadArgs;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, SIZE_T(length) + scrapfmt::kLengthWord);
    char* at = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!at) {
        if (block)
            GlobalFree(block);
        return kScrapNoData;
    }
    uint32_t word = uint32_t(length);
    std::memcpy(at, &word, scrapfmt::kLengthWord);
    std::memcpy(at + scrapfmt::kLengthWord, data, size_t(length));
    GlobalUnlock(block);
    return HandOver(format, block);
}

SInt32 FillHandle(Handle destination, const void* data, SInt32 length)
{
    MemSetHandleSize(destination, length);
    if (MemLastError() != 0 || MemHandleSize(destination) != length)
        return kScrapNoData;
    if (length)
        std::memcpy(*destination, data, size_t(length));
    return length;
}

}  // namespace scrap

extern "C" void TBXAPI RegisterScrapFormats()
{
    g_typeCount = 0;
    CF_PICTCOMMENT = RegisterClipboardFormatA("Auxiliary Picture Data");
    CF_BWDATA = RegisterClipboardFormatA("Stonewyn Data");
    CF_SLDATA = RegisterClipboardFormatA("Sheetloom Data");
    g_planFormat = RegisterClipboardFormatA("Stonewyn Plan");
    g_registered = true;
}

extern "C" UINT TBXAPI RegisterDataType(ResType type, const char* formatName)
{
    EnsureFormats();
    if (!formatName)
        return 0;
    // A type registered again takes the new format rather than a second slot.
    int slot = 0;
    while (slot < g_typeCount && g_types[slot].type != type)
        ++slot;
    if (slot == kMaxTypes)
        return 0;
    UINT format = RegisterClipboardFormatA(formatName);
    if (!format)
        return 0;
    g_types[slot] = {type, format};
    if (slot == g_typeCount)
        ++g_typeCount;
    return format;
}

extern "C" SInt32 TBXAPI ZeroScrap()
{
    EnsureFormats();
    scrap::ClipboardTurn clipboard;
    if (!clipboard.open || !EmptyClipboard())
        return kScrapNoOpen;
    return noErr;
}

extern "C" SInt32 TBXAPI PutScrap(SInt32 length, ResType type, const void* data)
{
    EnsureFormats();
    if (!data || length < 0)
        return kScrapBadArgs;
    // A type not yet known is registered under its four characters.
    UINT format = 0;
    if (type != FourCC("TEXT") && type != FourCC("PICT") && !(format = FormatOf(type))) {
        char name[5] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type), 0};
        format = RegisterDataType(type, name);
    }
    scrap::ClipboardTurn clipboard;
    if (!clipboard.open)
        return kScrapNoOpen;
    if (type == FourCC("TEXT"))
        return length < 1 ? SInt32(kScrapBadArgs) : PutText(data, length);
    if (type == FourCC("PICT"))
        return scrap::PutPicture(static_cast<const uint8_t*>(data), length);
    return scrap::PutBlock(format, data, length);
}

extern "C" SInt32 TBXAPI GetScrap(Handle destination, ResType type, SInt32* offset)
{
    EnsureFormats();
    if (!offset)
        return kScrapBadArgs;
    scrap::ClipboardTurn clipboard;
    if (!clipboard.open)
        return kScrapNoOpen;
    *offset = 0;
    if (type == FourCC("TEXT"))
        return GetText(destination);
    if (type == FourCC("PICT"))
        return scrap::GetPicture(destination);
    return GetRegistered(destination, type);
}
