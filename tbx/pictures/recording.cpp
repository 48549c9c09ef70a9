#include <windows.h>

#include <cstring>
#include <map>

#include "client.h"
#include "bitmaps.h"
#include "include/pictures.h"
#include "include/resources.h"
#include "picformat.h"
#include "quickdraw/qdinternal.h"

// Recording drawing into pictures (enhanced metafiles behind the picture
// header), picture comments, freeing and drawing pictures.

extern "C" {
SInt32 usePrinterRes = 0;
SInt32 ditherOnPrinter = 0;
}

namespace {

constexpr SInt16 kParamErr = -50;

// Metafiles referenced by pictures: the 4-byte field of the stored header
// holds a token, the handle lives here.
std::map<UInt32, HENHMETAFILE> g_metafiles;
UInt32 g_nextToken = 1;

UInt32 KeepMetafile(HENHMETAFILE metafile)
{
    if (!metafile)
        return 0;
    UInt32 token = g_nextToken++;
    if (!g_nextToken)
        g_nextToken = 1;
    g_metafiles[token] = metafile;
    return token;
}

void ForgetMetafile(PicHandle pic, bool remove)
{
    UInt32 token = (*pic)->metafileToken;
    auto found = g_metafiles.find(token);
    if (found != g_metafiles.end()) {
        if (remove)
            DeleteEnhMetaFile(found->second);
        g_metafiles.erase(found);
    }
    (*pic)->metafileToken = 0;
}

PicHandle StartPicture(const Rect* frame, bool screenResolution)
{
    GrafPtr port = qd.thePort;
    if (!frame || !port || port->picSave)
        return nullptr;
    PicHandle pic = reinterpret_cast<PicHandle>(MemNewHandle(24, 2));
    if (!pic)
        return nullptr;
    (*pic)->picFrame = *frame;
    (*pic)->kind = picfmt::kMetafilePicture;

    HDC reference = port->hDC;
    HDC screen = reference ? nullptr : GetDC(nullptr);
    HDC caps = reference ? reference : screen;
    double hSize = GetDeviceCaps(caps, HORZSIZE), vSize = GetDeviceCaps(caps, VERTSIZE);
    double hRes = GetDeviceCaps(caps, HORZRES), vRes = GetDeviceCaps(caps, VERTRES);
    double fx = 2540.0 / 72.0, fy = 2540.0 / 72.0;
    if (screenResolution && hRes > 0 && vRes > 0) {
        fx = 100.0 * hSize / hRes;
        fy = 100.0 * vSize / vRes;
    }
    RECT mf = {picfmt::DoubleToLong(frame->left * fx), picfmt::DoubleToLong(frame->top * fy),
               picfmt::DoubleToLong(frame->right * fx), picfmt::DoubleToLong(frame->bottom * fy)};
    HDC dc = CreateEnhMetaFileA(reference, nullptr, &mf, nullptr);
    if (screen)
        ReleaseDC(nullptr, screen);
    if (!dc) {
        Handle h = reinterpret_cast<Handle>(pic);
        MemDisposeHandle(&h);
        return nullptr;
    }
    if (!screenResolution && hSize > 0 && vSize > 0) {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 7200, 7200, nullptr);
        SetViewportExtEx(dc, int(100 * 25.4 * hRes / hSize), int(100 * 25.4 * vRes / vSize), nullptr);
    }
    if (HPALETTE palette = GetScreenDevicePalette()) {
        SelectPalette(dc, palette, TRUE);
        RealizePalette(dc);
    }
    MoveToEx(dc, port->pnLoc.h, port->pnLoc.v, nullptr);
    if (port->hDC) {
        SetTextColor(dc, GetTextColor(port->hDC));
        SetTextAlign(dc, GetTextAlign(port->hDC));
        SetBkColor(dc, GetBkColor(port->hDC));
        SetBkMode(dc, GetBkMode(port->hDC));
        SetROP2(dc, GetROP2(port->hDC));
        // Counted, so that the selections made while recording release
        // what they replace without taking a use the port still holds.
        qdi::SelectCachedInto(port, dc);
    }
    port->picSave = reinterpret_cast<Handle>(pic);
    port->hPictureDC = dc;
    if (port->clipRgn && qdi::RegionToWin32(port->clipRgn) && (*port->clipRgn)->hRgn)
        qdi::SelectPortClip(dc, (*port->clipRgn)->hRgn);
    HidePen();
    return pic;
}

}  // namespace

namespace pict {

HENHMETAFILE PictureMetafile(PicHandle pic)
{
    if (!pic || !*pic)
        return nullptr;
    auto found = g_metafiles.find((*pic)->metafileToken);
    return found == g_metafiles.end() ? nullptr : found->second;
}

}  // namespace pict

extern "C" PicHandle TBXAPI OpenPicture(const Rect* frame)
{
    return StartPicture(frame, false);
}

extern "C" PicHandle TBXAPI OpenCPicture(const Rect* frame, const void*)
{
    return StartPicture(frame, false);
}

extern "C" PicHandle TBXAPI OpenPictureScreenResolution(const Rect* frame)
{
    return StartPicture(frame, true);
}

extern "C" void TBXAPI ClosePicture()
{
    GrafPtr port = qd.thePort;
    if (!port || !port->picSave || !port->hPictureDC)
        return;
    HDC dc = port->hPictureDC;
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
    qdi::ReleaseObjectsOf(dc);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    PicHandle pic = reinterpret_cast<PicHandle>(port->picSave);
    int32_t stored = MemHandleSize(port->picSave);
    (*pic)->bitsOffset = stored;
    (*pic)->kind = stored == 24 ? picfmt::kMetafilePicture : picfmt::kMetafileWithComments;
    UINT bytes = metafile ? GetEnhMetaFileBits(metafile, 0, nullptr) : 0;
    bool copied = false;
    if (bytes && bytes < UINT(INT32_MAX - stored)) {
        MemSetHandleSize(port->picSave, stored + int32_t(bytes));
        if (MemLastError() == 0 && MemHandleSize(port->picSave) == stored + int32_t(bytes)) {
            GetEnhMetaFileBits(metafile, bytes, reinterpret_cast<BYTE*>(*port->picSave) + stored);
            DeleteEnhMetaFile(metafile);
            copied = true;
        }
    }
    if (!copied)
        (*pic)->metafileToken = KeepMetafile(metafile);
    if (port->hDC && port->hPalette) {
        SelectPalette(port->hDC, port->hPalette, TRUE);
        RealizePalette(port->hDC);
    }
    port->hPictureDC = nullptr;
    port->picSave = nullptr;
    // The pen moved in the picture only; text draws at the port DC's
    // position, which follows the pen.
    if (port->hDC)
        MoveToEx(port->hDC, port->pnLoc.h, port->pnLoc.v, nullptr);
    ShowPen();
}

extern "C" void TBXAPI PicComment(SInt16 kind, SInt16 dataSize, Handle data)
{
    GrafPtr port = qd.thePort;
    if (!port || !port->picSave || !port->hPictureDC)
        return;
    int32_t length = 0;
    if (dataSize) {
        if (!data)
            return;
        length = MemHandleSize(data);
        if (length < 0)
            return;
    } else if (data) {
        return;
    }
    Handle pic = port->picSave;
    int32_t old = MemHandleSize(pic);
    MemSetHandleSize(pic, old + 6 + length);
    if (MemLastError() != 0 || MemHandleSize(pic) != old + 6 + length)
        return;
    SInt32 state = MemHandleOp(pic, 0);
    MemHandleOp(pic, 1);
    char* at = *pic + old;
    std::memcpy(at, &kind, 2);
    std::memcpy(at + 2, &length, 4);
    if (length)
        std::memcpy(at + 6, *data, size_t(length));
    MemHandleOp(pic, 6, state);
}

extern "C" void TBXAPI KillPicture(PicHandle pic)
{
    if (!pic)
        return;
    if (*pic && MemHandleSize(reinterpret_cast<Handle>(pic)) >= 24 && (*pic)->kind != picfmt::kBitmapPicture)
        ForgetMetafile(pic, true);
    Handle h = reinterpret_cast<Handle>(pic);
    MemDisposeHandle(&h);
}

static void DrawPictureCommon(PicHandle pic, const Rect* dst, const RGBColor* transparent)
{
    GrafPtr port = qd.thePort;
    if (!pic || !*pic || !port || !port->hDC || (port->picSave && !port->hPictureDC))
        return;
    if (MemHandleSize(reinterpret_cast<Handle>(pic)) < 24)
        return;
    Rect d = dst ? *dst : (*pic)->picFrame;
    if (d.right <= d.left || d.bottom <= d.top)
        return;
    for (SInt16 v : {d.left, d.top, d.right, d.bottom})
        if (v < -32000 || v > 32000)
            return;
    if (port->portKind == kPortPrinter && !usePrinterRes) {
        HDC screen = GetDC(nullptr);
        int dev = std::min(GetDeviceCaps(port->hDC, LOGPIXELSX), GetDeviceCaps(port->hDC, LOGPIXELSY));
        int scr = std::max(GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY));
        ReleaseDC(nullptr, screen);
        if (scr > 0) {
            int cx = (d.left + d.right) / 2, cy = (d.top + d.bottom) / 2;
            int hw = (d.right - d.left) * dev / (2 * scr), hh = (d.bottom - d.top) * dev / (2 * scr);
            d = Rect{SInt16(cy - hh), SInt16(cx - hw), SInt16(cy + hh), SInt16(cx + hw)};
        }
    }
    HDC target = qdi::DrawDC(port);
    RECT r = {d.left, d.top, d.right, d.bottom};
    if ((*pic)->kind != picfmt::kBitmapPicture) {
        pict::DrawMetafilePicture(pic, target, &r);
        return;
    }
    if (transparent) {
        COLORREF key = RGB(transparent->red >> 8, transparent->green >> 8, transparent->blue >> 8);
        if (pict::DrawTransparentBitmap(pic, target, r, key))
            return;
    }
    pict::DrawBitmapPicture(pic, target, &r);
}

extern "C" void TBXAPI DrawPicture(PicHandle pic, const Rect* dst)
{
    DrawPictureCommon(pic, dst, nullptr);
}

extern "C" void TBXAPI DrawTransparentPicture(PicHandle pic, const Rect* dst, const RGBColor* transparent)
{
    DrawPictureCommon(pic, dst, transparent);
}

extern "C" PicHandle TBXAPI GetPicture(SInt16 id)
{
    const ResType kPictType = ResType('P') << 24 | ResType('I') << 16 | ResType('C') << 8 | ResType('T');
    return reinterpret_cast<PicHandle>(GetResource(kPictType, id));
}

extern "C" SInt16 TBXAPI GetPictInfo(PicHandle pic, PictInfo* info, SInt16, SInt16, SInt16, SInt16)
{
    if (!pic || !*pic || !info)
        return kParamErr;
    int32_t size = MemHandleSize(reinterpret_cast<Handle>(pic));
    if (size < 24)
        return kParamErr;
    std::memset(info, 0, sizeof *info);
    if ((*pic)->kind != picfmt::kBitmapPicture) {
        GDHandle device = qdi::MainDevice();
        info->depth = device && (*device)->gdPMap ? (*(*device)->gdPMap)->pixelSize : 0;
        info->sourceRect = (*pic)->picFrame;
        return 0;
    }
    if (size < 64)
        return kParamErr;
    picfmt::DibHeader h;
    std::memcpy(&h, reinterpret_cast<const char*>(*pic) + 24, sizeof h);
    info->depth = SInt16(h.planes * h.bitCount);
    info->sourceRect = Rect{0, 0, SInt16(h.height < 0 ? -h.height : h.height), SInt16(h.width)};
    return 0;
}
