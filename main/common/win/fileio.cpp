#include "filelayer.h"
#include "fileregistry.h"

#include <cstring>

namespace {

struct BufferHeader {
    int32_t capacity;
    int32_t position;  // offset from the handle's start of the next byte to deliver
    int32_t count;     // read ahead (mode 0) or waiting to be written (mode 1)
    int32_t mode;
    uint8_t eolKind;
    uint8_t eolChar;
    uint8_t eolLength;
    uint8_t reserved;
};
constexpr int32_t kHeader = int32_t(sizeof(BufferHeader));

// The buffer locked for one operation.
class LockedBuffer {
public:
    explicit LockedBuffer(Handle h) : handle_(h)
    {
        if (handle_)
            MemHandleOp(handle_, 1);
    }
    ~LockedBuffer()
    {
        if (handle_)
            MemHandleOp(handle_, 3);
    }
    BufferHeader* header() const { return reinterpret_cast<BufferHeader*>(*handle_); }
    char* data() const { return *handle_ + kHeader; }
    char* next() const { return *handle_ + header()->position; }

private:
    Handle handle_;
};

int16_t Fail(FileEntry* file, int16_t err)
{
    if (err)
        file->lastError = err;
    return err;
}

int16_t FlushBuffer(FileEntry* file)
{
    if (!file->buffer)
        return 0;
    LockedBuffer b(file->buffer);
    BufferHeader* h = b.header();
    if (h->count == 0)
        return 0;
    OSErr err;
    if (h->mode == 1) {
        SInt32 n = h->count;
        err = FSWrite(file->dataRef, &n, b.data());
    } else {
        err = SetFPos(file->dataRef, fsFromMark, -h->count);
    }
    h->count = 0;
    h->position = kHeader;
    h->mode = 0;
    return err;
}

int16_t Refill(FileEntry* file, const LockedBuffer& b)
{
    BufferHeader* h = b.header();
    SInt32 n = h->capacity;
    OSErr err = FSRead(file->dataRef, &n, b.data());
    h->count = n > 0 ? n : 0;
    h->position = kHeader;
    h->mode = 0;
    if (err == kFileEOFErr && n > 0)
        err = 0;
    return err;
}

void DisposeBuffer(FileEntry* file) { MemDisposeHandle(&file->buffer); }

// The common checks, then the entry.
FileEntry* Checked(int16_t fileId, int16_t* err)
{
    *err = CommonFileChecks(fileId);
    return *err ? nullptr : FI2GetFileRec(fileId);
}

}  // namespace

extern "C" {

int16_t FILEAPI FI2Open(int16_t fileId, int8_t permission)
{
    int16_t err;
    FileEntry* file = Checked(fileId, &err);
    if (!file)
        return err;
    if (file->dataRef)
        return 0;
    const FileLocation location = DiskLocation(*file);
    SInt16 reference = 0;
    Str255 name;
    const size_t length = strnlen(location.name, 255);
    name[0] = uint8_t(length);
    std::memcpy(name + 1, location.name, length);
    err = HOpenDF(location.vRefNum, location.dirID, name, permission, &reference);
    if (err)
        return Fail(file, err);
    file->dataRef = reference;
    DisposeBuffer(file);
    file->lastByteCount = 0;
    return 0;
}

int16_t FILEAPI FI2SetBufferSize(int16_t fileId, int32_t size)
{
    int16_t err;
    FileEntry* file = Checked(fileId, &err);
    if (!file)
        return err;
    if (file->buffer) {
        err = FlushBuffer(file);
        DisposeBuffer(file);
        if (err)
            return Fail(file, err);
    }
    if (size < 0)
        return Fail(file, kFileParamErr);
    if (size == 0)
        return 0;
    if (size > INT32_MAX - kHeader)
        return Fail(file, kFileMemFull);
    Handle h = MemNewHandle(kHeader + size, 2);
    if (!h)
        return Fail(file, kFileMemFull);
    BufferHeader* header = reinterpret_cast<BufferHeader*>(*h);
    header->capacity = size;
    header->position = kHeader;
    file->buffer = h;
    return 0;
}

int16_t FILEAPI FI2SetEOF(int16_t fileId, int32_t length)
{
    int16_t err;
    FileEntry* file = Checked(fileId, &err);
    return file ? Fail(file, SetEOF(file->dataRef, length)) : err;
}

int16_t FILEAPI FI2GetEOF(int16_t fileId, int32_t* length)
{
    *length = 0;
    int16_t err;
    FileEntry* file = Checked(fileId, &err);
    if (!file)
        return err;
    if (file->buffer && reinterpret_cast<BufferHeader*>(*file->buffer)->mode == 1 && (err = FlushBuffer(file)))
        return Fail(file, err);
    SInt32 eof = 0;
    err = GetEOF(file->dataRef, &eof);
    *length = eof;
    return Fail(file, err);
}

int16_t FILEAPI FI2Read(int16_t fileId, int32_t count, void* buffer)
{
    int16_t err;
    FileEntry* file = Checked(fileId, &err);
    if (!file)
        return err;
    if (count == 0) {
        file->lastByteCount = 0;
        return 0;
    }
    if (count < 0)
        return Fail(file, kFileParamErr);
    if (!file->buffer) {
        SInt32 n = count;
        err = FSRead(file->dataRef, &n, buffer);
        file->lastByteCount = n;
        return Fail(file, err);
    }
    if (reinterpret_cast<BufferHeader*>(*file->buffer)->mode == 1 && (err = FlushBuffer(file)))
        return Fail(file, err);
    char* out = static_cast<char*>(buffer);
    int32_t delivered = 0;
    {
        LockedBuffer b(file->buffer);
        BufferHeader* h = b.header();
        while (delivered < count) {
            const int32_t wanted = count - delivered;
            if (wanted > h->count) {
                std::memcpy(out + delivered, b.next(), size_t(h->count));
                delivered += h->count;
                h->count = 0;
                if ((err = Refill(file, b)) != 0)
                    break;
            } else {
                std::memcpy(out + delivered, b.next(), size_t(wanted));
                h->position += wanted;
                h->count -= wanted;
                delivered = count;
            }
        }
    }
    if (!err || err == kFileEOFErr)
        file->lastByteCount = delivered;
    return Fail(file, err);
}

int16_t FILEAPI FI2Write(int16_t fileId, int32_t count, const void* bytes)
{
    int16_t err;
    FileEntry* file = Checked(fileId, &err);
    if (!file)
        return err;
    if (count == 0) {
        file->lastByteCount = 0;
        return 0;
    }
    if (count < 0)
        return Fail(file, kFileParamErr);
    if (!file->buffer) {
        SInt32 n = count;
        err = FSWrite(file->dataRef, &n, bytes);
        file->lastByteCount = n;
        return Fail(file, err);
    }
    if (reinterpret_cast<BufferHeader*>(*file->buffer)->mode != 1 && (err = FlushBuffer(file)))
        return Fail(file, err);
    {
        LockedBuffer b(file->buffer);
        BufferHeader* h = b.header();
        if (int64_t(h->count) + count < h->capacity) {
            std::memcpy(b.data() + h->count, bytes, size_t(count));
            h->count += count;
            h->mode = 1;
        } else {
            if (h->count > 0) {
                SInt32 n = h->count;
                err = FSWrite(file->dataRef, &n, b.data());
                h->count = 0;
            }
            if (!err && count < h->capacity) {
                std::memcpy(b.data(), bytes, size_t(count));
                h->count = count;
                h->mode = 1;
            } else if (!err) {
                SInt32 n = count;
                err = FSWrite(file->dataRef, &n, bytes);
            }
        }
    }
    if (!err)
        file->lastByteCount = count;
    return Fail(file, err);
}

int16_t FILEAPI FI2ReadLine(int16_t fileId, int32_t length, char* buffer)
{
    int16_t err;
    FileEntry* file = Checked(fileId, &err);
    if (!file)
        return err;
    if (!file->buffer)
        return Fail(file, kFileEOFErr);
    if (reinterpret_cast<BufferHeader*>(*file->buffer)->eolChar == 0)
        return Fail(file, kFileIOErr);
    if (length < 1)
        return Fail(file, kFileParamErr);
    if (reinterpret_cast<BufferHeader*>(*file->buffer)->mode == 1 && (err = FlushBuffer(file)))
        return Fail(file, err);
    int32_t out = 0, taken = 0;
    int16_t result = 0;
    {
        LockedBuffer b(file->buffer);
        BufferHeader* h = b.header();
        for (;;) {
            if (h->count == 0 && (err = Refill(file, b)) != 0)
                break;
            const int32_t room = length - out;
            const void* eol = std::memchr(b.next(), h->eolChar, size_t(h->count));
            if (eol) {
                const int32_t n = int32_t(static_cast<const char*>(eol) - b.next()) + 1;
                if (n < room) {
                    std::memcpy(buffer + out, b.next(), size_t(n));
                    const int32_t end = out + n - h->eolLength;
                    buffer[end > 0 ? end : 0] = 0;
                    h->position += n;
                    h->count -= n;
                    taken += n;
                    out = -1;  // the line is complete
                    break;
                }
            } else if (h->count < room) {
                std::memcpy(buffer + out, b.next(), size_t(h->count));
                out += h->count;
                taken += h->count;
                h->count = 0;
                continue;
            }
            const int32_t part = room - 1;
            std::memcpy(buffer + out, b.next(), size_t(part));
            buffer[out + part] = 0;
            h->position += part;
            h->count -= part;
            taken += part;
            result = kErrLineTooLong;
            out = -1;
            break;
        }
    }
    if (out >= 0) {  // the loop ended on an error
        if (err == kFileEOFErr && out > 0) {
            buffer[out] = 0;
            err = 0;
        }
        if (err)
            return Fail(file, err);
    }
    file->lastByteCount = taken;
    return Fail(file, result);
}

int16_t FILEAPI FI2SkipLine(int16_t fileId, int32_t lines, FI2SkipLineProc callback)
{
    if (lines <= 0)
        return -1;
    int16_t err;
    FileEntry* file = Checked(fileId, &err);
    if (!file)
        return err;
    if (!file->buffer) {
        file->lastError = kFileEOFErr;
        return -1;
    }
    if (reinterpret_cast<BufferHeader*>(*file->buffer)->mode == 1 && (err = FlushBuffer(file)))
        return Fail(file, err);
    SInt32 position = 0;
    if ((err = GetFPos(file->dataRef, &position)) != 0)
        return Fail(file, err);
    int32_t line = 0;
    {
        LockedBuffer b(file->buffer);
        BufferHeader* h = b.header();
        position -= h->count;
        while (line < lines) {
            if (h->count == 0 && (err = Refill(file, b)) != 0)
                break;
            const void* eol = std::memchr(b.next(), h->eolChar, size_t(h->count));
            if (!eol) {
                position += h->count;
                h->count = 0;
                continue;
            }
            const int32_t n = int32_t(static_cast<const char*>(eol) - b.next()) + 1;
            h->position += n;
            h->count -= n;
            position += n;
            ++line;
            if (callback)
                callback(line, position);
        }
    }
    if (err == kFileEOFErr) {
        if (callback)
            callback(line + 1, -position);
        err = 0;
    }
    if (err)
        return Fail(file, err);
    file->lastByteCount = 0;
    return 0;
}

int32_t FILEAPI FI2GetLastByteNum(int16_t fileId) { return FI2GetFileRec(fileId)->lastByteCount; }

int16_t FILEAPI FI2Allocate(int16_t fileId, int32_t* count)
{
    int16_t err;
    FileEntry* file = Checked(fileId, &err);
    if (!file)
        return err;
    if ((err = FlushBuffer(file)) != 0)
        return Fail(file, err);
    SInt32 n = *count;
    err = Allocate(file->dataRef, &n);
    *count = n;
    return Fail(file, err);
}

int16_t FILEAPI FI2GetPosition(int16_t fileId, int32_t* position)
{
    *position = 0;
    int16_t err;
    FileEntry* file = Checked(fileId, &err);
    if (!file)
        return err;
    SInt32 p = 0;
    if ((err = GetFPos(file->dataRef, &p)) != 0)
        return Fail(file, err);
    if (file->buffer) {
        const BufferHeader* h = reinterpret_cast<BufferHeader*>(*file->buffer);
        p += h->mode == 1 ? h->count : -h->count;
    }
    *position = p;
    return 0;
}

int16_t FILEAPI FI2SetPosition(int16_t fileId, int32_t position)
{
    int16_t err;
    FileEntry* file = Checked(fileId, &err);
    if (!file)
        return err;
    if ((err = FlushBuffer(file)) != 0)
        return Fail(file, err);
    return Fail(file, SetFPos(file->dataRef, fsFromStart, position));
}

int16_t FILEAPI FI2Jump(int16_t fileId, int32_t offset)
{
    int16_t err;
    FileEntry* file = Checked(fileId, &err);
    if (!file)
        return err;
    if ((err = FlushBuffer(file)) != 0)
        return Fail(file, err);
    return Fail(file, SetFPos(file->dataRef, fsFromMark, offset));
}

int16_t FILEAPI FI2FlushFile(int16_t fileId)
{
    int16_t err;
    FileEntry* file = Checked(fileId, &err);
    if (!file)
        return err;
    if ((err = FlushBuffer(file)) != 0)
        return Fail(file, err);
    FlushVol(nullptr, file->location.vRefNum);
    return 0;
}

int16_t FILEAPI FI2Close(int16_t fileId)
{
    if (!FileIdInUse(fileId))
        return FI2GetFileRec(0)->lastError;
    FileEntry* file = FI2GetFileRec(fileId);
    if (file->location.flags & kEntryMissing)
        return file->lastError = kFileNotFound;
    int16_t result = 0;
    if (file->dataRef) {
        const int16_t flushed = FlushBuffer(file);
        DisposeBuffer(file);
        const int16_t closed = FSClose(file->dataRef);
        result = flushed ? flushed : closed;
        FlushVol(nullptr, file->location.vRefNum);
    }
    file->lastError = result;
    file->dataRef = 0;
    DisposeBuffer(file);
    return result;
}

int16_t FILEAPI FI2LastError(int16_t fileId, bool clear)
{
    FileEntry* file = FI2GetFileRec(fileId);
    const int16_t err = file->lastError;
    if (clear && FileIdInUse(fileId))
        file->lastError = 0;
    return err;
}

bool FILEAPI FI2SetTextType(int16_t fileId, const char* text)
{
    FileEntry* file = FI2GetFileRec(fileId);
    if (!FileIdInUse(fileId) || file->lastError || !file->buffer)
        return false;
    int8_t kind = 0, length = 0;
    char character = 0;
    const bool result = FI1EolType(text, &kind, &character, &length);
    BufferHeader* h = reinterpret_cast<BufferHeader*>(*file->buffer);
    h->eolKind = uint8_t(kind);
    h->eolChar = uint8_t(character);
    h->eolLength = uint8_t(length);
    return result;
}

bool FILEAPI FI2GetEOLStr(int16_t fileId, char* buffer)
{
    FileEntry* file = FI2GetFileRec(fileId);
    if (!FileIdInUse(fileId) || file->lastError || !file->buffer)
        return false;
    switch (reinterpret_cast<BufferHeader*>(*file->buffer)->eolKind) {
    case 2: std::strcpy(buffer, "\n"); break;
    case 3: std::strcpy(buffer, "\r\n"); break;
    default: std::strcpy(buffer, "\r"); break;
    }
    return true;
}

int16_t FILEAPI FI2GetDatFidscr(int16_t fileId, int16_t* reference)
{
    FileEntry* file = FI2GetFileRec(fileId);
    *reference = file->dataRef;
    if (file->dataRef && file->buffer)
        return Fail(file, FlushBuffer(file));
    return 0;
}

int16_t FILEAPI FI2SetDatFidscr(int16_t fileId, int16_t reference)
{
    if (!FileIdInUse(fileId))
        return kFileNotFound;
    FileEntry* file = FI2GetFileRec(fileId);
    file->dataRef = reference;
    DisposeBuffer(file);  // the layer's own buffer: nobody else holds it
    file->lastError = 0;
    return 0;
}

int16_t FILEAPI FI2GetResFidscr(int16_t fileId, int16_t* reference)
{
    *reference = FI2GetFileRec(fileId)->resourceRef;
    return 0;
}

int16_t FILEAPI BWEnv_FileOp86(int16_t fileId)
{
    int16_t err;
    FileEntry* file = Checked(fileId, &err);
    if (!file)
        return err;
    const FileLocation location = DiskLocation(*file);
    err = CreateResourceFile(&location);
    if (!err)
        FlushVol(nullptr, location.vRefNum);
    return Fail(file, err);
}

int16_t FILEAPI BWEnv_FileOp87(int16_t fileId, int8_t permission)
{
    int16_t err;
    FileEntry* file = Checked(fileId, &err);
    if (!file)
        return err;
    if (file->resourceRef)
        return 0;
    const FileLocation location = DiskLocation(*file);
    int16_t reference = 0;
    err = OpenResourceFile(&location, permission, &reference);
    if (!err)
        file->resourceRef = reference;
    return Fail(file, err);
}

int16_t FILEAPI BWEnv_FileOp88(int16_t fileId)
{
    int16_t err;
    FileEntry* file = Checked(fileId, &err);
    return file ? Fail(file, UseResourceFile(file->resourceRef)) : err;
}

int16_t FILEAPI BWEnv_FileOp89(int16_t fileId)
{
    int16_t err;
    FileEntry* file = Checked(fileId, &err);
    if (!file)
        return err;
    err = UpdateResourceFile(file->resourceRef);
    FlushVol(nullptr, file->location.vRefNum);
    return Fail(file, err);
}

int16_t FILEAPI FI2CloseResFork(int16_t fileId)
{
    if (!FileIdInUse(fileId))
        return kFileNotFound;
    FileEntry* file = FI2GetFileRec(fileId);
    if (file->location.flags & kEntryMissing)
        return file->lastError = kFileNotFound;
    int16_t result = 0;
    if (file->resourceRef) {
        result = CloseResourceFile(file->resourceRef);
        FlushVol(nullptr, file->location.vRefNum);
    }
    file->resourceRef = 0;
    file->lastError = result;
    return result;
}

}  // extern "C"
