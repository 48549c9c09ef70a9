#include <utility>
#include <vector>

#include "barformat.h"
#include "client.h"
#include "include/dialogsupport.h"
#include "include/emulation.h"
#include "include/resources.h"
#include "menus/menustate.h"
#include "toolbar/barimages.h"

// The check-mark column's pictures: item images from the program's image
// strips or the toolbar's, and the check-mark bitmap.

namespace {

constexpr ResType kImagesType = FourCC("TIMG");
constexpr SInt16 kImageListId = 1000;
constexpr int kStripBase = 31000;
constexpr int kImageSize = 16;
constexpr int kCheckMarkBitmap = 32760;
constexpr COLORREF kLightGrey = RGB(192, 192, 192);

struct Images {
    bool tableRead = false;
    std::vector<tbxbar::ImageEntry> table;
    std::vector<std::pair<SInt16, HBITMAP>> strips;  // loaded or tried, null when missing
    bool checkMarkTried = false;
    HBITMAP checkMark = nullptr;
};
Images g_images;

// Read until found: a library opened later may bring the list.
const std::vector<tbxbar::ImageEntry>& StripTable()
{
    Images& s = g_images;
    if (s.tableRead)
        return s.table;
    Handle h = GetResource(kImagesType, kImageListId);
    if (h && *h)
        s.tableRead = tbxbar::ParseImageTable(reinterpret_cast<const uint8_t*>(*h), size_t(MemHandleSize(h)),
                                              s.table);
    if (h)
        ReleaseResource(h);
    if (!s.tableRead)
        s.table.clear();
    return s.table;
}

HBITMAP Strip(SInt16 strip)
{
    for (const auto& [number, bitmap] : g_images.strips)
        if (number == strip)
            return bitmap;
    const char* name = MAKEINTRESOURCEA(kStripBase + strip);
    HRSRC found = nullptr;
    HMODULE module = SearchWinResource(name, RT_BITMAP, &found);
    HBITMAP bitmap = found ? static_cast<HBITMAP>(LoadImageA(module, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR))
                           : nullptr;
    g_images.strips.emplace_back(strip, bitmap);
    return bitmap;
}

// The program's own strip when its list holds the image, else the toolbar's.
HBITMAP ImageStrip(UInt32 image, int* left)
{
    SInt16 strip = SInt16(image >> 16), index = SInt16(image & 0xFFFF);
    if (index < 0)
        return nullptr;
    for (const tbxbar::ImageEntry& e : StripTable())
        if (e.menu == strip && index < e.count) {
            HBITMAP bitmap = Strip(strip);
            BITMAP info = {};
            if (bitmap && GetObjectA(bitmap, sizeof info, &info) && (index + 1) * kImageSize <= info.bmWidth) {
                *left = index * kImageSize;
                return bitmap;
            }
            break;
        }
    return TbxToolbarImageStrip(strip, index, left);
}

}  // namespace

namespace tbxmenu {

bool DrawItemImage(HDC dc, const RECT& item, UInt32 image, bool grayed)
{
    int left = 0;
    HBITMAP strip = image ? ImageStrip(image, &left) : nullptr;
    return strip && DrawStateBitmap(dc, item.left + 1, item.top + 1, kImageSize, kImageSize, strip, left, 0,
                                    kImageSize, kImageSize, grayed, kLightGrey);
}

bool DrawCheckMarkBitmap(HDC dc, const RECT& item, bool grayed)
{
    Images& s = g_images;
    if (!s.checkMarkTried) {
        s.checkMark = LoadBitmapA(TbxModule(), MAKEINTRESOURCEA(kCheckMarkBitmap));
        s.checkMarkTried = true;
    }
    return s.checkMark &&
           DrawStateBitmap(dc, item.left + 3, item.top + 3, 0, 0, s.checkMark, 0, 0, 0, 0, grayed, RGB(255, 255, 255));
}

void FreeMenuImages()
{
    for (const auto& strip : g_images.strips)
        if (strip.second)
            DeleteObject(strip.second);
    if (g_images.checkMark)
        DeleteObject(g_images.checkMark);
    g_images = Images();
}

}  // namespace tbxmenu
