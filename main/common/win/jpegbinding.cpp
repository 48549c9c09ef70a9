#include "jpegbinding.h"

#include <windows.h>

#include <cstring>

#include "client.h"
#include "dibpictures.h"
#include "filelayer.h"
#include "resultcodes.h"

#include "jpeg/jpegapi.h"

namespace {

// One per program; all null while the library is not loaded.
struct JPEGLibBinding {
    HMODULE module;
    ConvertJPEGFileToDIBProc convertJPEGFileToDIB;
    ConvertJPEGToDIBProc convertJPEGToDIB;
    ConvertDIBToJPEGFileProc convertDIBToJPEGFile;
    ConvertDIBToJPEGProc convertDIBToJPEG;
    FreeDIBBufferProc freeDIBBuffer;
    FreeJPEGBufferProc freeJPEGBuffer;
};
JPEGLibBinding jpegLib;

template <typename Proc>
void Bind(Proc* entry, const char* name)
{
    *entry = reinterpret_cast<Proc>(GetProcAddress(jpegLib.module, name));
}

int32_t LibraryDepth(int16_t depth)
{
    return depth == 24 || depth == 40 ? depth : 0;
}

// A DIB the library made becomes a DIB picture.  The library is outside
// the program, so its header is checked before its size is trusted.
int16_t DIBToPicture(const void* dib, PicHandle* picture)
{
    SInt32 headerSize = 0, imageSize = 0;
    if (!GetDIBInfo(dib, nullptr, nullptr, nullptr, &headerSize, &imageSize, nullptr))
        return kErrReported;
    int32_t width;
    std::memcpy(&width, static_cast<const char*>(dib) + 4, 4);
    if (width > kJPEGMaxWidth)
        return kJPEGTooWide;
    int64_t size = int64_t(headerSize) + imageSize + sizeof(Picture);
    if (headerSize <= 0 || imageSize <= 0 || size > INT32_MAX)
        return kErrReported;
    Handle h = MemNewHandle(int32_t(size));
    if (!h)
        return kErrReported;
    MemHandleOp(h, bm::kChangeLock);
    std::memcpy(*h + sizeof(Picture), dib, size_t(size) - sizeof(Picture));
    MemHandleOp(h, bm::kChangeUnlock);
    *picture = reinterpret_cast<PicHandle>(h);
    SetDIBPictureHeader(*picture, kDitherCopyMode);
    (**picture)->bitsOffset = sizeof(Picture);
    return 0;
}

int16_t ReadDIB(int16_t fileId, const void* data, int32_t blockSize, int32_t dataLength, PicHandle* picture)
{
    if (!picture)
        return kErrReported;
    *picture = nullptr;
    if (!jpegLib.convertJPEGFileToDIB || !jpegLib.convertJPEGToDIB || !jpegLib.freeDIBBuffer)
        return kErrReported;
    void* dib = nullptr;
    if (data) {
        if (!jpegLib.convertJPEGToDIB(data, blockSize, dataLength, &dib)) {
            jpegLib.freeDIBBuffer(&dib);
            return kErrReported;
        }
    } else {
        FileDefRec path;
        if (FI2GetFileDefRec(fileId, false, kFileDefPath, &path) != 0 || FI2Close(fileId) != 0)
            return kErrReported;
        BOOL converted = jpegLib.convertJPEGFileToDIB(path.path, &dib);
        int16_t reopened = FI2Open(fileId, 1);  // also after a failed conversion
        if (!converted) {
            jpegLib.freeDIBBuffer(&dib);
            return kJPEGNotConverted;
        }
        if (reopened != 0) {
            jpegLib.freeDIBBuffer(&dib);
            return kErrReported;
        }
    }
    int16_t result = DIBToPicture(dib, picture);
    jpegLib.freeDIBBuffer(&dib);
    return result;
}

// The DIB to convert, from exactly one source; what step 4 must undo.
struct DIBSource {
    const void* dib = nullptr;
    Ptr made = nullptr;          // a block made here
    PicHandle inPlace = nullptr; // a DIB picture used where it lies
    int32_t savedState = 0;
};

bool PictureDIBInPlace(PicHandle picture, DIBSource* source)
{
    Handle h = reinterpret_cast<Handle>(picture);
    int32_t size = MemGetHandleSize(h);
    if (size < int32_t(sizeof(Picture)) + 40 || !*h)
        return false;
    SInt32 headerSize = 0, imageSize = 0;
    const char* dib = *h + sizeof(Picture);
    if (!GetDIBInfo(dib, nullptr, nullptr, nullptr, &headerSize, &imageSize, nullptr) ||
        int64_t(headerSize) + imageSize > int64_t(size) - int64_t(sizeof(Picture)))
        return false;  // the library would read past the handle
    source->savedState = MemHandleOp(h, 0);
    MemHandleOp(h, bm::kChangeLock);
    source->inPlace = picture;
    source->dib = *h + sizeof(Picture);
    return true;
}

bool PictureDIB(PicHandle picture, int16_t depth, DIBSource* source)
{
    Rect frame = (*picture)->picFrame;
    SInt32 width = frame.right - frame.left, height = frame.bottom - frame.top;
    // The library turns colour into grey itself; the picture is converted
    // at a depth a DIB can have.
    SInt16 dibDepth = depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 32 ? depth : 24;
    SInt32 size = 0;
    if (width <= 0 || height <= 0 ||
        !PictToDIBitmap(picture, nullptr, nullptr, &size, dibDepth, width, height, 0, 0) || size <= 0)
        return false;
    source->made = MemNewPtr(size);
    if (!source->made)
        return false;
    if (!PictToDIBitmap(picture, nullptr, source->made, &size, dibDepth, width, height, 0, 0))
        return false;
    source->dib = source->made;
    return true;
}

bool FindDIB(PicHandle picture, PixMapHandle pixMap, int16_t depth, DIBSource* source)
{
    if (!picture == !pixMap)
        return false;
    if (pixMap) {
        int32_t stride = 0;
        source->made = PixMap32ToDIB24(pixMap, &stride);
        source->dib = source->made;
        return source->made != nullptr;
    }
    if (!*picture || MemGetHandleSize(reinterpret_cast<Handle>(picture)) < int32_t(sizeof(Picture)))
        return false;
    if ((*picture)->kind == 0)
        return PictureDIBInPlace(picture, source);
    return PictureDIB(picture, depth, source);
}

void ReleaseDIB(DIBSource* source)
{
    if (source->made)
        MemDisposePtr(&source->made);
    if (source->inPlace)
        MemHandleOp(reinterpret_cast<Handle>(source->inPlace), bm::kChangeSetState, source->savedState);
}

int16_t StoreJPEG(void* jpeg, LONG length, Handle target, int32_t offset, int32_t* outLength)
{
    int64_t end = int64_t(offset) + length;
    if (offset < 0 || end > INT32_MAX)
        return kErrReported;
    if (MemGetHandleSize(target) < end) {
        MemSetHandleSize(target, int32_t(end));
        if (MemGetHandleSize(target) != end)
            return kErrReported;
    }
    std::memcpy(*target + offset, jpeg, size_t(length));
    if (outLength)
        *outLength = length;
    return 0;
}

int16_t WriteDIB(int16_t fileId, PicHandle picture, PixMapHandle pixMap, int16_t depth, Handle target,
                 int32_t offset, int32_t* length)
{
    if (!jpegLib.convertDIBToJPEGFile || !jpegLib.convertDIBToJPEG || !jpegLib.freeJPEGBuffer ||
        (fileId == 0 && !target))
        return kErrReported;
    DIBSource source;
    if (!FindDIB(picture, pixMap, depth, &source)) {
        ReleaseDIB(&source);
        return kErrReported;
    }
    int16_t result = kErrReported;
    if (target) {
        void* jpeg = nullptr;
        LONG made = 0;
        if (jpegLib.convertDIBToJPEG(source.dib, &jpeg, &made, LibraryDepth(depth), kJPEGQuality) && made > 0)
            result = StoreJPEG(jpeg, made, target, offset, length);
        jpegLib.freeJPEGBuffer(&jpeg);
    } else {
        FileDefRec path;
        if (FI2GetFileDefRec(fileId, false, kFileDefPath, &path) == 0 && FI2Close(fileId) == 0) {
            BOOL converted = jpegLib.convertDIBToJPEGFile(source.dib, path.path, LibraryDepth(depth), kJPEGQuality);
            int16_t reopened = FI2Open(fileId, 1);
            result = converted && reopened == 0 ? 0 : kErrReported;
        }
    }
    ReleaseDIB(&source);
    return result;
}

}  // namespace

void LoadJPEGLib()
{
    if (jpegLib.module)
        return;
    jpegLib.module = LoadLibraryA("JPEG.DLL");
    if (!jpegLib.module)
        return;
    Bind(&jpegLib.convertJPEGFileToDIB, "ConvertJPEGFileToDIB");
    Bind(&jpegLib.convertJPEGToDIB, "ConvertJPEGToDIB");
    Bind(&jpegLib.convertDIBToJPEGFile, "ConvertDIBToJPEGFile");
    Bind(&jpegLib.convertDIBToJPEG, "ConvertDIBToJPEG");
    Bind(&jpegLib.freeDIBBuffer, "FreeDIBBuffer");
    Bind(&jpegLib.freeJPEGBuffer, "FreeJPEGBuffer");
}

void UnloadJPEGLib()
{
    if (!jpegLib.module)
        return;
    FreeLibrary(jpegLib.module);
    jpegLib = JPEGLibBinding{};
}

bool JPEGLibLoaded()
{
    return jpegLib.module && jpegLib.convertJPEGFileToDIB && jpegLib.convertJPEGToDIB &&
           jpegLib.convertDIBToJPEGFile && jpegLib.convertDIBToJPEG && jpegLib.freeDIBBuffer &&
           jpegLib.freeJPEGBuffer;
}

int16_t ReadJPEGFilePicture(int16_t fileId, PicHandle* picture)
{
    return ReadDIB(fileId, nullptr, 0, 0, picture);
}

int16_t ReadJPEGMemoryPicture(const void* data, int32_t blockSize, int32_t dataLength, PicHandle* picture)
{
    if (!data) {
        if (picture)
            *picture = nullptr;
        return kErrReported;
    }
    return ReadDIB(0, data, blockSize, dataLength, picture);
}

int16_t WriteJPEGFile(int16_t fileId, PicHandle picture, PixMapHandle pixMap, int16_t depth)
{
    return WriteDIB(fileId, picture, pixMap, depth, nullptr, 0, nullptr);
}

int16_t WriteJPEGToMemory(PicHandle picture, PixMapHandle pixMap, int16_t depth, Handle target, int32_t offset,
                          int32_t* length)
{
    if (!target)
        return kErrReported;
    return WriteDIB(0, picture, pixMap, depth, target, offset, length);
}
