// The C++ library before the Windows headers and their min and max macros.
#include <algorithm>
#include <vector>

#include "bmpfile.h"

#include "picturefiles.h"

#include <windows.h>

#include <cstring>

#include "client.h"
#include "dibpictures.h"
#include "filelayer.h"
#include "random.h"
#include "resultcodes.h"
#include "tempfiles.h"

namespace {

constexpr int16_t kNoMetafileData = -102;
constexpr int16_t kMetafileNotReadable = -208;
// Points per hundredth of a millimetre.
constexpr double kPointsPerHimetric = 72.0 / 2540.0;

int16_t ToShort(double value)
{
    int32_t v = CORound(value);
    return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

// A picture handle of `bytes` behind a cleared 24-byte header.
PicHandle NewPicture(const void* bytes, size_t length, int16_t* error)
{
    if (length > size_t(INT32_MAX) - sizeof(Picture)) {
        *error = kErrReported;
        return nullptr;
    }
    Handle h = MemNewHandle(int32_t(length + sizeof(Picture)), 2);
    if (!h) {
        *error = MemError();
        return nullptr;
    }
    std::memcpy(*h + sizeof(Picture), bytes, length);
    PicHandle pic = reinterpret_cast<PicHandle>(h);
    (*pic)->bitsOffset = sizeof(Picture);
    *error = 0;
    return pic;
}

// The metafile bits of a metafile picture: from its data offset to the end.
bool MetafileBits(PicHandle picture, const uint8_t** bits, int32_t* length)
{
    if (!picture || !*picture)
        return false;
    int32_t size = MemGetHandleSize(reinterpret_cast<Handle>(picture));
    const Picture& p = **picture;
    if (size < int32_t(sizeof(Picture)) || (p.kind != 1 && p.kind != 2) || p.bitsOffset < int32_t(sizeof(Picture)) ||
        p.bitsOffset >= size)
        return false;
    *bits = reinterpret_cast<const uint8_t*>(*picture) + p.bitsOffset;
    *length = size - p.bitsOffset;
    return true;
}

// Frame of a metafile picture from the metafile's own frame (hundredths of
// millimetres).
void FrameFromMetafile(PicHandle picture)
{
    ENHMETAHEADER header;
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(*picture) + sizeof(Picture);
    std::memcpy(&header, bits, sizeof header);
    Rect& frame = (*picture)->picFrame;
    frame.top = ToShort(header.rclFrame.top * kPointsPerHimetric);
    frame.left = ToShort(header.rclFrame.left * kPointsPerHimetric);
    frame.bottom = ToShort(header.rclFrame.bottom * kPointsPerHimetric);
    frame.right = ToShort(header.rclFrame.right * kPointsPerHimetric);
}

// Copies an enhanced metafile into a new metafile picture.
int16_t MetafilePicture(HENHMETAFILE metafile, PicHandle* picture)
{
    UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    if (size < sizeof(ENHMETAHEADER))
        return kErrReported;
    std::vector<uint8_t> bits(size);
    if (GetEnhMetaFileBits(metafile, size, bits.data()) != size)
        return kErrReported;
    int16_t error;
    PicHandle pic = NewPicture(bits.data(), size, &error);
    if (!pic)
        return error;
    (*pic)->kind = 1;
    FrameFromMetafile(pic);
    *picture = pic;
    return 0;
}

int16_t ReadBMPStream(FTIo* io, PicHandle* picture)
{
    int32_t position = 0, end = 0;
    int16_t err = FTIoGetPos(io, &position);
    if (!err)
        err = FTIoGetEOF(io, &end);
    if (err)
        return err;
    int32_t left = end > position ? end - position : 0;
    std::vector<uint8_t> bytes(size_t(left), 0);
    if (left > 0 && (err = FTIoRead(io, left, bytes.data())) != 0)
        return err;
    std::vector<uint8_t> dib;
    uint64_t consumed = 0;
    if (bmpfile::ReadBitmapFile(bytes.data(), bytes.size(), &dib, bmpfile::kMaxDibBytes, &consumed) !=
        bmpfile::ReadStatus::Ok)
        return kErrReported;
    // The stream stays just behind the bitmap, as a reader of its parts would leave it.
    if ((err = FTIoSetPos(io, position + int32_t(consumed))) != 0)
        return err;
    PicHandle pic = NewPicture(dib.data(), dib.size(), &err);
    if (!pic)
        return err;
    SetDIBPictureHeader(pic, kDitherCopyMode);
    (*pic)->bitsOffset = sizeof(Picture);
    *picture = pic;
    return 0;
}

int16_t WriteBMPStream(FTIo* io, PicHandle picture, int16_t depth, int16_t option)
{
    if (!picture || !*picture)
        return kErrReported;
    Rect frame = (*picture)->picFrame;
    SInt32 width = frame.right - frame.left, height = frame.bottom - frame.top, size = 0;
    if (width <= 0 || height <= 0 ||
        !PictToDIBitmap(picture, nullptr, nullptr, &size, depth, width, height, option != 0, 0) || size <= 40)
        return kErrReported;
    Ptr dib = MemNewPtr(size);
    if (!dib)
        return MemError();
    int16_t result = kErrReported;
    SInt32 headerSize = 0;
    if (PictToDIBitmap(picture, nullptr, dib, &size, depth, width, height, option != 0, 0) &&
        GetDIBInfo(dib, nullptr, nullptr, nullptr, &headerSize, nullptr, nullptr)) {
        uint8_t fileHeader[bmpfile::kFileHeaderSize];
        bmpfile::WriteFileHeader(fileHeader, uint64_t(size), uint64_t(headerSize));
        result = FTIoWrite(io, sizeof fileHeader, fileHeader);
        if (!result)
            result = FTIoWrite(io, size, dib);
    }
    MemDisposePtr(&dib);
    return result;
}

struct ScreenMetrics {
    int16_t dpiX, dpiY;
    int horzSize, vertSize, horzRes, vertRes;  // millimetres and pixels of the screen
};

ScreenMetrics Screen()
{
    ScreenMetrics m = {96, 96, 0, 0, 0, 0};
    GetScreenResolution(&m.dpiX, &m.dpiY);
    if (HDC dc = GetDC(nullptr)) {
        m.horzSize = GetDeviceCaps(dc, HORZSIZE);
        m.vertSize = GetDeviceCaps(dc, VERTSIZE);
        m.horzRes = GetDeviceCaps(dc, HORZRES);
        m.vertRes = GetDeviceCaps(dc, VERTRES);
        ReleaseDC(nullptr, dc);
    }
    if (m.horzSize <= 0 || m.horzRes <= 0 || m.vertSize <= 0 || m.vertRes <= 0)
        m = {m.dpiX, m.dpiY, 254, 254, 960, 960};  // 96 dots per inch
    return m;
}

}  // namespace

int16_t ReadBMPPicture(int16_t fileId, PicHandle* picture)
{
    if (!picture)
        return kErrReported;
    *picture = nullptr;
    FTIo io;
    FTIoInitFile(&io, true, fileId);  // answers the file id, not an error
    return ReadBMPStream(&io, picture);
}

int16_t ReadBMPPictureFromMemory(Handle handle, int32_t offset, int32_t length, PicHandle* picture)
{
    if (!picture)
        return kErrReported;
    *picture = nullptr;
    if (!handle || offset < 0 || length < 0 || int64_t(offset) + length > MemGetHandleSize(handle))
        return kErrReported;
    FTIo io;
    int16_t err = FTIoInitHandle(&io, true, handle, offset, length);
    return err ? err : ReadBMPStream(&io, picture);
}

int16_t WritePictAsBMP(int16_t fileId, PicHandle picture, int16_t depth, int16_t option)
{
    FTIo io;
    FTIoInitFile(&io, false, fileId);  // answers the file id, not an error
    return WriteBMPStream(&io, picture, depth, option);
}

int16_t WritePictAsBMPToMemory(Handle handle, int32_t offset, int32_t* length, PicHandle picture, int16_t depth,
                               int16_t option)
{
    if (!handle || offset < 0)
        return kErrReported;
    FTIo io;
    int16_t err = FTIoInitHandle(&io, false, handle, offset, 0);
    if (!err)
        err = WriteBMPStream(&io, picture, depth, option);
    int32_t written = 0;
    if (!err && length && (err = FTIoGetPos(&io, &written)) == 0)
        *length = written;
    return err;
}

int16_t WriteTwoBlockFile(int16_t fileId, const void* data, int32_t dataLength, const void* header,
                          int32_t headerLength)
{
    if (!data || !header || dataLength <= 0 || headerLength <= 0)
        return kErrReported;
    if (FI2Open(fileId, 2) == 0) {
        if (FI2Write(fileId, headerLength, header) == 0)
            FI2Write(fileId, dataLength, data);
        FI2Close(fileId);
    }
    return FI2LastError(fileId, false);
}

int16_t ReadPlaceableWMFPicture(int16_t fileId, PicHandle* picture)
{
    if (!picture)
        return kErrReported;
    *picture = nullptr;
    int32_t fileLength = 0;
    uint8_t head[22 + 18];
    int16_t err = FI2GetEOF(fileId, &fileLength);
    if (!err)
        err = FI2SetPosition(fileId, 0);
    if (err)
        return err;
    if (fileLength < int32_t(sizeof head))
        return kErrReported;
    if ((err = FI2Read(fileId, sizeof head, head)) != 0)
        return err;
    bmpfile::PlaceableHeader box;
    uint64_t size = bmpfile::MetafileBytes(head + 22);
    if (!bmpfile::ReadPlaceableHeader(head, &box) || size < 18 || size > uint64_t(fileLength) - 22)
        return kErrReported;
    std::vector<uint8_t> bits(size);
    if ((err = FI2SetPosition(fileId, 22)) != 0 || (err = FI2Read(fileId, int32_t(size), bits.data())) != 0)
        return err;
    ScreenMetrics screen = Screen();
    double top = double(box.top) * screen.dpiY / box.unitsPerInch;
    double left = double(box.left) * screen.dpiX / box.unitsPerInch;
    double bottom = double(box.bottom) * screen.dpiY / box.unitsPerInch;
    double right = double(box.right) * screen.dpiX / box.unitsPerInch;
    METAFILEPICT extent = {MM_ANISOTROPIC,
                           LONG(ToShort(right - left) * screen.horzSize * 100 / screen.horzRes),
                           LONG(ToShort(bottom - top) * screen.vertSize * 100 / screen.vertRes), nullptr};
    HENHMETAFILE metafile = SetWinMetaFileBits(UINT(size), bits.data(), nullptr, &extent);
    if (!metafile)
        return kErrReported;
    err = MetafilePicture(metafile, picture);
    DeleteEnhMetaFile(metafile);
    return err;
}

int16_t WritePictureAsPlaceableWMF(PicHandle picture, int16_t fileId)
{
    const uint8_t* bits;
    int32_t length;
    if (!MetafileBits(picture, &bits, &length))
        return kNoMetafileData;
    Handle h = reinterpret_cast<Handle>(picture);
    int32_t state = MemHandleOp(h, 0);
    MemHandleOp(h, bm::kChangeLock);
    int16_t result = kNoMetafileData;
    // A metafile of its own: the handle that the picture may reference
    // belongs to the Toolbox library.
    HENHMETAFILE metafile = SetEnhMetaFileBits(UINT(length), bits);
    if (metafile) {
        ScreenMetrics screen = Screen();
        const Rect frame = (*picture)->picFrame;
        bmpfile::PlaceableHeader box = {ToShort(frame.left * 1000.0 / screen.dpiX),
                                        ToShort(frame.top * 1000.0 / screen.dpiY),
                                        ToShort(frame.right * 1000.0 / screen.dpiX),
                                        ToShort(frame.bottom * 1000.0 / screen.dpiY), 1000};
        uint8_t head[22];
        bmpfile::WritePlaceableHeader(box, head);
        result = kErrReported;
        HDC dc = GetDC(nullptr);
        UINT size = GetWinMetaFileBits(metafile, 0, nullptr, MM_ANISOTROPIC, dc);
        std::vector<uint8_t> wmf(size);
        if (size > 0 && GetWinMetaFileBits(metafile, size, wmf.data(), MM_ANISOTROPIC, dc) == size) {
            result = FI2Write(fileId, sizeof head, head);
            if (!result)
                result = FI2Write(fileId, int32_t(size), wmf.data());
        }
        if (dc)
            ReleaseDC(nullptr, dc);
        DeleteEnhMetaFile(metafile);
    }
    MemHandleOp(h, bm::kChangeSetState, state);
    return result;
}

int16_t ReadEMFFile(int16_t fileId, PicHandle* picture)
{
    if (!picture)
        return kErrReported;
    *picture = nullptr;
    FileDefRec path;
    if (FI2GetFileDefRec(fileId, false, kFileDefPath, &path) != 0)
        return kErrReported;
    HENHMETAFILE metafile = GetEnhMetaFileA(path.path);
    if (!metafile)
        return kMetafileNotReadable;
    int16_t err = MetafilePicture(metafile, picture);
    DeleteEnhMetaFile(metafile);
    return err;
}

int16_t WriteEMFPictureData(int16_t fileId, PicHandle picture)
{
    const uint8_t* bits;
    int32_t length;
    if (!MetafileBits(picture, &bits, &length))
        return kErrReported;
    std::vector<uint8_t> copy(bits, bits + length);  // the handle may move while the file is written
    return FI2Write(fileId, length, copy.data());
}
