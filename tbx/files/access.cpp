#include "filesystem.h"

using namespace tbxfiles;

namespace {

OSErr OpenError(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return fnfErr;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return permErr;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tmfoErr;
    default:
        return ioErr;
    }
}

}  // namespace

OSErr tbxfiles::OpenResolved(const Resolved& r, SInt8 permission, SInt16* refNum)
{
    if (permission < 0 || permission > 3)
        return paramErr;
    if (r.leaf.empty())
        return fnfErr;
    bool readOnly = permission == fsRdPerm;
    if (!readOnly && IsLocked(r.full))
        return permErr;
    // Readers shut writers out; a writer shuts everyone out.
    HANDLE f = CreateFileA(r.full.c_str(), readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
                           readOnly ? FILE_SHARE_READ : 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return OpenError(GetLastError());
    SInt16 ref = AllocRefnum(SInt16(r.dirId), r.leaf.c_str(), HandleToLong(f), permission);
    if (ref < 0) {
        CloseHandle(f);
        return tmfoErr;
    }
    *refNum = ref;
    return noErr;
}

namespace {

bool Position(HANDLE f, LONGLONG& pos)
{
    LARGE_INTEGER zero = {}, now;
    if (!SetFilePointerEx(f, zero, &now, FILE_CURRENT))
        return false;
    pos = now.QuadPart;
    return true;
}

bool Size(HANDLE f, LONGLONG& size)
{
    LARGE_INTEGER s;
    if (!GetFileSizeEx(f, &s))
        return false;
    size = s.QuadPart;
    return true;
}

bool Seek(HANDLE f, LONGLONG pos)
{
    LARGE_INTEGER p;
    p.QuadPart = pos;
    return SetFilePointerEx(f, p, nullptr, FILE_BEGIN);
}

}  // namespace

extern "C" {

OSErr TBXAPI HOpen(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt8 permission, SInt16* refNum)
{
    if (vRefNum == 0x7FFF)
        return nsvErr;
    if (!refNum)
        return paramErr;
    Resolved r;
    if (Resolve(vRefNum, dirID, name, r) != noErr)
        return bdNamErr;
    return OpenResolved(r, permission, refNum);
}

OSErr TBXAPI HOpenDF(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt8 permission, SInt16* refNum)
{
    return HOpen(vRefNum, dirID, name, permission, refNum);
}

OSErr TBXAPI HOpenRF(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt8 permission, SInt16* refNum)
{
    if (!refNum)
        return paramErr;
    Resolved r;
    if (Resolve(vRefNum, dirID, name, r) != noErr)
        return bdNamErr;
    std::string companion = Companion(r.full);
    Resolved rc;
    if (companion.empty() || ResolvePath(companion, rc) != noErr)
        return bdNamErr;
    OSErr err = OpenResolved(rc, permission, refNum);
    if (err != noErr && permission != fsRdPerm && GetPathKind(r.full.c_str()) == 1 && !Exists(rc.full)) {
        HANDLE f = CreateFileA(rc.full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f == INVALID_HANDLE_VALUE)
            return OpenError(GetLastError());
        CloseHandle(f);
        err = OpenResolved(rc, permission, refNum);
    }
    return err;
}

OSErr TBXAPI HopenWinAppFile(SInt16* refNum, SInt8 permission)
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    Resolved r;
    if (!refNum || n == 0 || n >= MAX_PATH || ResolvePath(path, r) != noErr)
        return fnfErr;
    return OpenResolved(r, permission, refNum);
}

OSErr TBXAPI FSRead(SInt16 refNum, SInt32* count, void* buffer)
{
    if (!count)
        return paramErr;
    if (*count < 0 || !buffer) {
        *count = 0;
        return paramErr;
    }
    OpenFileEntry* f = FileOf(refNum);
    if (!f)
        return fnOpnErr;
    DWORD got = 0;
    if (!ReadFile(f->file, buffer, DWORD(*count), &got, nullptr)) {
        *count = 0;
        return ioErr;
    }
    bool short_ = got < DWORD(*count);
    *count = SInt32(got);
    return short_ ? eofErr : OSErr(noErr);
}

OSErr TBXAPI FSWrite(SInt16 refNum, SInt32* count, const void* buffer)
{
    if (!count)
        return paramErr;
    if (*count < 0 || !buffer) {
        *count = 0;
        return paramErr;
    }
    OpenFileEntry* f = FileOf(refNum);
    if (!f)
        return fnOpnErr;
    DWORD put = 0;
    if (!WriteFile(f->file, buffer, DWORD(*count), &put, nullptr) || put < DWORD(*count)) {
        *count = 0;
        return dskFulErr;
    }
    return noErr;
}

OSErr TBXAPI FSClose(SInt16 refNum)
{
    OpenFileEntry* f = FileOf(refNum);
    if (!f)
        return fnOpnErr;
    HANDLE h = f->file;
    DisposeRefnum(refNum);
    FlushFileBuffers(h);
    return CloseHandle(h) ? OSErr(noErr) : OSErr(fnfErr);
}

OSErr TBXAPI GetFPos(SInt16 refNum, SInt32* position)
{
    if (!position)
        return paramErr;
    OpenFileEntry* f = FileOf(refNum);
    if (!f)
        return fnOpnErr;
    LONGLONG pos;
    if (!Position(f->file, pos))
        return rfNumErr;
    *position = SInt32(pos);
    return noErr;
}

OSErr TBXAPI SetFPos(SInt16 refNum, SInt16 posMode, SInt32 offset)
{
    OpenFileEntry* f = FileOf(refNum);
    if (!f)
        return fnOpnErr;
    LONGLONG base = 0, size;
    if (!Size(f->file, size) || (posMode == fsFromMark && !Position(f->file, base)))
        return rfNumErr;
    if (posMode == fsFromLEOF)
        base = size;
    LONGLONG target = base + offset;
    if (target < 0)
        return posErr;
    OSErr err = noErr;
    if (target > size) {
        target = size;
        err = posErr;
    }
    return Seek(f->file, target) ? err : rfNumErr;
}

OSErr TBXAPI GetEOF(SInt16 refNum, SInt32* eof)
{
    if (!eof)
        return paramErr;
    OpenFileEntry* f = FileOf(refNum);
    if (!f)
        return fnOpnErr;
    LONGLONG size;
    if (!Size(f->file, size))
        return rfNumErr;
    *eof = size > 0x7FFFFFFF ? 0x7FFFFFFF : SInt32(size);
    return noErr;
}

OSErr TBXAPI SetEOF(SInt16 refNum, SInt32 eof)
{
    OpenFileEntry* f = FileOf(refNum);
    if (!f)
        return fnOpnErr;
    LONGLONG pos;
    if (eof < 0 || !Position(f->file, pos) || !Seek(f->file, eof) || !SetEndOfFile(f->file))
        return dskFulErr;
    Seek(f->file, pos < eof ? pos : eof);
    return noErr;
}

OSErr TBXAPI Allocate(SInt16 refNum, SInt32* count)
{
    if (!count)
        return paramErr;
    if (*count == 0)
        return noErr;
    if (*count < 0)
        return ioErr;
    OpenFileEntry* f = FileOf(refNum);
    if (!f)
        return fnOpnErr;
    LONGLONG size, pos;
    if (!Size(f->file, size) || !Position(f->file, pos) || size + *count > 0x7FFFFFFF ||
        !Seek(f->file, size + *count) || !SetEndOfFile(f->file)) {
        return ioErr;
    }
    Seek(f->file, pos);
    *count = SInt32(size + *count);
    return noErr;
}

OSErr TBXAPI FlushVol(ConstStr255Param, SInt16)
{
    for (SInt16 i = 1; i < 128; ++i)
        if (OpenFileEntry* f = FileOf(i))
            FlushFileBuffers(f->file);
    return noErr;
}

OSErr TBXAPI flushvol(const char*, SInt16 vRefNum) { return FlushVol(nullptr, vRefNum); }

}  // extern "C"
