// The TIFF reader over memory handles and files of the file layer.
#include "tiffdecode.h"  // before any Win32 header and its min and max

#include <new>

#include "tiff.h"

#include "client.h"
#include "common/win/filelayer.h"

namespace {

constexpr int32_t kPictureHeaderSize = 24;

int16_t ReadFile(void* context, uint32_t offset, uint32_t count, uint8_t* destination)
{
    int16_t fileId = *static_cast<int16_t*>(context);
    int16_t err = FI2SetPosition(fileId, int32_t(offset));
    return err ? err : FI2Read(fileId, int32_t(count), destination);
}

// A source over the open file from its current position.
int16_t FileSource(int16_t* fileId, TIFFSource* source)
{
    if (!*fileId)
        return kTIFFUnsupported;
    int32_t position = 0, end = 0;
    int16_t err = FI2GetPosition(*fileId, &position);
    if (!err)
        err = FI2GetEOF(*fileId, &end);
    if (err)
        return err;
    if (position < 0 || end < position)
        return kTIFFEndOfData;
    source->read = ReadFile;
    source->context = fileId;
    source->size = uint32_t(end);
    source->start = source->position = uint32_t(position);
    return 0;
}

// A source over the handle's data; never beyond the handle, whatever size
// the caller names.
int16_t MemorySource(Handle data, int32_t dataSize, int32_t startOffset, TIFFSource* source)
{
    if (!data || !*data || dataSize <= 0)
        return kTIFFUnsupported;
    int32_t handleSize = MemGetHandleSize(data);
    int32_t size = dataSize < handleSize ? dataSize : handleSize;
    if (startOffset < 0 || startOffset >= size)
        return kTIFFEndOfData;
    *source = TIFFMemorySource(reinterpret_cast<const uint8_t*>(*data), size_t(size), uint32_t(startOffset));
    return 0;
}

// Keeps the handle locked while its bytes are read, and puts its state back.
class HandleLock {
public:
    explicit HandleLock(Handle h) : handle_(h), state_(MemHandleOp(h, 0)) { MemHandleOp(h, 1); }
    ~HandleLock() { MemHandleOp(handle_, 6, state_); }
    HandleLock(const HandleLock&) = delete;
    HandleLock& operator=(const HandleLock&) = delete;

private:
    Handle handle_;
    int32_t state_;
};

}  // namespace

int16_t ReadTIFFInfo(int16_t fileId, int32_t startOffset, Handle data, int32_t dataSize, int32_t* height,
                     int32_t* width, int32_t* bitsPerPixel, int32_t* colours, int32_t* zero)
{
    if (!height || !width || !bitsPerPixel || !colours)
        return kTIFFUnsupported;
    *height = *width = *bitsPerPixel = *colours = 0;
    if (zero)
        *zero = 0;
    TIFFSource source;
    int16_t err = data ? MemorySource(data, dataSize, startOffset, &source) : FileSource(&fileId, &source);
    if (err)
        return err;
    try {
        TIFFDirectory directory;
        TIFFBitmapLayout layout;
        err = TIFFReadInfo(&source, &directory, &layout);
        if (err)
            return err;
        *height = layout.height;
        *width = layout.width;
        *bitsPerPixel = layout.bits;
        *colours = layout.colours;
        return 0;
    } catch (const std::bad_alloc&) {
        return kTIFFNoMemory;
    }
}

int16_t ReadTIFFToDIB(Handle data, int32_t dataSize, void* header, void* pixels)
{
    if (!data || !dataSize || !header || !pixels)
        return kTIFFUnsupported;
    TIFFSource source;
    int16_t err = MemorySource(data, dataSize, 0, &source);
    if (err)
        return err;
    // The destinations have the room the same data asked for.
    return TIFFDecodeImage(&source, static_cast<uint8_t*>(header), UINT32_MAX, static_cast<uint8_t*>(pixels),
                           UINT32_MAX);
}

int16_t ReadTIFFFileToDIB(int16_t fileId, void* dib, int32_t capacity)
{
    if (!dib || capacity <= 0)
        return kTIFFUnsupported;
    TIFFSource source;
    int16_t err = FileSource(&fileId, &source);
    if (err)
        return err;
    TIFFSource probe = source;
    TIFFDirectory directory;
    TIFFBitmapLayout layout;
    try {
        err = TIFFReadInfo(&probe, &directory, &layout);
    } catch (const std::bad_alloc&) {
        err = kTIFFNoMemory;
    }
    if (err)
        return err;
    if (uint64_t(layout.headerBytes) + layout.pixelBytes > uint64_t(capacity))
        return kTIFFUnsupported;
    uint8_t* bytes = static_cast<uint8_t*>(dib);
    return TIFFDecodeImage(&source, bytes, layout.headerBytes, bytes + layout.headerBytes, layout.pixelBytes);
}

int16_t TIFFToDIBPicture(Handle data, int32_t dataSize, PicHandle* picture)
{
    if (!picture)
        return kTIFFUnsupported;
    *picture = nullptr;
    if (!data || !*data || dataSize <= 0)
        return kTIFFUnsupported;
    HandleLock lock(data);
    TIFFSource source;
    int16_t err = MemorySource(data, dataSize, 0, &source);
    if (err)
        return err;
    TIFFBitmapLayout layout;
    try {
        TIFFSource probe = source;
        TIFFDirectory directory;
        err = TIFFReadInfo(&probe, &directory, &layout);
    } catch (const std::bad_alloc&) {
        err = kTIFFNoMemory;
    }
    if (err)
        return err;
    // The layout keeps picture header, bitmap header, colours and rows within 32 bits.
    Handle h = MemNewHandle(int32_t(kPictureHeaderSize + layout.headerBytes + layout.pixelBytes), 2);
    if (!h) {
        int16_t memoryError = MemError();
        return memoryError ? memoryError : int16_t(kTIFFNoMemory);
    }
    MemHandleOp(h, 1);
    uint8_t* header = reinterpret_cast<uint8_t*>(*h) + kPictureHeaderSize;
    err = TIFFDecodeImage(&source, header, layout.headerBytes, header + layout.headerBytes, layout.pixelBytes);
    MemHandleOp(h, 3);
    if (err) {
        MemDisposeHandle(&h);
        return err;
    }
    PicHandle pic = reinterpret_cast<PicHandle>(h);
    SetDIBPictureHeader(pic, kDitherCopyMode);
    (*pic)->bitsOffset = kPictureHeaderSize;
    *picture = pic;
    return 0;
}
