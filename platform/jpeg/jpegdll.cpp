// JPEG.DLL: the JPEG conversion library that programs load by name.  The
// conversions themselves are the Win32-free codec; this file adds files.

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "codec/dibformat.h"
#include "codec/jpegcodec.h"
#include "jpegapi.h"

namespace {

// JPEG files larger than this are not read into memory.
constexpr LONGLONG kMaxJpegFileBytes = 1ll << 30;

bool ReadWholeFile(const char* path, uint8_t** data, size_t* length)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= kMaxJpegFileBytes;
    uint8_t* block = ok ? static_cast<uint8_t*>(std::malloc(size_t(size.QuadPart))) : nullptr;
    size_t done = 0;
    while (block && done < size_t(size.QuadPart)) {
        DWORD got = 0;
        if (!ReadFile(file, block + done, DWORD(size_t(size.QuadPart) - done), &got, nullptr) || got == 0)
            break;
        done += got;
    }
    CloseHandle(file);
    if (!block || done != size_t(size.QuadPart)) {
        std::free(block);
        return false;
    }
    *data = block;
    *length = done;
    return true;
}

bool WriteAll(HANDLE file, const uint8_t* data, size_t length)
{
    while (length > 0) {
        DWORD put = 0;
        DWORD chunk = length > 0x40000000 ? 0x40000000 : DWORD(length);
        if (!WriteFile(file, data, chunk, &put, nullptr) || put == 0)
            return false;
        data += put;
        length -= put;
    }
    return true;
}

// Writes a scratch file beside `path` and renames it over `path`, so that a
// failed write leaves an existing file as it was.
bool WriteFileReplacing(const char* path, const uint8_t* data, size_t length)
{
    std::string folder(path);
    size_t cut = folder.find_last_of("\\/");
    folder = cut == std::string::npos ? std::string(".") : folder.substr(0, cut + 1);
    char scratch[MAX_PATH];
    if (!GetTempFileNameA(folder.c_str(), "jpg", 0, scratch))
        return false;
    HANDLE file = CreateFileA(scratch, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = file != INVALID_HANDLE_VALUE;
    if (ok) {
        ok = WriteAll(file, data, length) && FlushFileBuffers(file);
        CloseHandle(file);
    }
    if (ok)
        ok = MoveFileExA(scratch, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileA(scratch);
    return ok;
}

bool DecodeBlock(const uint8_t* data, size_t length, void** dib)
{
    uint8_t* made = nullptr;
    size_t madeLength = 0;
    if (!jpegcodec::DecodeToDib(data, length, jpegcodec::DecodeLimits(), &made, &madeLength))
        return false;
    *dib = made;
    return true;
}

}  // namespace

extern "C" {

BOOL WINAPI ConvertJPEGFileToDIB(const char* path, void** dib)
{
    if (!dib)
        return FALSE;
    *dib = nullptr;
    uint8_t* data = nullptr;
    size_t length = 0;
    if (!path || !ReadWholeFile(path, &data, &length))
        return FALSE;
    bool ok = DecodeBlock(data, length, dib);
    std::free(data);
    return ok;
}

BOOL WINAPI ConvertJPEGToDIB(const void* data, LONG blockSize, LONG dataLength, void** dib)
{
    if (!dib)
        return FALSE;
    *dib = nullptr;
    if (!data || blockSize <= 0 || dataLength < 0 || dataLength > blockSize)
        return FALSE;
    size_t length = size_t(dataLength ? dataLength : blockSize);
    return DecodeBlock(static_cast<const uint8_t*>(data), length, dib);
}

BOOL WINAPI ConvertDIBToJPEG(const void* dib, void** jpeg, LONG* length, LONG depth, LONG quality)
{
    if (!jpeg || !length)
        return FALSE;
    *jpeg = nullptr;
    *length = 0;
    uint8_t* made = nullptr;
    size_t madeLength = 0;
    if (!jpegcodec::EncodeDib(static_cast<const uint8_t*>(dib), dib::kLengthUnknown, depth, quality,
                              &made, &madeLength))
        return FALSE;
    *jpeg = made;
    *length = LONG(madeLength);  // below 2 GB: the codec refuses larger output
    return TRUE;
}

BOOL WINAPI ConvertDIBToJPEGFile(const void* dib, const char* path, LONG depth, LONG quality)
{
    if (!path)
        return FALSE;
    uint8_t* made = nullptr;
    size_t madeLength = 0;
    if (!jpegcodec::EncodeDib(static_cast<const uint8_t*>(dib), dib::kLengthUnknown, depth, quality,
                              &made, &madeLength))
        return FALSE;
    bool ok = WriteFileReplacing(path, made, madeLength);
    jpegcodec::FreeBuffer(made);
    return ok;
}

void WINAPI FreeJPEGBuffer(void** jpeg)
{
    if (jpeg) {
        jpegcodec::FreeBuffer(*jpeg);
        *jpeg = nullptr;
    }
}

void WINAPI FreeDIBBuffer(void** dib)
{
    if (dib) {
        jpegcodec::FreeBuffer(*dib);
        *dib = nullptr;
    }
}

}  // extern "C"

