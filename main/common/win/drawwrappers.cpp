#include "drawwrappers.h"

#include "include/events.h"
#include "include/files.h"
#include "include/printing.h"
#include "include/resources.h"
#include "include/text.h"

#include "fontsearch.h"

namespace {

bool blackPrinting = false;
HDC lineContext = nullptr;

// The Toolbox's exported data live in its module; reading them through the
// module keeps to what it exports.
template <typename T>
const T* ToolboxData(const char* name)
{
    HMODULE toolbox = GetModuleHandleA("TBX");
    return toolbox ? reinterpret_cast<const T*>(GetProcAddress(toolbox, name)) : nullptr;
}

void SetFontAndSize(int16_t font, const char* sizeName, int16_t fallback)
{
    const SInt16* size = ToolboxData<SInt16>(sizeName);
    TextFont(font);
    TextSize(size ? *size : fallback);
}

}  // namespace

void SetFontSize9(int16_t font) { SetFontAndSize(font, "FontSize_9", 9); }

void SetFontSize12(int16_t font) { SetFontAndSize(font, "FontSize_12", 12); }

void SetBlackPrinting(bool on) { blackPrinting = on; }

bool PrintAllBlack() { return blackPrinting && NeedAllColorsToBlack(); }

void SelectBlackPen(HDC* context)
{
    GrafPtr port = nullptr;
    GetPort(&port);
    HDC dc = port ? port->hPictureDC : nullptr;
    if (dc)
        SelectObject(dc, GetStockObject(BLACK_PEN));
    if (context)
        *context = dc;
}

HDC SetLineDC(HDC context)
{
    lineContext = context;
    return context ? GetPortDC() : nullptr;
}

void LineMoveTo(int16_t x, int16_t y)
{
    if (lineContext)
        MoveToEx(lineContext, x, y, nullptr);
}

void LineLineTo(int16_t x, int16_t y)
{
    if (lineContext)
        LineTo(lineContext, x, y);
}

void FindShortcutKeyCodes(const uint8_t configuredKeys[5], int16_t codes[kShortcutKeyCount])
{
    constexpr uint8_t kPeriod = 190, kDecimalPoint = 110;
    const uint8_t keys[kShortcutKeyCount] = {configuredKeys[0], configuredKeys[1], configuredKeys[2],
                                             configuredKeys[3], configuredKeys[4], kPeriod, kDecimalPoint};
    const UInt8* table = ToolboxData<UInt8>("vKeyTable");
    for (int k = 0; k < kShortcutKeyCount; ++k) {
        codes[k] = -1;
        for (int16_t code = 0; table && keys[k] && code < 128; ++code)
            if (table[code] == keys[k]) {
                codes[k] = code;
                break;
            }
    }
    // The key map numbers the bits of a byte the other way round.
    if (codes[0] >= 0)
        codes[0] = int16_t(codes[0] - 2 * (codes[0] % 8) + 7);
}

PicHandle PixMapToDIBPictHandle(PixMapHandle pixels) { return PixMapToDIBPict(pixels, 0); }

bool InsertDirectoryOk(const char* path, SInt16* vRefNum, SInt32* dirID, SInt32* parID, StringPtr name)
{
    return InsertDirectory(path, vRefNum, dirID, parID, name) != 0;
}

OSErr HopenWinAppFileCall(SInt16* refNum, SInt8 permission) { return HopenWinAppFile(refNum, permission); }

bool GetKeyCall(int16_t key) { return GetKey(key); }

uint8_t SetResAssertModeCall(uint8_t mode) { return SetResAssertMode(mode); }
