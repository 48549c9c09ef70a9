// The TIFF writer into memory handles and files of the file layer.
#include "tiffdecode.h"  // before any Win32 header and its min and max

#include "tiff.h"

#include <cstdint>
#include <cstring>

#include "client.h"
#include "common/win/filelayer.h"
#include "common/win/picturefiles.h"

namespace {

constexpr int32_t kPictureHeaderSize = 24;
constexpr int32_t kFirstHandleSize = 4096;
constexpr int32_t kHandleGrowth = 32768;
constexpr int16_t kCannotGrow = -108;

// Bytes of the packed bitmap as its header describes them: header, colour
// table and rows; the writer refuses what does not fit.
uint64_t DIBByteSize(const void* bitmap)
{
    const uint8_t* p = static_cast<const uint8_t*>(bitmap);
    uint32_t headerSize, used;
    int32_t width, height;
    uint16_t bits;
    std::memcpy(&headerSize, p, 4);
    std::memcpy(&width, p + 4, 4);
    std::memcpy(&height, p + 8, 4);
    std::memcpy(&bits, p + 14, 2);
    std::memcpy(&used, p + 32, 4);
    if (headerSize < 40 || width <= 0 || height == 0 || height == INT32_MIN || bits == 0 || bits > 32)
        return 40;
    uint64_t colours = used ? used : bits <= 8 ? uint64_t(1) << bits : 0;
    uint64_t rows = uint64_t(height < 0 ? -int64_t(height) : height);
    return headerSize + 4 * colours + (uint64_t(bits) * uint32_t(width) + 31) / 32 * 4 * rows;
}

struct HandleSink {
    Handle handle = nullptr;
};

int16_t WriteHandle(void* context, uint32_t offset, uint32_t count, const uint8_t* bytes)
{
    Handle& h = static_cast<HandleSink*>(context)->handle;
    uint64_t needed = uint64_t(offset) + count;
    int32_t size = MemGetHandleSize(h);
    if (needed > uint64_t(size)) {
        uint64_t grown = size + (needed - size + kHandleGrowth - 1) / kHandleGrowth * kHandleGrowth;
        Handle resized = grown > uint64_t(INT32_MAX) ? nullptr : MemSetHandleSize(h, int32_t(grown));
        if (!resized)
            return kCannotGrow;
        h = resized;
    }
    std::memcpy(*h + offset, bytes, count);
    return 0;
}

int16_t WriteFile(void* context, uint32_t offset, uint32_t count, const uint8_t* bytes)
{
    int16_t fileId = *static_cast<int16_t*>(context);
    int16_t err = FI2SetPosition(fileId, int32_t(offset));
    return err ? err : FI2Write(fileId, int32_t(count), bytes);
}

int16_t DIBToTIFFHandle(Handle* tiff, const void* bitmap, uint64_t size)
{
    HandleSink target;
    target.handle = MemNewHandle(kFirstHandleSize);
    if (!target.handle) {
        int16_t memoryError = MemError();
        return memoryError ? memoryError : kCannotGrow;
    }
    TIFFSink sink;
    sink.write = WriteHandle;
    sink.context = &target;
    int16_t err = TIFFWriteDIB(&sink, static_cast<const uint8_t*>(bitmap), size);
    // The handle holds just what was written.
    if (!err && !MemSetHandleSize(target.handle, int32_t(sink.end)))
        err = kCannotGrow;
    if (err) {
        MemDisposeHandle(&target.handle);
        return err;
    }
    *tiff = target.handle;
    return 0;
}

}  // namespace

int16_t DIBToTIFF(Handle* tiff, const void* bitmap)
{
    if (!tiff)
        return kTIFFUnsupported;
    *tiff = nullptr;
    if (!bitmap)
        return kTIFFUnsupported;
    return DIBToTIFFHandle(tiff, bitmap, DIBByteSize(bitmap));
}

int16_t DIBToTIFFFile(int16_t fileId, const void* bitmap)
{
    if (!bitmap)
        return kTIFFUnsupported;
    int32_t position = 0;
    int16_t err = FI2GetPosition(fileId, &position);
    if (err)
        return err;
    TIFFSink sink;
    sink.write = WriteFile;
    sink.context = &fileId;
    sink.start = sink.position = sink.end = uint32_t(position);
    err = TIFFWriteDIB(&sink, static_cast<const uint8_t*>(bitmap), DIBByteSize(bitmap));
    // The file stays behind what was written, not at the last patched count.
    int16_t back = sink.end > uint32_t(position) ? FI2SetPosition(fileId, int32_t(sink.end)) : 0;
    return err ? err : back;
}

int16_t PictureToTIFF(Handle* tiff, PicHandle picture)
{
    if (!tiff)
        return kTIFFUnsupported;
    *tiff = nullptr;
    if (!picture || !*picture)
        return kTIFFUnsupported;
    Rect frame = (*picture)->picFrame;
    int32_t width = frame.right - frame.left, height = frame.bottom - frame.top;
    SInt32 size = 0;
    if (width <= 0 || height <= 0 ||
        !PictToDIBitmap(picture, nullptr, nullptr, &size, 0, width, height, false, false) || size <= 0)
        return kTIFFUnsupported;
    Ptr dib = MemNewPtr(size, 2);
    if (!dib) {
        int16_t memoryError = MemError();
        return memoryError ? memoryError : kCannotGrow;
    }
    int16_t err = kTIFFUnsupported;
    if (PictToDIBitmap(picture, nullptr, dib, &size, 0, width, height, false, false))
        err = DIBToTIFFHandle(tiff, dib, uint64_t(size));
    MemDisposePtr(&dib);
    return err;
}

int16_t PictFileToTIFF(Handle* tiff, int16_t fileReference)
{
    if (!tiff)
        return kTIFFUnsupported;
    *tiff = nullptr;
    int16_t previous = 0;
    int16_t err = FI2GetDatFidscr(kAuxFileId, &previous);
    if (!err)
        err = FI2SetDatFidscr(kAuxFileId, fileReference);
    if (err)
        return err;
    PicHandle picture = nullptr;
    err = ReadBMPPicture(kAuxFileId, &picture);
    FI2SetDatFidscr(kAuxFileId, previous);
    if (err)
        return err;
    int32_t size = MemGetHandleSize(reinterpret_cast<Handle>(picture));
    if (size > kPictureHeaderSize + 40)
        err = DIBToTIFFHandle(tiff, reinterpret_cast<const uint8_t*>(*picture) + kPictureHeaderSize,
                              uint64_t(size - kPictureHeaderSize));
    else
        err = kTIFFUnsupported;
    MemDisposeHandle(reinterpret_cast<Handle*>(&picture));
    return err;
}
