#include <windows.h>

#include "client.h"
#include "include/misc.h"
#include "include/resources.h"
#include "quickdraw/qdinternal.h"

// Colour icons over Windows icons and black-and-white icons over DIBs.

extern "C" CIconHandle TBXAPI GetCIcon(SInt16 id)
{
    HICON icon = LoadWinIcon(id);
    if (!icon)
        return nullptr;
    ICONINFO info = {};
    int width = 0, height = 0;
    if (GetIconInfo(icon, &info)) {
        BITMAP bm = {};
        HBITMAP shape = info.hbmColor ? info.hbmColor : info.hbmMask;
        if (shape && GetObjectA(shape, sizeof bm, &bm)) {
            width = bm.bmWidth;
            height = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
        }
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
    }
    CIconHandle h = reinterpret_cast<CIconHandle>(qdi::NewClearHandle(sizeof(CIcon)));
    if (!h)
        return nullptr;
    (*h)->iconPMap.bounds = {0, 0, SInt16(height), SInt16(width)};
    (*h)->hIcon = icon;
    return h;
}

extern "C" void TBXAPI PlotCIcon(const Rect* r, CIconHandle icon)
{
    GrafPtr port = qdi::Port();
    if (!r || !icon || !*icon || !port || !port->hDC)
        return;
    DrawIconEx(port->hDC, r->left, r->top, (*icon)->hIcon, r->right - r->left, r->bottom - r->top, 0, nullptr,
               DI_NORMAL);
}

extern "C" void TBXAPI DisposeCIcon(CIconHandle icon)
{
    qdi::DisposeHandleOnly(reinterpret_cast<Handle>(icon));
}

extern "C" Handle TBXAPI GetIcon(SInt16 id)
{
    Handle h = GetResource(FourCC("ICON"), id);
    return ResError() == noErr ? h : nullptr;
}

// A handle holding a packed DIB: header, colour table, pixels.
extern "C" void TBXAPI PlotIcon(const Rect* r, Handle icon)
{
    GrafPtr port = qdi::Port();
    if (!r || !icon || !*icon || !port || !port->hDC)
        return;
    SInt32 size = MemHandleSize(icon);
    if (size < SInt32(sizeof(BITMAPINFOHEADER)))
        return;
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(*icon);
    if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biSize > UInt32(size))
        return;
    UInt32 colours = header->biClrUsed;
    if (!colours && header->biBitCount <= 8)
        colours = 1u << header->biBitCount;
    uint64_t offset = uint64_t(header->biSize) + uint64_t(colours) * 4;
    uint64_t stride = ((uint64_t(header->biWidth < 0 ? -header->biWidth : header->biWidth) * header->biBitCount + 31) / 32) * 4;
    uint64_t rows = uint64_t(header->biHeight < 0 ? -header->biHeight : header->biHeight);
    if (offset + stride * rows > uint64_t(size))
        return;
    StretchDIBits(port->hDC, r->left, r->top, r->right - r->left, r->bottom - r->top, 0, 0, header->biWidth,
                  LONG(rows), *icon + offset, reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS, SRCAND);
}
