#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "controls/ctlinternal.h"
#include "include/emulation.h"
#include "include/quickdraw.h"
#include "include/registry.h"
#include "include/resources.h"
#include "include/text.h"
#include "include/windowmgr.h"
#include "quickdraw/qdinternal.h"

// The Appearance client: registration of the Appearance classes, the nine
// Appearance fonts, the class defaults and the 'font' tag.

using namespace ctl;

namespace {

enum : UInt16 {
    kStrExtraSmallFace = 33030, kStrExtraSmallHeight = 33031, kStrExtraSmallWeight = 33032,
    kStrFontSection = 49159, kStrExtraSmallFontName = 49166, kStrExtraSmallHeightName = 49167,
    kStrExtraSmallWeightName = 49168,
};

struct AppearanceState {
    bool registered = false;
    HFONT fonts[9] = {};
    void* listFilter = nullptr;
    ControlKeyFilterProcPtr editFilter = nullptr;
} g_app;

AppearanceBases g_bases = {};

LONG StringNumber(UInt16 id, LONG fallback)
{
    char text[32] = {};
    if (LoadResString(id, text, sizeof text) <= 0)
        return fallback;
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    return end == text ? fallback : static_cast<LONG>(v);
}

HFONT MakeExtraSmallFont()
{
    LOGFONTA lf = {};
    lf.lfCharSet = static_cast<BYTE>(FontScript());
    lf.lfHeight = static_cast<LONG>(GetRegistryDword(kStrFontSection, kStrExtraSmallHeightName,
                                                     StringNumber(kStrExtraSmallHeight, 12), 1));
    lf.lfWeight = static_cast<LONG>(GetRegistryDword(kStrFontSection, kStrExtraSmallWeightName,
                                                     StringNumber(kStrExtraSmallWeight, 700), 1));
    char face[LF_FACESIZE] = {};
    if (LoadResString(kStrExtraSmallFace, face, sizeof face) <= 0)
        strcpy(face, "Arial");
    GetRegistryString(kStrFontSection, kStrExtraSmallFontName, face, sizeof face, 1);
    face[LF_FACESIZE - 1] = 0;
    strcpy(lf.lfFaceName, face);
    return CreateFontIndirectA(&lf);
}

void MakeFonts()
{
    g_app.fonts[0] = hLargeFont;
    g_app.fonts[4] = hSmallFont;
    const UInt8 styles[3] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        g_app.fonts[1 + i] = MakeFont(FontSize_12, styles[i], 0, 0);
        g_app.fonts[5 + i] = MakeFont(FontSize_9, styles[i], 1, 0);
    }
    g_app.fonts[8] = MakeExtraSmallFont();
}

bool RegisterOwn(const char* name, WNDPROC proc, HINSTANCE instance)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

bool RegisterPopUpButton()
{
    WNDCLASSA wc = {};
    if (!GetClassInfoA(GetModuleHandleA(nullptr), "CDEF63", &wc))
        return false;
    g_bases.popup = wc.lpfnWndProc;
    WNDCLASSA own = {};
    own.lpfnWndProc = AppPopUpProc;
    own.hInstance = GetModuleHandleA(nullptr);
    own.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    own.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    own.lpszClassName = "AMCDEF25";
    return RegisterClassA(&own) != 0;
}

bool RegisterClassGroups()
{
    AppearanceBases& b = g_bases;
    if (!(RegisterSuperclass("STATIC", "AMCDEF130", AppMultiPartProc, &b.statik) &&
          RegisterSuperclass("SysTabControl32", "AMCDEF8", AppTabsProc, &b.tabs) &&
          RegisterOwn("NormalTabFocusClass", NormalTabFocusWndProc, hInst)))
        return false;
    if (!(RegisterSuperclass("STATIC", "AMCDEF16", AppUserPaneProc, &b.statik) &&
          RegisterSuperclass("STATIC", "AMCDEF16TAB", AppUserPaneProc, &b.statik)))
        return false;
    HMODULE comctl = GetModuleHandleA("ComCtl32.dll");
    if (comctl && GetProcAddress(comctl, "InitCommonControlsEx") &&
        !RegisterSuperclass("SysDateTimePick32", "AMCDEF15", AppClockProc, &b.datetime))
        return false;
    if (!RegisterSuperclass("EDIT", "AMCDEF17", AppEditProc, &b.edit))
        return false;
    if (!RegisterPopUpButton())
        return false;
    if (!(RegisterSuperclass("BUTTON", "AMCDEF2", AppButtonProc, &b.button) &&
          RegisterSuperclass("BUTTON", "AMCDEF23", AppButtonProc, &b.button) &&
          RegisterSuperclass("BUTTON", "AMCDEF129", AppButtonProc, &b.button)))
        return false;
    if (!(RegisterSuperclass("STATIC", "AMCDEF19", AppImageProc, &b.statik) &&
          RegisterSuperclass("STATIC", "AMCDEF20", AppImageProc, &b.statik)))
        return false;
    WNDCLASSA probe = {};
    for (const char* base : {"msctls_trackbar32", "msctls_progress32", "msctls_updown32", "SCROLLBAR"})
        if (!GetClassInfoA(nullptr, base, &probe))
            return false;
    RegisterSuperclass("msctls_trackbar32", "AMCDEF3", AppSliderProc, &b.trackbar);
    RegisterSuperclass("msctls_progress32", "AMCDEF5", AppProgressProc, &b.progress);
    RegisterSuperclass("msctls_updown32", "AMCDEF6", AppArrowsProc, &b.updown);
    if (!RegisterSuperclass("SCROLLBAR", "AMCDEF24", AppScrollBarProc, &b.scrollbar))
        return false;
    return RegisterSuperclass("STATIC", "AMCDEF9", AppSeparatorProc, &b.statik) &&
           RegisterSuperclass("STATIC", "AMCDEF18", AppStaticTextProc, &b.statik) &&
           RegisterSuperclass("BUTTON", "AMCDEF10", AppGroupBoxProc, &b.button);
}

int FontEntry(HFONT font)
{
    if (!font)
        return -1;
    for (int i = 0; i < 9; ++i)
        if (g_app.fonts[i] == font)
            return i;
    return -1;
}

// The font style record that a get answers for a window.
void CurrentStyle(HWND window, LONG leftBits, LONG rightBits, LONG centreBits, ControlFontStyleRec* rec)
{
    *rec = {};
    rec->flags = 7;
    int entry = FontEntry(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
    static const SInt16 kStyle[9] = {0, 1, 2, 4, 0, 1, 2, 4, 0};
    if (entry >= 0) {
        SInt16 family = entry < 4 ? -1 : entry < 8 ? -3 : -2;
        rec->font = rec->size = family;
        rec->style = kStyle[entry];
    }
    LONG style = GetWindowLongA(window, GWL_STYLE);
    if ((style & centreBits) == centreBits)
        rec->just = 1;
    else if ((style & rightBits) == rightBits)
        rec->just = -1;
    else if ((style & leftBits) == leftBits)
        rec->just = 0;
}

bool IsFamily(SInt16 n)
{
    return n == -1 || n == -2 || n == -3;
}

}  // namespace

namespace ctl {

AppearanceBases& Bases()
{
    return g_bases;
}

bool RegisterSuperclass(const char* base, const char* name, WNDPROC proc, WNDPROC* baseProc)
{
    WNDCLASSA wc = {};
    if (!GetClassInfoA(nullptr, base, &wc))
        return false;
    *baseProc = wc.lpfnWndProc;
    wc.lpfnWndProc = proc;
    wc.hInstance = hInst;
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

ControlKeyFilterProcPtr EditKeyFilter()
{
    return g_app.editFilter;
}

bool GetAppearanceClassDefaults(HWND window, const char* text, CNTLImage* image)
{
    *image = {};
    image->visible = 1;
    CopyCounted(image->title, text);
    char cls[64] = {};
    GetClassNameA(window, cls, sizeof cls);
    LONG style = GetWindowLongA(window, GWL_STYLE);
    auto is = [&](const char* name) { return lstrcmpiA(cls, name) == 0; };
    auto number = [&] { return static_cast<SInt16>(atoi(text)); };
    if (is("AMCDEF8")) {
        image->procID = 128;
        image->value = 1;
        image->title[0] = 0;
    } else if (is("AMCDEF9")) {
        image->procID = 144;
    } else if (is("AMCDEF10")) {
        image->procID = 160;
    } else if (is("AMCDEF15")) {
        image->procID = ((style & 1) && (style & 8)) ? 241 : 242;
    } else if (is("AMCDEF16")) {
        image->procID = 256;
        image->title[0] = 0;
    } else if (is("AMCDEF16TAB")) {
        image->procID = 256;
        image->value = 2;
        image->title[0] = 0;
    } else if (is("AMCDEF17")) {
        image->procID = (style & ES_WANTRETURN) ? 275 : (style & ES_PASSWORD) ? 274 : 272;
    } else if (is("AMCDEF18")) {
        image->procID = 288;
    } else if (is("AMCDEF19")) {
        image->procID = 304;
        image->max = number();
    } else if (is("AMCDEF20")) {
        image->procID = 320;
        image->max = number();
    } else if (is("AMCDEF23")) {
        switch (style & 0x1F) {
        case 0:
        case 1: image->procID = 368; break;
        case 2: image->procID = 369; break;
        case 4: image->procID = 370; break;
        default: return false;
        }
    } else if (is("AMCDEF25")) {
        image->procID = 401;
        image->min = number();
    } else if (is("AMCDEF130")) {
        image->procID = 2080;
        image->value = 1;
    } else if (is("CDEF133")) {
        image->procID = 2128;
    } else {
        return false;
    }
    return true;
}

}  // namespace ctl

bool TbxAppearanceRegistered()
{
    return g_app.registered;
}

HFONT TbxAppearanceFont(int entry)
{
    return entry >= 0 && entry < 9 ? g_app.fonts[entry] : nullptr;
}

extern "C" SInt32 TBXAPI RegisterAppearanceClient()
{
    if (g_app.registered)
        return appearanceClientRegisteredErr;
    g_app.registered = true;
    g_app.listFilter = nullptr;
    g_app.editFilter = nullptr;
    if (!RegisterClassGroups())
        return appearanceProcessRegisteredErr;
    MakeFonts();
    for (HFONT f : g_app.fonts) {
        if (!f) {
            UnregisterAppearanceClient();
            return appearanceProcessRegisteredErr;
        }
    }
    return 0;
}

extern "C" SInt32 TBXAPI UnregisterAppearanceClient()
{
    for (int i : {1, 2, 3, 5, 6, 7, 8})
        if (g_app.fonts[i])
            DeleteObject(g_app.fonts[i]);
    for (HFONT& f : g_app.fonts)
        f = nullptr;
    g_app.registered = false;
    return 0;
}

extern "C" void TBXAPI InstallControlFilterProc(SInt16 procID, void* proc)
{
    if (procID == 272)
        g_app.editFilter = reinterpret_cast<ControlKeyFilterProcPtr>(proc);
    else if (procID == 352)
        g_app.listFilter = proc;
}

extern "C" HFONT TBXAPI GetFontFromFontStyleRec(const ControlFontStyleRec* style)
{
    if (!style)
        return nullptr;
    SInt16 number = (style->flags & 4) ? style->size : style->font;
    int base;
    switch (number) {
    case -1: base = 0; break;
    case -3: base = 4; break;
    case -2: return g_app.fonts[8];
    default: return nullptr;
    }
    if (style->style & 1)
        return g_app.fonts[base + 1];
    if (style->style & 2)
        return g_app.fonts[base + 2];
    if (style->style & 4)
        return g_app.fonts[base + 3];
    return g_app.fonts[base];
}

extern "C" OSErr TBXAPI SetGetFontStyleTag(HWND window, UINT message, ControlDataBlock* block, LONG leftBits,
                                           LONG rightBits, LONG centreBits)
{
    if (!block)
        return paramErr;
    auto* data = static_cast<ControlFontStyleRec*>(block->data);
    if (message == kCtlMsgGetData) {
        if (data && block->size < static_cast<SInt32>(sizeof(ControlFontStyleRec)))
            return paramErr;
        block->size = sizeof(ControlFontStyleRec);
        if (data)
            CurrentStyle(window, leftBits, rightBits, centreBits, data);
        return noErr;
    }
    if (block->size < static_cast<SInt32>(sizeof(ControlFontStyleRec)))
        return paramErr;
    if (!data)
        return noErr;
    ControlFontStyleRec merged;
    CurrentStyle(window, leftBits, rightBits, centreBits, &merged);
    if ((data->flags & 1) && IsFamily(data->font))
        merged.font = data->font;
    if (data->flags & 2)
        merged.style = data->style;
    if ((data->flags & 4) && IsFamily(data->size))
        merged.size = merged.font = data->size;
    if (data->flags & 8)
        memcpy(merged.foreColor, data->foreColor, sizeof merged.foreColor);
    if (data->flags & 0x10)
        memcpy(merged.backColor, data->backColor, sizeof merged.backColor);
    if (data->flags & 0x20)
        merged.mode = data->mode;
    if (data->flags & 0x40)
        merged.just = data->just;
    HFONT font = GetFontFromFontStyleRec(&merged);
    if (font && font != reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)))
        SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (data->flags & 0x40) {
        LONG style = GetWindowLongA(window, GWL_STYLE) & ~(leftBits | rightBits | centreBits);
        style |= merged.just == 0 ? leftBits : merged.just == -1 ? rightBits : centreBits;
        SetWindowLongA(window, GWL_STYLE, style);
    }
    return noErr;
}

namespace ctl {

HRGN TakeUpdateRegion(HWND window)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (region && GetUpdateRgn(window, region, FALSE) <= NULLREGION) {
        DeleteObject(region);
        return nullptr;
    }
    return region;
}

void HandUpdateToOwner(HWND window, HRGN region, const RECT* area, bool onlyInUpdate)
{
    ControlPtr c = Record(window);
    if (!region || !c || !c->contrlOwner)
        return;
    GrafPtr port = static_cast<GrafPtr>(c->contrlOwner);
    if (area) {
        HRGN limit = CreateRectRgnIndirect(area);
        CombineRgn(region, region, limit, RGN_AND);
        DeleteObject(limit);
    }
    POINT origin = {0, 0};
    MapWindowPoints(window, port->hWnd, &origin, 1);
    OffsetRgn(region, origin.x, origin.y);
    bool subtract = !onlyInUpdate || port->updateDepth >= 1;
    if (subtract && port->visRgn && qdi::RegionToWin32(port->visRgn))
        CombineRgn(region, region, (*port->visRgn)->hRgn, RGN_DIFF);
    RECT box;
    if (GetRgnBox(region, &box) > NULLREGION)
        InvalidateUpdateRgn(c->contrlOwner, region, 2, 1);
}

LRESULT PaintThenHandToOwner(HWND window, WNDPROC base, WPARAM wParam, LPARAM lParam)
{
    HRGN region = TakeUpdateRegion(window);
    LRESULT r = CallWindowProcA(base, window, WM_PAINT, wParam, lParam);
    HandUpdateToOwner(window, region, nullptr, false);
    if (region)
        DeleteObject(region);
    return r;
}

}  // namespace ctl
