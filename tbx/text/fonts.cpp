#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "include/registry.h"
#include "include/resources.h"
#include "include/text.h"

#undef min
#undef max

// The font table: Toolbox font numbers index Windows fonts, two dialog
// fonts first, then every TrueType face in every character set by name.

extern "C" {
SInt16 FontSize_12 = 12;
SInt16 FontSize_9 = 9;
HFONT hLargeFont = nullptr;
HFONT hSmallFont = nullptr;
}

namespace {

struct FontEntry {
    char fullName[64];
    char face[32];
    UInt16 type;
    UInt8 charset;
};

struct HeightRange {
    SInt16 min = 0x7FFF;
    SInt16 max = 0;
};

struct FontState {
    bool loaded = false;
    std::vector<FontEntry> table;
    HeightRange range[2];
    UInt8 scriptCode = 1;
    SInt16 defaultTrueType = 0;
    std::vector<SInt16> substitutes;
};
FontState g;

constexpr UInt16 kRaster = RASTER_FONTTYPE;
constexpr UInt16 kTrueType = TRUETYPE_FONTTYPE;

FontEntry MakeEntry(const char* face, const char* script, UInt16 type, UInt8 charset)
{
    FontEntry e = {};
    std::snprintf(e.fullName, sizeof e.fullName, "%s %s", face, script);
    std::snprintf(e.face, sizeof e.face, "%s", face);
    e.type = type;
    e.charset = charset;
    return e;
}

// Fills a dialog entry from the first match; raster matches widen the
// entry's height range and the enumeration goes on.
struct DialogSearch {
    FontEntry* entry;
    HeightRange* range;
    bool found;
};

int CALLBACK DialogFontProc(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM param)
{
    auto* s = reinterpret_cast<DialogSearch*>(param);
    const auto* elf = reinterpret_cast<const ENUMLOGFONTEXA*>(lf);
    *s->entry = MakeEntry(lf->lfFaceName, reinterpret_cast<const char*>(elf->elfScript), UInt16(type), lf->lfCharSet);
    s->found = true;
    if (!(type & kRaster))
        return 0;
    s->range->min = std::min<SInt16>(s->range->min, SInt16(tm->tmHeight));
    s->range->max = std::max<SInt16>(s->range->max, SInt16(tm->tmHeight));
    return 1;
}

bool FindDialogFont(HDC dc, const char* face, BYTE charset, FontEntry* entry, HeightRange* range)
{
    LOGFONTA lf = {};
    lf.lfCharSet = charset;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    FontEntry found = *entry;
    HeightRange r;
    DialogSearch s = {&found, &r, false};
    EnumFontFamiliesExA(dc, &lf, DialogFontProc, reinterpret_cast<LPARAM>(&s), 0);
    if (!s.found)
        return false;
    *entry = found;
    *range = (found.type & kRaster) ? r : HeightRange{};
    return true;
}

int CALLBACK TrueTypeProc(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM param)
{
    if (!(type & kTrueType) || lf->lfFaceName[0] == '@')
        return 1;
    auto* out = reinterpret_cast<std::vector<FontEntry>*>(param);
    const auto* elf = reinterpret_cast<const ENUMLOGFONTEXA*>(lf);
    for (const FontEntry& e : *out)
        if (e.charset == lf->lfCharSet && std::strcmp(e.face, lf->lfFaceName) == 0)
            return 1;
    out->push_back(MakeEntry(lf->lfFaceName, reinterpret_cast<const char*>(elf->elfScript), UInt16(type),
                             lf->lfCharSet));
    return 1;
}

int CALLBACK FaceProc(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM param)
{
    if (type & kTrueType) {
        auto* faces = reinterpret_cast<std::vector<std::string>*>(param);
        if (std::find(faces->begin(), faces->end(), lf->lfFaceName) == faces->end())
            faces->push_back(lf->lfFaceName);
    }
    return 1;
}

std::vector<FontEntry> AllTrueTypeFonts(HDC dc)
{
    std::vector<std::string> faces;
    LOGFONTA lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc, &lf, FaceProc, reinterpret_cast<LPARAM>(&faces), 0);
    std::vector<FontEntry> fonts;
    for (const std::string& face : faces) {
        LOGFONTA each = {};
        each.lfCharSet = DEFAULT_CHARSET;
        std::snprintf(each.lfFaceName, sizeof each.lfFaceName, "%s", face.c_str());
        EnumFontFamiliesExA(dc, &each, TrueTypeProc, reinterpret_cast<LPARAM>(&fonts), 0);
    }
    std::sort(fonts.begin(), fonts.end(),
              [](const FontEntry& a, const FontEntry& b) { return lstrcmpiA(a.fullName, b.fullName) < 0; });
    return fonts;
}

// A string setting: the national library's text, then the registry.
std::string StringSetting(UInt32 stringId, const char* builtIn, UInt16 registryId)
{
    char buffer[64] = {};
    if (LoadResString(stringId, buffer, sizeof buffer) <= 0)
        std::snprintf(buffer, sizeof buffer, "%s", builtIn);
    GetRegistryString(kStrFontDescription, registryId, buffer, sizeof buffer, true);
    return buffer;
}

DWORD NumberSetting(UInt32 stringId, DWORD builtIn, UInt16 registryId)
{
    char buffer[16] = {};
    DWORD value = LoadResString(stringId, buffer, sizeof buffer) > 0 ? DWORD(std::atoi(buffer)) : builtIn;
    return GetRegistryDword(kStrFontDescription, registryId, value, true);
}

SInt16 ChooseDefaultTrueType(const std::string& face)
{
    int n = int(g.table.size());
    for (int i = 2; i < n; ++i)
        if (g.table[size_t(i)].charset == g.scriptCode && face == g.table[size_t(i)].face)
            return SInt16(i);
    for (int i = 2; i < n; ++i)
        if (g.table[size_t(i)].charset == g.scriptCode)
            return SInt16(i);
    for (int i = 2; i < n; ++i)
        if (face == g.table[size_t(i)].face)
            return SInt16(i);
    return n > 2 ? 2 : 0;
}

bool IsRaster(int entry)
{
    return size_t(entry) < g.table.size() && (g.table[size_t(entry)].type & kRaster);
}

void UseDefaultTrueType(int entry)
{
    g.table[size_t(entry)] = g.table[size_t(g.defaultTrueType)];
    g.range[entry] = HeightRange{};
}

// Height of the ink of "Mg" drawn in the font; -1 when anything fails.
int MeasureFontInk(SInt16 fontNum, SInt16 size)
{
    HFONT font = MakeFont(size, 0, fontNum, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bits = CreateBitmap(64, 64, 1, 1, nullptr);
    int height = -1;
    if (font && dc && bits) {
        HGDIOBJ oldBits = SelectObject(dc, bits);
        HGDIOBJ oldFont = SelectObject(dc, font);
        RECT all = {0, 0, 64, 64};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextColor(dc, 0);
        SetBkColor(dc, RGB(255, 255, 255));
        DrawTextA(dc, "Mg", 2, &all, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
        int first = -1;
        for (int y = 0; y < 64 && height < 0; ++y) {
            bool ink = false;
            for (int x = 0; x < 64 && !ink; ++x)
                ink = GetPixel(dc, x, y) != RGB(255, 255, 255);
            if (ink && first < 0)
                first = y;
            else if (!ink && first >= 0)
                height = y - first;
        }
        if (first >= 0 && height < 0)
            height = 64 - first;
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBits);
    }
    if (bits)
        DeleteObject(bits);
    if (dc)
        DeleteDC(dc);
    if (font)
        DeleteObject(font);
    return height;
}

void WidenRasterRange(int entry)
{
    HeightRange old = g.range[entry];
    g.range[entry] = {0, 0x7FFF};
    SInt16 low = old.min;
    while (low > 1) {
        int here = MeasureFontInk(SInt16(entry), low), below = MeasureFontInk(SInt16(entry), SInt16(low - 1));
        if (here < 0 || below < 0 || below >= here)
            break;
        --low;
    }
    SInt16 high = old.max;
    int measured = MeasureFontInk(SInt16(entry), high);
    if (measured > 0 && measured < high)
        high = SInt16(measured);
    while (high < 0x7FFE) {
        int here = MeasureFontInk(SInt16(entry), high), above = MeasureFontInk(SInt16(entry), SInt16(high + 1));
        if (here < 0 || above < 0 || above <= here)
            break;
        ++high;
    }
    g.range[entry] = {low, high};
}

SInt16 FitDialogFontSize(int entry, SInt16 size)
{
    int height = MeasureFontInk(SInt16(entry), size);
    if (height < 0)
        return size;
    if (height <= size) {
        for (int i = 1; i <= 10; ++i) {
            int h = MeasureFontInk(SInt16(entry), SInt16(size + i));
            if (h < 0)
                return size;
            if (h > size)
                return SInt16(size + i - 1);
        }
        return size;
    }
    if (height > size + 1)
        for (int s = size - 1; s >= 1 && s >= size - 10; --s) {
            int h = MeasureFontInk(SInt16(entry), SInt16(s));
            if (h >= 0 && h <= size + 1)
                return SInt16(s);
        }
    return size;
}

const FontEntry* Entry(SInt16 fontNum)
{
    return fontNum >= 0 && size_t(fontNum) < g.table.size() ? &g.table[size_t(fontNum)] : nullptr;
}

void EnsureLoaded()
{
    if (!g.loaded)
        LoadFontTable();
}

}  // namespace

bool LoadFontTable()
{
    FreeFontTable();
    g.loaded = true;
    HDC dc = GetDC(nullptr);
    if (!dc)
        return false;
    LOGFONTA gui = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui);
    g.table.assign(2, MakeEntry(gui.lfFaceName, "", 0, gui.lfCharSet));
    for (int i = 0; i < 2; ++i)
        FindDialogFont(dc, gui.lfFaceName, gui.lfCharSet, &g.table[size_t(i)], &g.range[i]);

    g.scriptCode = UInt8(NumberSetting(33024, 1, 49160));
    std::string largeFace = StringSetting(33026, "Helv", 49162);
    std::string smallFace = StringSetting(33028, "Helv", 49164);
    FindDialogFont(dc, largeFace.c_str(), g.scriptCode, &g.table[0], &g.range[0]);
    FindDialogFont(dc, smallFace.c_str(), g.scriptCode, &g.table[1], &g.range[1]);

    std::vector<FontEntry> trueType = AllTrueTypeFonts(dc);
    g.table.insert(g.table.end(), trueType.begin(), trueType.end());
    g.defaultTrueType = ChooseDefaultTrueType(StringSetting(33025, "Arial", 49161));

    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    for (int i = 0; i < 2; ++i) {
        if (dpi > 96 && IsRaster(i))
            UseDefaultTrueType(i);
        if (IsRaster(i))
            WidenRasterRange(i);
    }
    FontSize_12 = SInt16(NumberSetting(33027, 12, 49163));
    FontSize_9 = SInt16(NumberSetting(33029, 9, 49165));
    if (IsRaster(0) && (FontSize_12 < g.range[0].min || FontSize_12 > g.range[0].max))
        UseDefaultTrueType(0);
    if (IsRaster(1) && (FontSize_9 < g.range[1].min || FontSize_9 > g.range[1].max))
        UseDefaultTrueType(1);
    char keep[16] = {};
    if (LoadResString(33041, keep, sizeof keep) <= 0 || std::atoi(keep) == 0) {
        FontSize_12 = FitDialogFontSize(0, FontSize_12);
        FontSize_9 = FitDialogFontSize(1, FontSize_9);
    }
    hLargeFont = MakeFont(FontSize_12, 0, 0, 0);
    hSmallFont = MakeFont(FontSize_9, 0, 1, 0);
    return true;
}

void FreeFontTable()
{
    if (hLargeFont)
        DeleteObject(hLargeFont);
    if (hSmallFont)
        DeleteObject(hSmallFont);
    hLargeFont = hSmallFont = nullptr;
    g = FontState{};
}

bool FontCharset(SInt16 fontNum, UInt8* charset)
{
    EnsureLoaded();
    const FontEntry* e = Entry(fontNum);
    if (e && charset)
        *charset = e->charset;
    return e != nullptr;
}

SInt16 FontTableCount()
{
    EnsureLoaded();
    return SInt16(g.table.size());
}

extern "C" void TBXAPI InitFonts()
{
}

extern "C" void TBXAPI SetFontLock(Boolean)
{
}

extern "C" void TBXAPI SetFractEnable(Boolean)
{
}

extern "C" void TBXAPI SetOutlinePreferred(Boolean)
{
}

extern "C" void TBXAPI getfontname(SInt16 fontNum, char* name)
{
    if (!name)
        return;
    EnsureLoaded();
    const FontEntry* e = Entry(fontNum);
    std::strcpy(name, e ? e->fullName : "");
}

extern "C" void TBXAPI getfnum(const char* name, SInt16* fontNum)
{
    if (!fontNum)
        return;
    *fontNum = 0;
    if (!name)
        return;
    EnsureLoaded();
    for (size_t i = 2; i < g.table.size(); ++i)
        if (std::strcmp(g.table[i].fullName, name) == 0) {
            *fontNum = SInt16(i);
            return;
        }
    for (size_t i = 2; i < g.table.size(); ++i)
        if (g.table[i].charset == g.scriptCode && std::strcmp(g.table[i].face, name) == 0) {
            *fontNum = SInt16(i);
            return;
        }
}

extern "C" void TBXAPI GetFNum(ConstStr255Param name, SInt16* fontNum)
{
    char text[256] = {};
    if (name)
        std::memcpy(text, name + 1, name[0]);
    getfnum(name ? text : nullptr, fontNum);
}

extern "C" Boolean TBXAPI RealFont(SInt16 fontNum, SInt16 size)
{
    EnsureLoaded();
    if (!Entry(fontNum))
        return false;
    HFONT font = MakeFont(size, 0, fontNum, 0);
    if (!font)
        return false;
    DeleteObject(font);
    return true;
}

extern "C" void* TBXAPI FMSwapFont(const void* input)
{
    static unsigned char output[28];
    if (!input)
        return nullptr;
    std::memcpy(output, input, sizeof output);
    return output;
}

extern "C" void TBXAPI GetDefaultWindowsFont(char* buffer, SInt16 size)
{
    EnsureLoaded();
    const FontEntry* e = Entry(g.defaultTrueType);
    if (buffer && e && SInt16(std::strlen(e->fullName)) < size)
        std::strcpy(buffer, e->fullName);
}

extern "C" void TBXAPI GetWindowsFontAttribs(SInt16 fontNum, char* face, UInt8* charset)
{
    EnsureLoaded();
    const FontEntry* e = Entry(fontNum);
    if (face)
        std::strcpy(face, e ? e->face : "");
    if (charset)
        *charset = e ? e->charset : 0;
}

SInt16 BestFontForFace(const char* face, UInt8 charset)
{
    EnsureLoaded();
    size_t n = g.table.size();
    for (size_t i = 2; i < n; ++i)
        if (g.table[i].charset == charset && std::strcmp(g.table[i].face, face) == 0)
            return SInt16(i);
    if (charset == g.scriptCode)
        return g.defaultTrueType;
    for (size_t i = 2; i < n; ++i)
        if (g.table[i].charset == charset)
            return SInt16(i);
    for (size_t i = 2; i < n; ++i)
        if (std::strcmp(g.table[i].face, face) == 0)
            return SInt16(i);
    return g.defaultTrueType;
}

extern "C" SInt16 TBXAPI AddSubstFont(const char* face, UInt8 charset)
{
    EnsureLoaded();
    SInt16 next = SInt16(g.table.size() + g.substitutes.size());
    if (!face)
        return next;
    g.substitutes.push_back(BestFontForFace(face, charset));
    return next;
}

extern "C" HFONT TBXAPI MakeFont(SInt16 size, UInt8 style, SInt16 fontNum, double angle)
{
    EnsureLoaded();
    if (size == 0)
        size = FontSize_12;
    SInt16 count = SInt16(g.table.size());
    if (fontNum < 0 || fontNum >= count + SInt16(g.substitutes.size()))
        fontNum = g.defaultTrueType;
    else if (fontNum >= count)
        fontNum = g.substitutes[size_t(fontNum - count)];
    if ((fontNum == 0 || fontNum == 1) && IsRaster(fontNum) &&
        (size < g.range[fontNum].min || size > g.range[fontNum].max))
        fontNum = g.defaultTrueType;

    LOGFONTA lf = {};
    lf.lfHeight = -size;
    lf.lfEscapement = lf.lfOrientation = LONG(angle * 572.9577951308232);
    lf.lfWeight = (style & bold) ? (size > FontSize_9 ? FW_BOLD : FW_SEMIBOLD) : FW_NORMAL;
    lf.lfItalic = (style & italic) ? 1 : 0;
    lf.lfUnderline = (style & underline) ? 1 : 0;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    if (const FontEntry* e = Entry(fontNum)) {
        lf.lfCharSet = e->charset;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", e->face);
        if (fontNum > 1) {
            if (e->type & kTrueType) {
                lf.lfOutPrecision = 7;
                lf.lfClipPrecision = 0x21;
            } else if (e->type & kRaster) {
                lf.lfOutPrecision = 6;
                lf.lfClipPrecision = 1;
            }
        }
    }
    lf.lfQuality = fontNum > 1 ? PROOF_QUALITY : DEFAULT_QUALITY;
    return CreateFontIndirectA(&lf);
}
