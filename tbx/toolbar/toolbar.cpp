#include <cstring>
#include <string>
#include <vector>
#include "client.h"
#include "include/appinterface.h"
#include "include/emulation.h"
#include "include/events.h"
#include "include/managers.h"
#include "include/menus.h"
#include "include/registry.h"
#include "include/resources.h"
#include "include/statusbar.h"
#include "include/toolbar.h"
#include "include/windowmgr.h"
#include "toolbar/barimages.h"
#include "toolbar/barstate.h"

// Creation of the toolbar, its images and buttons, the button states that
// follow the menus, and the stored button list.

using namespace tbxbars;
using namespace tbxbar;

namespace {

constexpr ResType kImagesType = FourCC("TIMG");
constexpr ResType kDefaultsType = FourCC("TBDS");
constexpr ResType kVersionType = FourCC("MVER");
constexpr SInt16 kListId = 1000;
constexpr int kImageBase = 31000;
constexpr int kMenuImageSize = 16;  // images side by side in a strip

TbxHookLink g_frameLink;
TbxHookLink g_generalLink;

std::vector<uint8_t> ResourceBytes(ResType type, SInt16 id)
{
    std::vector<uint8_t> bytes;
    Handle h = GetResource(type, id);
    if (h && *h) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
        bytes.assign(p, p + MemHandleSize(h));
    }
    if (h)
        ReleaseResource(h);
    return bytes;
}

UInt32 LayoutVersion()
{
    std::vector<uint8_t> v = ResourceBytes(kVersionType, 1);
    return v.size() >= 4 ? UInt32(v[0] | v[1] << 8 | v[2] << 16 | UInt32(v[3]) << 24) : 0;
}

bool BuildImageTable()
{
    BarState& b = Bars();
    if (!b.images.empty())
        return true;
    std::vector<uint8_t> timg = ResourceBytes(kImagesType, kListId);
    if (!ParseImageTable(timg.data(), timg.size(), b.images))
        return false;
    b.builtInImages = b.images.size();
    return true;
}

void FreeAddOnImages()
{
    BarState& b = Bars();
    for (HBITMAP h : b.addOnBitmaps)
        if (h)
            DeleteObject(h);
    b.addOnBitmaps.clear();
    if (b.images.size() > b.builtInImages)
        b.images.resize(b.builtInImages);
}

void LoadAddOnImages()
{
    FreeAddOnImages();
    ToolbarImagesProcPtr proc = TbxApplicationInterface()->toolbarImages;
    SInt16 count = 0;
    if (!proc || !proc(nullptr, nullptr, nullptr, &count) || count <= 0)
        return;
    std::vector<SInt16> groups(static_cast<size_t>(count)), counts(static_cast<size_t>(count));
    std::vector<HBITMAP> bitmaps(static_cast<size_t>(count));
    if (!proc(groups.data(), counts.data(), bitmaps.data(), &count))
        return;
    BarState& b = Bars();
    for (SInt16 i = 0; i < count && size_t(i) < groups.size(); ++i) {
        ImageEntry e;
        e.menu = groups[size_t(i)];
        e.count = counts[size_t(i)];
        b.images.push_back(e);
        b.addOnBitmaps.push_back(bitmaps[size_t(i)]);
    }
}

}  // namespace

HBITMAP TbxToolbarImageStrip(SInt16 menu, SInt16 index, int* left)
{
    BarState& b = Bars();
    for (size_t i = b.builtInImages; i < b.images.size(); ++i) {
        const ImageEntry& e = b.images[i];
        if (e.menu != menu || index < 0 || index >= e.count)
            continue;
        HBITMAP strip = b.addOnBitmaps[i - b.builtInImages];
        BITMAP info = {};
        if (!strip || !GetObjectA(strip, sizeof info, &info) || (index + 1) * kMenuImageSize > info.bmWidth)
            return nullptr;
        *left = index * kMenuImageSize;
        return strip;
    }
    return nullptr;
}

namespace {

// Light grey as the display stores it (what SetPixel keeps of it in a
// screen-compatible bitmap).
COLORREF DisplayGrey(HDC screen)
{
    HBITMAP probe = CreateCompatibleBitmap(screen, 1, 1);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, probe);
    COLORREF grey = SetPixel(dc, 0, 0, RGB(192, 192, 192));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(probe);
    return grey;
}

// A strip with a colour table keeps its depth: only the table's light grey
// entries become the button face.
HBITMAP FacedColourTable(HDC dc, HBITMAP source, const DIBSECTION& dib, COLORREF grey)
{
    int bits = dib.dsBmih.biBitCount;
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info = {};
    HGDIOBJ old = SelectObject(dc, source);
    UINT colours = GetDIBColorTable(dc, 0, 1u << bits, info.colours);
    SelectObject(dc, old);
    if (!colours || !dib.dsBm.bmBits)
        return nullptr;
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (UINT i = 0; i < colours; ++i) {
        RGBQUAD& c = info.colours[i];
        if (RGB(c.rgbRed, c.rgbGreen, c.rgbBlue) == grey)
            c = {GetBValue(face), GetGValue(face), GetRValue(face), 0};
    }
    info.header = dib.dsBmih;
    info.header.biSize = sizeof info.header;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = colours;
    info.header.biClrImportant = 0;
    size_t stride = ((size_t(dib.dsBm.bmWidth) * size_t(bits) + 31) / 32) * 4;
    void* pixels = nullptr;
    HBITMAP result = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (result && pixels) {
        GdiFlush();
        std::memcpy(pixels, dib.dsBm.bmBits, stride * size_t(dib.dsBm.bmHeight));
    }
    return result;
}

// Deeper strips are read as 24-bit pixels; the light grey ones become the
// button face.
HBITMAP FacedPixels(HDC dc, HBITMAP source, const BITMAP& bm, COLORREF grey)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    size_t stride = ((size_t(bm.bmWidth) * 3 + 3) / 4) * 4;
    std::vector<BYTE> pixels(stride * size_t(bm.bmHeight));
    if (!GetDIBits(dc, source, 0, UINT(bm.bmHeight), pixels.data(), &info, DIB_RGB_COLORS))
        return nullptr;
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (size_t row = 0; row < size_t(bm.bmHeight); ++row)
        for (size_t x = 0; x < size_t(bm.bmWidth); ++x) {
            BYTE* p = &pixels[row * stride + x * 3];  // blue, green, red
            if (RGB(p[2], p[1], p[0]) == grey) {
                p[0] = GetBValue(face);
                p[1] = GetGValue(face);
                p[2] = GetRValue(face);
            }
        }
    void* bits = nullptr;
    HBITMAP result = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (result && bits) {
        GdiFlush();
        std::memcpy(bits, pixels.data(), pixels.size());
    }
    return result;
}

// A copy of the strip whose light grey, as the display renders it, is the
// button face; the source stays as it is.
HBITMAP WithButtonFace(HBITMAP source)
{
    DIBSECTION dib = {};
    int size = GetObjectA(source, sizeof dib, &dib);
    if (size < int(sizeof(BITMAP)) || dib.dsBm.bmWidth <= 0 || dib.dsBm.bmHeight <= 0)
        return nullptr;
    HDC screen = GetDC(nullptr);
    COLORREF grey = DisplayGrey(screen);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP result = size == int(sizeof dib) && dib.dsBmih.biBitCount <= 8
                         ? FacedColourTable(dc, source, dib, grey)
                         : FacedPixels(dc, source, dib.dsBm, grey);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return result;
}

int AddImages(HBITMAP bitmap, int count)
{
    BarState& b = Bars();
    HBITMAP faced = bitmap ? WithButtonFace(bitmap) : nullptr;
    if (!faced)
        return -1;
    TBADDBITMAP add = {nullptr, reinterpret_cast<UINT_PTR>(faced)};
    // The toolbar keeps the bitmap for its life.
    return int(SendMessageA(b.toolbar, TB_ADDBITMAP, WPARAM(count), reinterpret_cast<LPARAM>(&add)));
}

void LoadToolbarImages()
{
    BarState& b = Bars();
    for (size_t i = 0; i < b.images.size(); ++i) {
        ImageEntry& e = b.images[i];
        e.first = -1;
        if (i < b.builtInImages) {
            // A DIB section keeps the strip's colour table, if it has one.
            HRSRC found = nullptr;
            HMODULE module = SearchWinResource(MAKEINTRESOURCEA(kImageBase + e.menu), RT_BITMAP, &found);
            HBITMAP strip = found ? static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(kImageBase + e.menu),
                                                                     IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))
                                  : nullptr;
            e.first = AddImages(strip, e.count);
            if (strip)
                DeleteObject(strip);
        } else {
            e.first = AddImages(b.addOnBitmaps[i - b.builtInImages], e.count);
        }
    }
}

void AddButton(UInt32 command, BYTE style, int image)
{
    TBBUTTON button = {};
    button.iBitmap = image;
    button.idCommand = int(command);
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = style;
    SendMessageA(Bars().toolbar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
}

void AddButtons(const std::vector<SavedButton>& list, bool fromSavedList)
{
    BarState& b = Bars();
    bool previousSeparator = false;
    for (const SavedButton& s : list) {
        UInt32 command = s.command;
        if (s.addOn) {
            StoredButtonToCommandProcPtr proc = TbxApplicationInterface()->storedButtonToCommand;
            command = proc ? UInt32(proc(s.saved.a, s.saved.b, s.saved.c, s.saved.d)) : 0;
            if (!command)
                continue;
        } else if (s.style == kStyleSeparator || command == 0) {
            if (!previousSeparator)
                AddButton(0, TBSTYLE_SEP, 0);
            previousSeparator = true;
            continue;
        }
        int image = ImageOfCommand(b.images, command);
        if (image < 0 && fromSavedList && !s.addOn)
            continue;
        AddButton(command, s.style == kStyleCheck ? TBSTYLE_CHECK : TBSTYLE_BUTTON, image < 0 ? I_IMAGENONE : image);
        previousSeparator = false;
    }
}

void FillButtons()
{
    std::vector<uint8_t> saved(4096);
    DWORD size = DWORD(saved.size());
    std::vector<SavedButton> list;
    if (GetRegistryData(kToolKey, nullptr, "State", saved.data(), &size, REG_BINARY) &&
        ParseSavedList(saved.data(), size, LayoutVersion(), list)) {
        AddButtons(list, true);
        return;
    }
    std::vector<uint8_t> tbds = ResourceBytes(kDefaultsType, kListId);
    AddButtons(ParseDefaultList(tbds.data(), tbds.size()), false);
}

void MeasureButton()
{
    BarState& b = Bars();
    TBBUTTON button = {};
    button.iBitmap = STD_FILENEW;
    button.idCommand = 1;
    button.fsState = TBSTATE_ENABLED;
    HWND probe = CreateToolbarEx(hFrameWnd, 0x44000001, kToolbarId, 1, HINST_COMMCTRL, IDB_STD_SMALL_COLOR, &button,
                                 1, 0, 0, 0, 0, sizeof(TBBUTTON));
    if (!probe)
        return;
    RECT r = {};
    if (SendMessageA(probe, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r)) && r.right > r.left) {
        b.buttonWidth = r.right - r.left;
        b.buttonHeight = r.bottom - r.top;
    }
    DestroyWindow(probe);
}

LRESULT CALLBACK ToolbarSubclass(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    BarState& b = Bars();
    WNDPROC previous = b.toolbarPrevious;
    switch (msg) {
    case WM_MOUSEMOVE: {
        POINT p = {short(LOWORD(lp)), short(HIWORD(lp))};
        int index = int(SendMessageA(w, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&p)));
        TBBUTTON button = {};
        bool over = index >= 0 && SendMessageA(w, TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&button)) &&
                    !(button.fsStyle & TBSTYLE_SEP);
        if (over && !(wp & MK_LBUTTON)) {
            if (GetCapture() != w)
                SetCapture(w);
            b.hovering = true;
            ShowToolHelp(UInt32(button.idCommand));
        } else if (b.hovering && !(wp & MK_LBUTTON)) {
            b.hovering = false;
            if (GetCapture() == w)
                ReleaseCapture();
            PutStatusMessage(nullptr);
        }
        break;
    }
    case WM_CAPTURECHANGED:
        if (b.hovering) {
            b.hovering = false;
            PutStatusMessage(nullptr);
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT p = {short(LOWORD(lp)), short(HIWORD(lp))};
        if (SendMessageA(w, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&p)) >= 0)
            break;
        if (b.hovering && GetCapture() == w)
            ReleaseCapture();
        if (msg == WM_LBUTTONDBLCLK) {
            ToggleDocking();
        } else {
            ClientToScreen(w, &p);
            TrackToolbarMove(w, p);
        }
        return 0;
    }
    case WM_RBUTTONUP: {
        POINT p = {short(LOWORD(lp)), short(HIWORD(lp))};
        ClientToScreen(w, &p);
        ShowContextMenu(p);
        return 0;
    }
    case WM_NCDESTROY:
        SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        if (b.toolbar == w)
            b.toolbar = nullptr;
        break;
    default:
        break;
    }
    return CallWindowProcA(previous, w, msg, wp, lp);
}

bool FrameHook(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    BarState& b = Bars();
    if (FullScreenFrameMessage(w, msg, wp, lp, result))
        return true;
    switch (msg) {
    case WM_SIZE:
        StatusBarFrameSize();
        if (b.toolbar && b.placement.mode == kModeFloating && b.parent != hFrameWnd)
            ShowWindow(b.parent, wp == SIZE_MINIMIZED ? SW_HIDE : SW_SHOWNA);
        else if (b.toolbar && wp != SIZE_MINIMIZED)
            PositionToolbar();
        if (wp != SIZE_MINIMIZED)
            LayoutFrame();
        break;
    case WM_NOTIFY:
        if (HandleToolbarNotify(w, reinterpret_cast<NMHDR*>(lp), result))
            return true;
        break;
    case WM_COMMAND:
        if (HandleToolbarCommand(w, wp, lp)) {
            *result = 0;
            return true;
        }
        break;
    default:
        break;
    }
    return g_frameLink.CallPrevious(w, msg, wp, lp, result);
}

bool GeneralHook(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    if (FullScreenGeneralMessage(w, msg, wp, lp, result))
        return true;
    return g_generalLink.CallPrevious(w, msg, wp, lp, result);
}

void EndToolbar()
{
    BarState& b = Bars();
    if (b.fullScreen)
        SetFullScreenMode(0);
    DestroyToolbar();
    DestroyStatusBar();
    FreeAddOnImages();
    b.images.clear();
    b.builtInImages = 0;
    b.offered.clear();
    if (b.classRegistered)
        UnregisterClassA(kToolClass, TbxModule());
    b.classRegistered = false;
    b.started = false;
    g_frameLink.Unchain(TbxHooks().frameMessage, FrameHook);
    g_generalLink.Unchain(TbxHooks().generalMessage, GeneralHook);
}

const bool g_hooks = [] {
    TbxHooks().endToolbar = EndToolbar;
    return true;
}();

}  // namespace

namespace tbxbars {

BarState& Bars()
{
    static BarState state;
    return state;
}

bool CommandMenuPos(UInt32 command, SInt16* menu, SInt16* item)
{
    if (MapCommandIDToMenuPos(SInt32(command), menu, item, 0) && *menu && *item)
        return true;
    *menu = CmdMenuNum(command);
    *item = CmdItemNum(command);
    return *menu != 0 && *item != 0;
}

void RunMenuCommand(SInt16 menu, SInt16 item)
{
    SetSelectedMenuItem(menu, item);
    if (hFrameWnd)
        MsgFilter(hFrameWnd, kMsgMenuBarDown, 0, 0);
}

void ShowToolHelp(UInt32 command)
{
    SInt16 menu, item;
    char text[256] = "";
    MenuHelpProcPtr help = TbxApplicationInterface()->menuHelp;
    if (help && CommandMenuPos(command, &menu, &item))
        help(2, menu, item, text);
    text[sizeof text - 1] = 0;
    PutStatusMessage(text);
}

void CreateToolbar()
{
    BarState& b = Bars();
    if (!b.placement.shown || b.toolbar || !hFrameWnd || !BuildImageTable())
        return;
    bool floating = b.placement.mode == kModeFloating;
    b.parent = nullptr;
    if (floating) {
        RECT monitor;
        GetWindowMonitorRect(hFrameWnd, &monitor);
        Box r = b.placement.floating;
        if (r.Empty())
            r = {monitor.left + 40, monitor.top + 40, monitor.left + 240, monitor.top + 80};
        r = KeepOnMonitor(r, {monitor.left, monitor.top, monitor.right, monitor.bottom});
        b.placement.floating = r;
        char title[256] = "";
        LoadResString(33036, title, sizeof title);
        b.parent = CreateWindowExA(WS_EX_TOOLWINDOW, kToolClass, title, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                                   r.left, r.top, r.Width(), r.Height(), hFrameWnd, nullptr, TbxModule(), nullptr);
        if (!b.parent)
            b.placement.mode = kModeDocked;  // docks in the frame instead
    } else {
        b.parent = CreateWindowExA(0, kToolClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                   0, 0, hFrameWnd, nullptr, TbxModule(), nullptr);
    }
    if (!b.parent)
        b.parent = hFrameWnd;
    DWORD style = floating && b.placement.mode == kModeFloating ? 0x44000B61
                  : (b.placement.side == kSideLeft || b.placement.side == kSideRight) ? 0x4400092C
                                                                                       : 0x4400096C;
    b.toolbar = CreateToolbarEx(b.parent, style, kToolbarId, 0, nullptr, 0, nullptr, 0, 0, 28, 0, 28, sizeof(TBBUTTON));
    if (!b.toolbar) {
        if (b.parent != hFrameWnd)
            DestroyWindow(b.parent);
        b.parent = nullptr;
        return;
    }
    b.toolbarPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(b.toolbar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ToolbarSubclass)));
    LoadToolbarImages();
    FillButtons();
    SetToolBtnState();
    PositionToolbar();
    DWORD tips = 1, size = sizeof tips;
    if (GetRegistryData(kToolKey, nullptr, "Tool Tips", &tips, &size, REG_DWORD) && tips == 0)
        if (HWND tooltip = reinterpret_cast<HWND>(SendMessageA(b.toolbar, TB_GETTOOLTIPS, 0, 0)))
            SendMessageA(tooltip, TTM_ACTIVATE, FALSE, 0);
    ShowWindow(b.toolbar, SW_SHOWNA);
    if (b.parent != hFrameWnd)
        ShowWindow(b.parent, SW_SHOWNA);
}

void DestroyToolbar()
{
    BarState& b = Bars();
    if (b.parent && b.parent != hFrameWnd && IsWindow(b.parent))
        DestroyWindow(b.parent);
    else if (b.toolbar && IsWindow(b.toolbar))
        DestroyWindow(b.toolbar);
    b.toolbar = nullptr;
    b.parent = nullptr;
}

Box DockStrip()
{
    BarState& b = Bars();
    if (!b.toolbar || b.placement.mode != kModeDocked || !hFrameWnd)
        return {};
    RECT c;
    GetClientRect(hFrameWnd, &c);
    Box client{c.left, c.top, c.right, c.bottom - StatusBarHeight()};
    return LayoutDock(b.placement.side, client, b.buttonWidth, b.buttonHeight, GetSystemMetrics(SM_CYEDGE),
                      b.newLayout)
        .strip;
}

void PositionToolbar()
{
    BarState& b = Bars();
    if (!b.toolbar)
        return;
    int count = int(SendMessageA(b.toolbar, TB_BUTTONCOUNT, 0, 0));
    bool vertical = b.placement.mode == kModeDocked &&
                    (b.placement.side == kSideLeft || b.placement.side == kSideRight);
    RECT rows;
    SendMessageA(b.toolbar, TB_SETROWS, MAKEWPARAM(vertical ? (count > 0 ? count : 1) : 1, TRUE),
                 reinterpret_cast<LPARAM>(&rows));
    if (b.placement.mode == kModeFloating && b.parent != hFrameWnd) {
        RECT c;
        GetClientRect(b.parent, &c);
        MoveWindow(b.toolbar, 0, 0, c.right, c.bottom, TRUE);
        return;
    }
    RECT c;
    GetClientRect(hFrameWnd, &c);
    Box client{c.left, c.top, c.right, c.bottom - StatusBarHeight()};
    DockLayout d = LayoutDock(b.placement.side, client, b.buttonWidth, b.buttonHeight, GetSystemMetrics(SM_CYEDGE),
                              b.newLayout);
    if (b.parent != hFrameWnd)
        SetWindowPos(b.parent, HWND_TOP, d.strip.left, d.strip.top, d.strip.Width(), d.strip.Height(),
                     SWP_NOACTIVATE);
    MoveWindow(b.toolbar, d.toolbar.left, d.toolbar.top, d.toolbar.Width(), d.toolbar.Height(), TRUE);
}

void SavePlacement()
{
    uint8_t bytes[kPlacementSize];
    WritePlacement(Bars().placement, bytes);
    SetRegistryData(kToolKey, nullptr, "Status", bytes, sizeof bytes, REG_BINARY);
}

void LayoutFrame()
{
    if (!hFrameWnd || !hMainWnd || IsIconic(hFrameWnd))
        return;
    BarState& b = Bars();
    RECT c;
    GetClientRect(hFrameWnd, &c);
    Box client{c.left, c.top, c.right, c.bottom - StatusBarHeight()};
    Box main = MainArea(client, b.placement.side, DockStrip(), b.toolbar && b.placement.mode == kModeDocked);
    RECT now;
    GetWindowRect(hMainWnd, &now);
    MapWindowPoints(nullptr, hFrameWnd, reinterpret_cast<POINT*>(&now), 2);
    if (now.left != main.left || now.top != main.top || now.right != main.right || now.bottom != main.bottom)
        SetWindowPos(hMainWnd, nullptr, main.left, main.top, main.Width(), main.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    if (b.toolbar)
        InvalidateRect(b.parent != hFrameWnd ? b.parent : b.toolbar, nullptr, TRUE);
    if (b.status)
        InvalidateRect(b.status, nullptr, TRUE);
}

}  // namespace tbxbars

HWND TbxToolbarWindow() { return Bars().toolbar; }

void TbxToolbarCheckItem(SInt16 menuId, SInt16 item, bool checked)
{
    BarState& b = Bars();
    if (!b.toolbar)
        return;
    SInt16 index = ToolBarGetCommandPos(SInt32(MakeCommandID(menuId, item)));
    if (index < 0)
        return;
    TBBUTTON button = {};
    SendMessageA(b.toolbar, TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&button));
    int rows = int(SendMessageA(b.toolbar, TB_GETROWS, 0, 0));
    SendMessageA(b.toolbar, WM_SETREDRAW, FALSE, 0);
    if (!(button.fsStyle & TBSTYLE_CHECK)) {
        SendMessageA(b.toolbar, TB_DELETEBUTTON, WPARAM(index), 0);
        button.fsStyle = TBSTYLE_CHECK;
        SendMessageA(b.toolbar, TB_INSERTBUTTONA, WPARAM(index), reinterpret_cast<LPARAM>(&button));
    }
    BYTE state = checked ? BYTE(TBSTATE_ENABLED | TBSTATE_CHECKED)
                         : BYTE(button.fsState & ~(TBSTATE_CHECKED | TBSTATE_PRESSED));
    SendMessageA(b.toolbar, TB_SETSTATE, WPARAM(button.idCommand), MAKELPARAM(state, 0));
    if (int(SendMessageA(b.toolbar, TB_GETROWS, 0, 0)) != rows) {
        RECT r;
        SendMessageA(b.toolbar, TB_SETROWS, MAKEWPARAM(rows, TRUE), reinterpret_cast<LPARAM>(&r));
    }
    SendMessageA(b.toolbar, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(b.toolbar, nullptr, TRUE);
}

extern "C" {

void TBXAPI InitToolControls()
{
    BarState& b = Bars();
    if (b.started || !hFrameWnd)
        return;
    b.started = true;
    b.newLayout = GetProcAddress(GetModuleHandleA("comctl32.dll"), "InitCommonControlsEx") != nullptr;
    if (!b.classRegistered) {
        WNDCLASSA wc = {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ToolWindowProc;
        wc.hInstance = TbxModule();
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kToolClass;
        b.classRegistered = RegisterClassA(&wc) != 0;
    }
    g_frameLink.Chain(TbxHooks().frameMessage, FrameHook);
    g_generalLink.Chain(TbxHooks().generalMessage, GeneralHook);
    uint8_t bytes[kPlacementSize] = {};
    DWORD size = sizeof bytes;
    b.placement = GetRegistryData(kToolKey, nullptr, "Status", bytes, &size, REG_BINARY)
                      ? ReadPlacement(bytes, size)
                      : Placement();
    BuildImageTable();
    LoadAddOnImages();
    MeasureButton();
    CreateStatusBar();
    CreateToolbar();
    LayoutFrame();
}

void TBXAPI DisposeToolControls() {}

void TBXAPI SaveToolBtns()
{
    BarState& b = Bars();
    if (!b.toolbar)
        return;
    std::vector<SavedButton> list;
    int count = int(SendMessageA(b.toolbar, TB_BUTTONCOUNT, 0, 0));
    CommandToStoredButtonProcPtr store = TbxApplicationInterface()->commandToStoredButton;
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        SavedButton s;  // a button that cannot be read stays command 0, style 0
        if (SendMessageA(b.toolbar, TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&button))) {
            if (button.fsStyle & TBSTYLE_SEP) {
                s.style = kStyleSeparator;
            } else if (store && store(button.idCommand, &s.saved.a, &s.saved.b, &s.saved.c, &s.saved.d)) {
                s.addOn = true;
                s.style = (button.fsStyle & TBSTYLE_CHECK) ? kStyleCheck : kStyleButton;
            } else if (UInt32(button.idCommand) <= 0xFFFF) {
                s.command = UInt16(button.idCommand);
                s.style = (button.fsStyle & TBSTYLE_CHECK) ? kStyleCheck : kStyleButton;
            }
            // A command of item 256 on does not fit the 16-bit entry and is
            // saved as one that cannot be read: cut to 16 bits it would come
            // back as item 255's command.
        }
        list.push_back(s);
    }
    std::vector<uint8_t> bytes = BuildSavedList(LayoutVersion(), list);
    SetRegistryData(kToolKey, nullptr, "State", bytes.data(), DWORD(bytes.size()), REG_BINARY);
}

void TBXAPI SetToolBtnState()
{
    BarState& b = Bars();
    FullScreenToolState();
    if (!b.toolbar)
        return;
    int rows = int(SendMessageA(b.toolbar, TB_GETROWS, 0, 0));
    int count = int(SendMessageA(b.toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        if (!SendMessageA(b.toolbar, TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&button)) ||
            (button.fsStyle & TBSTYLE_SEP) || (button.fsStyle & 0xF0))
            continue;
        SInt16 menuId, item;
        if (!CommandMenuPos(UInt32(button.idCommand), &menuId, &item))
            continue;
        MenuHandle menu = GetMenuHandle(menuId);
        if (!menu || item > CountMItems(menu))
            continue;
        UINT win32 = GetMenuState((**menu).menu, UINT(item - 1), MF_BYPOSITION);
        BYTE state = (win32 & (MF_GRAYED | MF_DISABLED)) ? BYTE(TBSTATE_INDETERMINATE) : BYTE(TBSTATE_ENABLED);
        if (win32 & MF_CHECKED)
            state |= TBSTATE_CHECKED | TBSTATE_PRESSED;
        SendMessageA(b.toolbar, TB_SETSTATE, WPARAM(button.idCommand), MAKELPARAM(state, 0));
    }
    if (int(SendMessageA(b.toolbar, TB_GETROWS, 0, 0)) != rows) {
        RECT r;
        SendMessageA(b.toolbar, TB_SETROWS, MAKEWPARAM(rows, TRUE), reinterpret_cast<LPARAM>(&r));
    }
    InvalidateRect(b.toolbar, nullptr, TRUE);
}

SInt16 TBXAPI ToolBarGetCommandPos(SInt32 command)
{
    BarState& b = Bars();
    if (command <= 0 || !b.toolbar)
        return -1;
    int count = int(SendMessageA(b.toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        if (SendMessageA(b.toolbar, TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&button)) &&
            !(button.fsStyle & TBSTYLE_SEP) && button.idCommand == command)
            return SInt16(i);
    }
    return -1;
}

SInt16 TBXAPI RemoveCommandFromToolbar(SInt32 command)
{
    SInt16 index = ToolBarGetCommandPos(command);
    if (index >= 0)
        SendMessageA(Bars().toolbar, TB_DELETEBUTTON, WPARAM(index), 0);
    return index;
}

void TBXAPI ReInitToolBarExtBitmaps() { LoadAddOnImages(); }

}  // extern "C"
