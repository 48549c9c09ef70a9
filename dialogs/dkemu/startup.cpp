#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "include/registry.h"
#include "include/resources.h"
#include "include/system.h"

#include "dkemu.h"
#include "slots.h"

// What DKInit sets up for the whole library beside its tables: its own
// resources, the settings of the init record, shared GDI objects, the
// context-help window class, the frame hook, and the tooltips of palettes.

namespace dkemu {

namespace {

constexpr SInt16 kOwnStrings = 32767;
constexpr SInt16 kOwnDragDropMenu = 32766;
constexpr SInt16 kOwnEditMenu = 32767;

struct Resources {
    SInt16 resFile = -1;
    HWND frame = nullptr;
    HWND client = nullptr;
    SInt16 editMenuId = 0;
    SInt16 dragDropMenuId = 0;
    char alertTitles[3][32] = {};
    bool programActive = true;
    bool tooltipsEnabled = true;
    int smallCaptionHeight = 0;
    HFONT helpFont = nullptr;
    HBRUSH dottedBrush = nullptr;
    HCURSOR cursor = nullptr;
    HICON icon = nullptr;
    HBRUSH faceBrush = nullptr;
    bool helpClass = false;
    bool itemClasses = false;
    bool frameHooked = false;
    DWORD overlay = 0;
} g_res;

// The frame's previous procedure is kept on the frame itself: when the
// program subclassed the frame after DKInit, the hook stays in the chain
// after DKExit (its successor still calls it) and then only passes
// messages on; a later DKInit finds it there and does not chain it twice.
const char kPreviousFrameProc[] = "DKEmuPreviousFrameProc";

LRESULT CALLBACK FrameHookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, kPreviousFrameProc));
    if (g_res.frameHooked && window == g_res.frame) {
        if (message == WM_ACTIVATEAPP) {
            g_res.programActive = wParam != 0;
            if (g_res.tooltipsEnabled)
                ActivateAllTooltips(wParam != 0);
        } else if (message == WM_DISPLAYCHANGE) {
            MonitorsChanged();
        }
    }
    if (message == WM_NCDESTROY)
        RemovePropA(window, kPreviousFrameProc);
    return previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                    : DefWindowProcA(window, message, wParam, lParam);
}

void HookFrame()
{
    HWND frame = g_res.frame;
    if (!frame || !IsWindow(frame) || frame == GetDesktopWindow())
        return;
    if (!GetPropA(frame, kPreviousFrameProc)) {
        auto previous = GetWindowLongPtrA(frame, GWLP_WNDPROC);
        if (!SetPropA(frame, kPreviousFrameProc, reinterpret_cast<HANDLE>(previous)))
            return;
        SetWindowLongPtrA(frame, GWLP_WNDPROC, LONG_PTR(FrameHookProc));
    }
    g_res.frameHooked = true;
}

// The hook comes off only while it is still the frame's procedure: a later
// subclass of the frame keeps its chain.
void UnhookFrame()
{
    HWND frame = g_res.frame;
    g_res.frameHooked = false;
    if (!frame || !IsWindow(frame) ||
        reinterpret_cast<WNDPROC>(GetWindowLongPtrA(frame, GWLP_WNDPROC)) != FrameHookProc)
        return;
    SetWindowLongPtrA(frame, GWLP_WNDPROC, LONG_PTR(GetPropA(frame, kPreviousFrameProc)));
    RemovePropA(frame, kPreviousFrameProc);
}

HWND ToolWindowOf(DialogEntry* d, ItemEntry* e)
{
    HWND w = e->control && *e->control ? (**e->control).contrlHwnd : nullptr;
    if (w && (e->type == dk::DKItemPopupMenu || e->type == dk::DKItemOther))
        if (HWND child = GetWindow(w, GW_CHILD))
            w = child;
    (void)d;
    return w;
}

enum class ToolForm { None, Window, Rectangle };

ToolForm FormOf(SInt16 type, bool enabled)
{
    switch (type) {
    case 14:
    case 17:
    case 18: return ToolForm::Rectangle;
    case 5:
    case 7:
    case 15:
    case 16: return ToolForm::None;
    default:
        return type >= 1 && type <= 22 ? (enabled ? ToolForm::Window : ToolForm::Rectangle) : ToolForm::None;
    }
}

TOOLINFOA ToolOf(DialogEntry* d, SInt16 item, ToolForm form)
{
    TOOLINFOA t = {};
    t.cbSize = sizeof t;
    t.hwnd = d->Hwnd();
    t.lpszText = LPSTR_TEXTCALLBACKA;
    ItemEntry* e = d->Item(item);
    if (form == ToolForm::Window) {
        t.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        t.uId = UINT_PTR(ToolWindowOf(d, e));
    } else {
        t.uId = UINT_PTR(d->firstControl + item);
        Rect r;
        GetItemClientRect(e->control, &r);
        t.rect = {r.left, r.top, r.right, r.bottom};
    }
    return t;
}

HWND TooltipOf(DialogHandle dialog)
{
    DialogEntry* owner = Entry(OwnerDialog(dialog));
    return owner ? owner->tooltipWindow : nullptr;
}

}  // namespace

const char* const kAlertTitleDefaults[3] = {"Error!", "Warning!", "Information"};

HMODULE Module()
{
    HMODULE m = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&Module), &m);
    return m;
}

SInt16 OwnResFile()
{
    return g_res.resFile;
}

HWND FrameWindow()
{
    return g_res.frame;
}

HBRUSH DottedBrush()
{
    return g_res.dottedBrush;
}

DWORD ItemOverlaySetting()
{
    return g_res.overlay;
}

int InitDialogResources(const dk::DKInitRec* record)
{
    g_res = Resources{};
    g_res.resFile = OpenModuleRes(Module());
    if (g_res.resFile == -1)
        return 0;
    g_res.frame = record->frameWindow ? static_cast<HWND>(record->frameWindow) : GetDesktopWindow();
    g_res.client = record->clientWindow ? static_cast<HWND>(record->clientWindow) : g_res.frame;
    g_res.editMenuId = record->editMenuId;
    bool atLeast104 = record->majorVersion > 1 ||
                      (record->majorVersion == 1 && (record->minorVersion > 0 || record->revision >= 4));
    g_res.dragDropMenuId = atLeast104 ? record->dragDropMenuId : 0;
    {
        UsingResFile own(g_res.resFile);
        const char* given[3] = {record->stopTitle, record->cautionTitle, record->noteTitle};
        for (int i = 0; i < 3; ++i) {
            if (given[i][0]) {
                std::memcpy(g_res.alertTitles[i], given[i], 31);
            } else {
                char text[256] = {};
                getindstring(text, kOwnStrings, SInt16(12 + i));
                std::snprintf(g_res.alertTitles[i], sizeof g_res.alertTitles[i], "%s", text[0] ? text : kAlertTitleDefaults[i]);
            }
        }
    }
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    bool ok = SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    if (ok) {
        g_res.smallCaptionHeight = metrics.iSmCaptionHeight;
        g_res.helpFont = CreateFontIndirectA(&metrics.lfStatusFont);
        static const WORD kDots[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        HBITMAP dots = CreateBitmap(8, 8, 1, 1, kDots);
        g_res.dottedBrush = dots ? CreatePatternBrush(dots) : nullptr;
        if (dots)
            DeleteObject(dots);
        g_res.cursor = static_cast<HCURSOR>(LoadImageA(Module(), MAKEINTRESOURCEA(32767), IMAGE_CURSOR, 0, 0, LR_SHARED));
        g_res.icon = static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(32766), IMAGE_ICON, 0, 0, LR_SHARED));
        g_res.faceBrush = CreateSolidBrush(GetSysColor(COLOR_3DFACE));
        WNDCLASSA help = {};
        help.style = CS_SAVEBITS;
        help.lpfnWndProc = DefWindowProcA;
        help.hInstance = GetModuleHandleA(nullptr);
        help.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
        help.lpszClassName = "DKEmuContextHelpClass";
        g_res.helpClass = RegisterClassA(&help) != 0;
        g_res.itemClasses = g_res.helpClass && RegisterItemClasses();
    }
    if (!ok || !g_res.helpFont || !g_res.dottedBrush || !g_res.cursor || !g_res.icon || !g_res.faceBrush ||
        !g_res.helpClass || !g_res.itemClasses) {
        ReleaseDialogResources();
        return 0;
    }
    HookFrame();
    DWORD size = sizeof g_res.overlay;
    if (!GetRegistryData(nullptr, "Dialog Rectangles", "Show Dialog Item Ids and Rectangles", &g_res.overlay, &size,
                         REG_DWORD)) {
        g_res.overlay = 0;
        SetRegistryData(nullptr, "Dialog Rectangles", "Show Dialog Item Ids and Rectangles", &g_res.overlay,
                        sizeof g_res.overlay, REG_DWORD);
    }
    return 1;
}

void ReleaseDialogResources()
{
    for (HGDIOBJ* o : {reinterpret_cast<HGDIOBJ*>(&g_res.helpFont), reinterpret_cast<HGDIOBJ*>(&g_res.dottedBrush),
                       reinterpret_cast<HGDIOBJ*>(&g_res.faceBrush)})
        if (*o) {
            DeleteObject(*o);
            *o = nullptr;
        }
    if (g_res.resFile != -1)
        CloseModuleRes(g_res.resFile);
    g_res.resFile = -1;
    if (g_res.helpClass)
        UnregisterClassA("DKEmuContextHelpClass", GetModuleHandleA(nullptr));
    g_res.helpClass = false;
    UnregisterItemClasses();
    g_res.itemClasses = false;
    UnhookFrame();
}

void GetLibraryVersion(UInt8* major, UInt8* minor, UInt8* revision)
{
    for (UInt8* out : {major, minor, revision})
        if (out)
            *out = 0;
    HRSRC found = FindResourceA(Module(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));
    HGLOBAL loaded = found ? LoadResource(Module(), found) : nullptr;
    const BYTE* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    DWORD size = found ? SizeofResource(Module(), found) : 0;
    if (!data || size < 2)
        return;
    DWORD length = *reinterpret_cast<const WORD*>(data);
    if (length > size)
        length = size;
    for (DWORD at = 4; at + 16 <= length; at += 4) {
        const DWORD* words = reinterpret_cast<const DWORD*>(data + at);
        if (words[0] != 0xFEEF04BD)
            continue;
        DWORD high = words[2], low = words[3];
        if (major)
            *major = UInt8(high >> 16);
        if (minor)
            *minor = UInt8(high);
        if (revision)
            *revision = UInt8(low >> 16);
        return;
    }
}

void CreateDialogTooltips(DialogHandle dialog)
{
    DialogEntry* d = Entry(dialog);
    if (!d || !d->Hwnd())
        return;
    if (d->kind == dk::DKKindModal)
        SetWindowLongA(d->Hwnd(), GWL_EXSTYLE, GetWindowLongA(d->Hwnd(), GWL_EXSTYLE) | WS_EX_CONTEXTHELP);
    if (d->kind != dk::DKKindPalette)
        return;
    HWND tip = CreateWindowExA(0, "tooltips_class32", nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, d->Hwnd(), nullptr, GetModuleHandleA(nullptr), nullptr);
    d = Entry(dialog);
    if (!tip)
        return;
    d->tooltipWindow = tip;
    SendMessageA(tip, TTM_ACTIVATE, g_res.tooltipsEnabled && g_res.programActive, 0);
    for (DialogHandle h = dialog; h; h = NextTabPage(h)) {
        for (SInt16 i = 1; i <= Entry(h)->itemCount; ++i) {
            ToolForm form = FormOf(Entry(h)->Item(i)->type, true);
            if (form == ToolForm::None)
                continue;
            TOOLINFOA t = ToolOf(Entry(h), i, form);
            SendMessageA(tip, TTM_ADDTOOLA, 0, LPARAM(&t));
        }
    }
}

void DestroyDialogTooltips(DialogHandle dialog)
{
    DialogEntry* d = Entry(dialog);
    if (d && d->tooltipWindow) {
        DestroyWindow(d->tooltipWindow);
        Entry(dialog)->tooltipWindow = nullptr;
    }
}

void UpdateItemTool(DialogHandle dialog, SInt16 item, bool add)
{
    HWND tip = TooltipOf(dialog);
    DialogEntry* d = Entry(dialog);
    ItemEntry* e = d ? d->Item(item) : nullptr;
    if (!tip || !e)
        return;
    HWND w = e->control && *e->control ? (**e->control).contrlHwnd : nullptr;
    ToolForm form = FormOf(e->type, w && IsWindowEnabled(w));
    if (form == ToolForm::None)
        return;
    TOOLINFOA t = ToolOf(d, item, form);
    SendMessageA(tip, add ? TTM_ADDTOOLA : TTM_DELTOOLA, 0, LPARAM(&t));
}

void SwitchItemTool(DialogHandle dialog, SInt16 item, bool enabled)
{
    HWND tip = TooltipOf(dialog);
    DialogEntry* d = Entry(dialog);
    ItemEntry* e = d ? d->Item(item) : nullptr;
    if (!tip || !e || FormOf(e->type, true) != ToolForm::Window)
        return;
    TOOLINFOA old = ToolOf(d, item, enabled ? ToolForm::Rectangle : ToolForm::Window);
    if (!SendMessageA(tip, TTM_GETTOOLINFOA, 0, LPARAM(&old)))
        return;  // not registered, for example while the item is hidden
    SendMessageA(tip, TTM_DELTOOLA, 0, LPARAM(&old));
    TOOLINFOA now = ToolOf(d, item, enabled ? ToolForm::Window : ToolForm::Rectangle);
    SendMessageA(tip, TTM_ADDTOOLA, 0, LPARAM(&now));
}

void ActivateAllTooltips(bool on)
{
    for (DialogHandle h = Lib().dialogs; h; h = Entry(h)->next)
        if (Entry(h)->kind == dk::DKKindPalette && Entry(h)->tooltipWindow)
            SendMessageA(Entry(h)->tooltipWindow, TTM_ACTIVATE, on, 0);
}

void TBXAPI_SLOT DKEnableTooltips()
{
    g_res.tooltipsEnabled = true;
    if (g_res.programActive)
        ActivateAllTooltips(true);
}

void TBXAPI_SLOT DKDisableTooltips()
{
    g_res.tooltipsEnabled = false;
    if (g_res.programActive)
        ActivateAllTooltips(false);
}

}  // namespace dkemu
