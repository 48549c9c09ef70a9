#include "picturelayer.h"

#include "client.h"
#include "dibpictures.h"
#include "engine3d/longops.h"
#include "filelayer.h"
#include "jpegbinding.h"
#include "picturefiles.h"
#include "resultcodes.h"

namespace {

constexpr int32_t kTIFFBufferSize = 65536;

struct OutputSettings {
    int16_t depth = 24;
    uint8_t option = 0;
} gOutput;

// Reads `count` bytes at `position` and puts the file position back.
int16_t ReadAtAndRestore(int16_t fileId, int32_t count, uint8_t* buffer)
{
    int32_t position = 0;
    int16_t err = FI2GetPosition(fileId, &position);
    if (err)
        return err;
    err = FI2Read(fileId, count, buffer);
    int16_t back = FI2SetPosition(fileId, position);
    return err ? err : back;
}

int16_t ReadByKind(int16_t fileId, int16_t kind, PicHandle* picture)
{
    switch (kind) {
    case kPictFileKind: return ReadPICTFile(fileId, picture);
    case kBMPFileKind: return ReadBMPPicture(fileId, picture);
    case kTIFFFileKind: {
        int16_t err = FI2SetBufferSize(fileId, kTIFFBufferSize);
        return err ? err : ReadTIFFPicture(fileId, picture);
    }
    case kJPEGFileKind: return ReadJPEGFilePicture(fileId, picture);
    case kGIFFileKind: return ReadGIFFilePicture(kind, picture, fileId);
    case kEMFFileKind: return ReadEMFFile(fileId, picture);
    case kWMFFileKind: return ReadPlaceableWMFPicture(fileId, picture);
    default: return kPictureKindNotRead;
    }
}

int16_t WriteByKind(int16_t fileId, int16_t kind, PixMapHandle pixMap, PicHandle picture)
{
    switch (kind) {
    case kPictFileKind: return WritePICTFile(fileId, picture);
    case kBMPFileKind: return WritePictAsBMP(fileId, picture, gOutput.depth, gOutput.option);
    case kTIFFFileKind: return WritePictAsTIFF(fileId, picture, gOutput.depth, gOutput.option);
    case kJPEGFileKind: return WriteJPEGFile(fileId, picture, pixMap, gOutput.depth);
    case kGIFFileKind: return WriteGIFFile(fileId, picture, gOutput.depth, gOutput.option);
    case kEMFFileKind: return WriteEMFPictureData(fileId, picture);
    case kWMFFileKind: return WritePictureAsPlaceableWMF(picture, fileId);
    default: return kErrReported;
    }
}

// Registers the file definition, opens it for reading, runs `body` and
// closes and releases the file whatever happened.
template <typename Body>
int16_t WithImageFile(const FileDefRec* file, Body body)
{
    int16_t fileId = 0;
    int16_t err = FI2RegisterFileDefRec(file, false, true, &fileId);
    if (err)
        return err;
    err = FI2Open(fileId, 1);
    if (!err) {
        err = body(fileId);
        FI2Close(fileId);
    }
    FI2ReleaseFile(&fileId);
    return err;
}

}  // namespace

void SetPictureOutputSettings(int16_t depth, uint8_t option)
{
    gOutput.depth = depth;
    gOutput.option = option;
}

int16_t GetPictureFileKind(int16_t fileId, int16_t* kind)
{
    if (!kind)
        return kFileParamErr;
    uint8_t head[picturekind::kProbeBytes];
    int16_t err = ReadAtAndRestore(fileId, sizeof head, head);
    if (err)
        return err;
    *kind = picturekind::KindOfFirstBytes(head, sizeof head);
    return 0;
}

int16_t ReadPictureFile(int16_t fileId, int16_t kind, PicHandle* picture, int16_t* kindRead)
{
    if (kindRead)
        *kindRead = kind;
    if (!picture)
        return kFileParamErr;
    *picture = nullptr;
    int16_t err = FI2Open(fileId, 1);
    if (err)
        return err;
    if (kind == 0)
        err = GetPictureFileKind(fileId, &kind);
    if (!err) {
        TTBegLong(1);
        err = ReadByKind(fileId, kind, picture);
        TTEndLong(1);
        if (!err && kindRead)
            *kindRead = kind;
    }
    FI2Close(fileId);
    return err;
}

int16_t WritePictureFile(int16_t fileId, int16_t kind, PixMapHandle pixMap, PicHandle picture)
{
    if (!pixMap && !picture)
        return kFileParamErr;
    int16_t err = FI2Open(fileId, 2);
    if (err)
        return err;
    TTBegLong(1);
    err = WriteByKind(fileId, kind, pixMap, picture);
    TTEndLong(1);
    FI2Close(fileId);
    return err ? err : FI2LastError(fileId, false);
}

int16_t ReadBMPHeader(int16_t fileId, int32_t* width, int32_t* height, int32_t* depth)
{
    if (!width || !height || !depth)
        return kFileParamErr;
    // A core-header file may be shorter than the 54 bytes of an info header.
    int32_t position = 0, end = 0;
    int16_t err = FI2GetPosition(fileId, &position);
    if (!err)
        err = FI2GetEOF(fileId, &end);
    if (err)
        return err;
    uint8_t head[picturekind::kBMPHeaderBytes];
    int32_t count = end - position < int32_t(sizeof head) ? end - position : int32_t(sizeof head);
    if (count <= 0)
        return kFileEOFErr;
    if ((err = ReadAtAndRestore(fileId, count, head)) != 0)
        return err;
    picturekind::PixelSize size;
    if (!picturekind::BMPPixelSize(head, size_t(count), &size))
        return kErrReported;
    *width = size.width;
    *height = size.height;
    *depth = size.depth;
    return 0;
}

int16_t ReadJPEGHeader(int16_t fileId, int32_t* width, int32_t* height, int32_t* depth)
{
    if (!width || !height || !depth)
        return kFileParamErr;
    int32_t start = 0;
    int16_t err = FI2GetPosition(fileId, &start);
    if (err)
        return err;
    auto readAt = [&](int64_t position, int32_t count, uint8_t* buffer) -> int16_t {
        int16_t e = FI2SetPosition(fileId, int32_t(start + position));
        return e ? e : FI2Read(fileId, count, buffer);
    };
    picturekind::PixelSize size;
    err = picturekind::ScanJPEGPixelSize(readAt, &size);
    int16_t back = FI2SetPosition(fileId, start);
    if (err)
        return err;
    *width = size.width;
    *height = size.height;
    *depth = size.depth;
    return back;
}

int16_t ReadGIFFilePicture(int16_t, PicHandle* picture, int16_t fileId)
{
    if (!picture)
        return kFileParamErr;
    *picture = nullptr;
    ImageRec image = nullptr;
    if (ReadGIFPicture(1, fileId, 0, nullptr, &image) == 0)
        PictureToDIB(image, 0, picture);
    if (image)
        DisposeImageRec(image);
    return *picture ? 0 : kErrReported;
}

int16_t PictureToDIB(ImageRec image, int16_t, PicHandle* picture)
{
    if (!picture)
        return kFileParamErr;
    *picture = nullptr;
    if (!image || !*image)
        return kErrReported;
    Rect bounds = (*image)->bounds;
    *picture = PixMapToDIBPicture(image, &bounds, kDitherCopyMode);
    return *picture ? 0 : kErrReported;
}

int16_t WriteGIFFile(int16_t fileId, PicHandle picture, int16_t depth, int16_t option)
{
    if (!picture)
        return kErrReported;
    Handle data = nullptr;
    int32_t length = 0;
    int16_t err = PictureToGIF(picture, &length, &data, depth, option);
    if (!err && (!data || length < 0 || length > MemGetHandleSize(data)))
        err = kErrReported;
    if (!err)
        err = FI2Write(fileId, length, *data);
    if (data)
        MemDisposeHandle(&data);
    return err;
}

int16_t ReadTIFFPicture(int16_t fileId, PicHandle* picture)
{
    if (!picture)
        return kFileParamErr;
    *picture = nullptr;
    int32_t width = 0, height = 0, bits = 0, colours = 0, zero = 0;
    int16_t err = ReadTIFFInfo(fileId, 0, nullptr, 0, &height, &width, &bits, &colours, &zero);
    if (!err)
        err = FI2SetPosition(fileId, 0);
    if (err)
        return err;
    // The sizes come from the file: computed in 64 bits and refused when a
    // picture handle cannot hold them.
    if (width <= 0 || height <= 0 || bits <= 0 || bits > 32 || colours < 0 || colours > 256)
        return kErrReported;
    int64_t rowWords = (int64_t(width) * bits + 31) / 32;
    int64_t bytes = (int64_t(colours) + rowWords * height) * 4 + 64;
    if (bytes > INT32_MAX)
        return kErrReported;
    Handle h = MemNewHandle(int32_t(bytes), 2);
    if (!h)
        return MemError();
    MemHandleOp(h, 1);
    err = ReadTIFFFileToDIB(fileId, *h + sizeof(Picture), int32_t(bytes) - int32_t(sizeof(Picture)));
    MemHandleOp(h, 3);
    if (err) {
        MemDisposeHandle(&h);
        return err;
    }
    PicHandle pic = reinterpret_cast<PicHandle>(h);
    SetDIBPictureHeader(pic, kDitherCopyMode);
    (*pic)->bitsOffset = sizeof(Picture);
    *picture = pic;
    return 0;
}

int16_t WritePictAsTIFF(int16_t fileId, PicHandle picture, int16_t depth, int16_t option)
{
    if (!picture || !*picture)
        return kErrReported;
    Ptr dib = nullptr, fileHeader = nullptr;
    SInt32 size = 0, fileHeaderSize = 0;
    if (!GetDIBitmap(picture, &dib, &size, &fileHeader, &fileHeaderSize, depth, option != 0, 0) || !dib)
        return kErrReported;
    int16_t err = DIBToTIFFFile(fileId, dib);
    MemDisposePtr(&dib);
    if (fileHeader)
        MemDisposePtr(&fileHeader);
    return err;
}

int16_t GetImageFileKind(const FileDefRec* file, int16_t* kind)
{
    if (!kind)
        return kErrReported;
    *kind = 0;
    if (!file)
        return kFileParamErr;
    int16_t err = WithImageFile(file, [&](int16_t fileId) { return GetPictureFileKind(fileId, kind); });
    if (err)
        *kind = 0;
    return err;
}

int16_t GetImageFilePixelSize(const FileDefRec* file, int32_t* width, int32_t* height, int32_t* depth)
{
    if (!file || !width || !height || !depth)
        return kFileParamErr;
    return WithImageFile(file, [&](int16_t fileId) -> int16_t {
        int16_t kind = 0;
        int16_t err = GetPictureFileKind(fileId, &kind);
        if (err)
            return err;
        switch (kind) {
        case kBMPFileKind: return ReadBMPHeader(fileId, width, height, depth);
        case kTIFFFileKind: {
            int32_t colours = 0, zero = 0;
            return ReadTIFFInfo(fileId, 0, nullptr, 0, height, width, depth, &colours, &zero);
        }
        case kJPEGFileKind:
            return JPEGLibLoaded() ? ReadJPEGHeader(fileId, width, height, depth) : int16_t(kErrReported);
        case kGIFFileKind: return ReadGIFInfo(fileId, width, height, depth);
        default: return kErrReported;
        }
    });
}
