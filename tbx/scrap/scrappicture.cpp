#include <windows.h>

#include <cstring>
#include <vector>

#include "client.h"
#include "clipformat.h"
#include "emfrecords.h"
#include "include/pictures.h"
#include "include/scrap.h"
#include "scrap/scrapinternal.h"

// 'PICT' on the clipboard: an enhanced metafile with a bitmap rendering and
// the record's head beside it, or a device-independent bitmap.

namespace {

constexpr SInt16 kDitherCopy = 64;

scrapfmt::Extent ScreenExtent()
{
    HDC screen = GetDC(nullptr);
    int width = screen ? GetDeviceCaps(screen, HORZRES) : 0, height = screen ? GetDeviceCaps(screen, VERTRES) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    if (width <= 0 || height <= 0)
        return {800, 600};
    return {width, height};
}

// The metafile rendered into a bitmap of the picture's frame, shrunk to the
// screen, as CF_DIB.
bool PutRendering(HENHMETAFILE metafile, const Picture& header)
{
    scrapfmt::Extent extent = scrapfmt::FitToScreen(
        {header.picFrame.right - header.picFrame.left, header.picFrame.bottom - header.picFrame.top}, ScreenExtent());
    SInt32 size = 0;
    if (!pict::RenderMetafileToDIB(metafile, nullptr, &size, extent.width, extent.height))
        return false;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, SIZE_T(size));
    void* at = block ? GlobalLock(block) : nullptr;
    bool ok = at && pict::RenderMetafileToDIB(metafile, at, &size, extent.width, extent.height);
    if (at)
        GlobalUnlock(block);
    if (!ok) {
        if (block)
            GlobalFree(block);
        return false;
    }
    return scrap::HandOver(CF_DIB, block) == noErr;
}

SInt32 PutBitmap(const picfmt::PictureView& view)
{
    picfmt::PackedDib dib;
    if (!picfmt::ReadPackedDib(view.bits, view.bitsSize, dib))
        return kScrapNoType;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, view.bitsSize);
    void* at = block ? GlobalLock(block) : nullptr;
    if (!at) {
        if (block)
            GlobalFree(block);
        return kScrapNoData;
    }
    std::memcpy(at, view.bits, view.bitsSize);
    GlobalUnlock(block);
    return scrap::HandOver(CF_DIB, block);
}

SInt32 PutMetafile(const uint8_t* record, const picfmt::PictureView& view)
{
    Picture header;
    std::memcpy(&header, record, sizeof header);
    // A metafile the picture references stays the picture's; one made here
    // from the stored bits is ours to delete.
    PicPtr pointer = reinterpret_cast<PicPtr>(const_cast<uint8_t*>(record));
    HENHMETAFILE metafile = pict::PictureMetafile(&pointer);
    HENHMETAFILE made = nullptr;
    if (!metafile) {
        picfmt::EmfCheck check = picfmt::CheckMetafile(view.bits, view.bitsSize);
        if (!check.ok)
            return kScrapNoType;
        metafile = made = SetEnhMetaFileBits(UINT(check.length), view.bits);
        if (!metafile)
            return kScrapNoData;
    }
    SInt32 result = noErr;
    HENHMETAFILE copy = CopyEnhMetaFileA(metafile, nullptr);
    if (!copy || !SetClipboardData(CF_ENHMETAFILE, copy)) {
        if (copy)
            DeleteEnhMetaFile(copy);
        result = kScrapNoData;
    } else if (!PutRendering(metafile, header)) {
        result = kScrapNoData;
    } else if (view.header.kind == picfmt::kMetafileWithComments) {
        result = scrap::PutBlock(CF_PICTCOMMENT, record, view.header.bitsOffset);
    }
    if (made)
        DeleteEnhMetaFile(made);
    return result;
}

// The head that goes with a clipboard metafile, from the first of the
// formats that carries one.  False with *status set when a head is damaged.
bool ReadHead(std::vector<uint8_t>& head, SInt32* status)
{
    for (UINT format : {CF_PICTCOMMENT, CF_BWDATA, CF_SLDATA}) {
        HANDLE block = format ? GetClipboardData(format) : nullptr;
        const uint8_t* bytes = block ? static_cast<const uint8_t*>(GlobalLock(block)) : nullptr;
        if (!bytes)
            continue;
        scrapfmt::BlockView view;
        picfmt::PictureHeader header{};
        bool ok = scrapfmt::ReadFormatBlock(bytes, GlobalSize(block), false, view) &&
                  scrapfmt::CheckPictureHead(view.data, view.length, header) == scrapfmt::HeadStatus::Ok;
        if (ok)
            head.assign(view.data, view.data + header.bitsOffset);
        GlobalUnlock(block);
        if (!ok) {
            *status = kScrapNoType;
            return false;
        }
        return true;
    }
    return false;
}

SInt32 GetMetafile(Handle destination)
{
    HENHMETAFILE metafile = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    UINT bits = metafile ? GetEnhMetaFileBits(metafile, 0, nullptr) : 0;
    if (!bits)
        return kScrapNoData;
    std::vector<uint8_t> head;
    SInt32 status = noErr;
    bool made = !ReadHead(head, &status);
    if (status != noErr)
        return status;
    if (made) {
        Picture fresh = {};
        fresh.kind = picfmt::kMetafilePicture;
        fresh.bitsOffset = sizeof fresh;
        head.resize(sizeof fresh);
        std::memcpy(head.data(), &fresh, sizeof fresh);
    }
    // The token of a head from another program names no metafile here.
    Picture header;
    std::memcpy(&header, head.data(), sizeof header);
    header.metafileToken = 0;
    std::memcpy(head.data(), &header, sizeof header);

    int64_t total = int64_t(head.size()) + bits;
    if (total > INT32_MAX)
        return kScrapNoData;
    if (!destination)
        return SInt32(total);
    MemSetHandleSize(destination, SInt32(total));
    if (MemLastError() != 0 || MemHandleSize(destination) != total)
        return kScrapNoData;
    SInt32 state = MemHandleOp(destination, 0);
    MemHandleOp(destination, 1);
    std::memcpy(*destination, head.data(), head.size());
    bool copied = GetEnhMetaFileBits(metafile, bits, reinterpret_cast<BYTE*>(*destination) + head.size()) == bits;
    MemHandleOp(destination, 6, state);
    if (!copied)
        return kScrapNoData;
    if (made) {
        PicHandle picture = reinterpret_cast<PicHandle>(destination);
        Rect frame;
        GetMetaFilePicFrame(picture, &frame);
        (*picture)->picFrame = frame;
    }
    return SInt32(total);
}

SInt32 GetBitmap(Handle destination)
{
    HANDLE block = GetClipboardData(CF_DIB);
    const uint8_t* bytes = block ? static_cast<const uint8_t*>(GlobalLock(block)) : nullptr;
    if (!bytes)
        return kScrapNoData;
    size_t size = GlobalSize(block);
    picfmt::PackedDib dib;
    SInt32 result = kScrapNoType;
    if (picfmt::ReadPackedDib(bytes, size, dib) && size <= size_t(INT32_MAX) - sizeof(Picture)) {
        result = SInt32(size);
        if (destination) {
            MemSetHandleSize(destination, SInt32(sizeof(Picture) + size));
            if (MemLastError() != 0 || MemHandleSize(destination) != SInt32(sizeof(Picture) + size)) {
                result = kScrapNoData;
            } else {
                std::memcpy(*destination + sizeof(Picture), bytes, size);
                SetDIBPictureHeader(reinterpret_cast<PicHandle>(destination), kDitherCopy);
            }
        }
    }
    GlobalUnlock(block);
    return result;
}

}  // namespace

namespace scrap {

SInt32 PutPicture(const uint8_t* record, SInt32 length)
{
    if (length == 0)
        return kScrapBadArgs;
    picfmt::PictureView view;
    switch (picfmt::ReadPicture(record, size_t(length), view)) {
    case picfmt::PictureStatus::Ok: break;
    case picfmt::PictureStatus::BadKind: return kScrapBadKind;
    default: return kScrapNoType;
    }
    if (view.header.kind == picfmt::kBitmapPicture)
        return PutBitmap(view);
    return PutMetafile(record, view);
}

SInt32 GetPicture(Handle destination)
{
    if (IsClipboardFormatAvailable(CF_ENHMETAFILE))
        return GetMetafile(destination);
    if (IsClipboardFormatAvailable(CF_DIB))
        return GetBitmap(destination);
    return kScrapNoType;
}

}  // namespace scrap

extern "C" void TBXAPI GetMetaFilePicFrame(PicHandle picture, Rect* frame)
{
    if (!frame)
        return;
    *frame = Rect{};
    if (!picture || !*picture)
        return;
    scrapfmt::Frame16 f;
    if (HENHMETAFILE metafile = pict::PictureMetafile(picture)) {
        ENHMETAHEADER header = {};
        if (!GetEnhMetaFileHeader(metafile, sizeof header, &header))
            return;
        f = scrapfmt::MetafileFrameToPoints(header.rclFrame.left, header.rclFrame.top, header.rclFrame.right,
                                            header.rclFrame.bottom);
    } else {
        SInt32 size = MemHandleSize(reinterpret_cast<Handle>(picture));
        if (size <= 0 || !scrapfmt::RecordMetafileFrame(reinterpret_cast<const uint8_t*>(*picture), size_t(size), f))
            return;
    }
    *frame = Rect{f.top, f.left, f.bottom, f.right};
}
