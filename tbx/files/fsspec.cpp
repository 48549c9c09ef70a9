#include "filesystem.h"

using namespace tbxfiles;

extern "C" {

OSErr TBXAPI FSMakeFSSpecEx(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt16* vRefNumOut,
                            SInt32* parIDOut, StringPtr nameOut)
{
    if (!vRefNumOut || !parIDOut || !nameOut)
        return paramErr;
    memset(nameOut, 0, 256);
    Resolved r;
    OSErr err = Resolve(vRefNum, dirID, name, r);
    if (err == bdNamErr)
        return bdNamErr;
    if (err != noErr)
        return nsvErr;
    int kind = GetPathKind(r.full.c_str());
    if (kind == 1) {
        SInt32 dir = 0;
        if (!InsertFile(r.full.c_str(), vRefNumOut, &dir, nameOut))
            return nsvErr;
        *parIDOut = dir;
        return noErr;
    }
    if (kind == 2) {
        SInt32 self = 0, parent = 0;
        if (!InsertDirectory(r.full.c_str(), vRefNumOut, &self, &parent, nameOut))
            return nsvErr;
        *parIDOut = parent;
        return noErr;
    }
    *vRefNumOut = SInt16(VolumeOf(r.dirId));
    *parIDOut = r.dirId;
    ToPascal(r.leaf, nameOut);
    DWORD a = GetFileAttributesA(r.full.c_str());
    DWORD e = GetLastError();
    return a == INVALID_FILE_ATTRIBUTES && e == ERROR_FILE_NOT_FOUND ? OSErr(fnfErr) : nsvErr;
}

OSErr TBXAPI FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, FSSpec* spec)
{
    if (!spec)
        return paramErr;
    memset(spec, 0, sizeof *spec);
    Str255 leaf;
    OSErr err = FSMakeFSSpecEx(vRefNum, dirID, name, &spec->vRefNum, &spec->parID, leaf);
    // A cut name could name another file that exists: refused instead.
    if (leaf[0] > kMaxSpecName) {
        memset(spec, 0, sizeof *spec);
        return bdNamErr;
    }
    memcpy(spec->name, leaf, size_t(leaf[0]) + 1);
    return err;
}

OSErr TBXAPI FSpOpenDF(const FSSpec* spec, SInt8 permission, SInt16* refNum)
{
    return spec ? HOpen(spec->vRefNum, spec->parID, spec->name, permission, refNum) : OSErr(paramErr);
}

OSErr TBXAPI FSpOpenRF(const FSSpec* spec, SInt8 permission, SInt16* refNum)
{
    return spec ? HOpenRF(spec->vRefNum, spec->parID, spec->name, permission, refNum) : OSErr(paramErr);
}

OSErr TBXAPI FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, SInt16)
{
    return spec ? HCreate(spec->vRefNum, spec->parID, spec->name, creator, fileType) : OSErr(paramErr);
}

OSErr TBXAPI FSpDirCreate(const FSSpec* spec, SInt16, SInt32* createdDirID)
{
    return spec ? DirCreate(spec->vRefNum, spec->parID, spec->name, createdDirID) : OSErr(paramErr);
}

OSErr TBXAPI FSpDelete(const FSSpec* spec) { return spec ? HDelete(spec->vRefNum, spec->parID, spec->name) : OSErr(paramErr); }

OSErr TBXAPI FSpGetFInfo(const FSSpec* spec, FInfo* finderInfo)
{
    return spec ? HGetFInfo(spec->vRefNum, spec->parID, spec->name, finderInfo) : OSErr(paramErr);
}

OSErr TBXAPI FSpSetFInfo(const FSSpec*, const FInfo*) { return noErr; }

OSErr TBXAPI FSpRename(const FSSpec* spec, ConstStr255Param newName)
{
    return spec ? HRename(spec->vRefNum, spec->parID, spec->name, newName) : OSErr(paramErr);
}

}  // extern "C"
