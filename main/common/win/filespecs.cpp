#include <cstring>

#include "filelayer.h"
#include "fsprimitives.h"

namespace {

// The record as an item in a folder, also for an item that does not exist.
int16_t ItemOf(const FileDefRec* record, FileLocation* location)
{
    bool found = false;
    return ResolveFileDef(record, false, location, &found);
}

void ToCounted(const char* text, unsigned char* counted)
{
    const size_t length = strnlen(text, 255);
    counted[0] = uint8_t(length);
    std::memcpy(counted + 1, text, length);
}

}  // namespace

extern "C" {

void FILEAPI FI1FileDefRecFromSpec(const FSSpec* spec, FileDefRec* record)
{
    FI1SetFileDefRec(record, spec->vRefNum, spec->parID, spec->name);
}

int16_t FILEAPI FI1MakeFSSpec(const FileDefRec* record, FSSpec* spec)
{
    FileLocation location;
    const int16_t err = ItemOf(record, &location);
    if (err)
        return err;
    Str255 name;
    ToCounted(location.name, name);
    return FSMakeFSSpec(location.vRefNum, location.dirID, name, spec);
}

int16_t FILEAPI FI1GetFileDefRec(const FileDefRec* record, int16_t* vRefNum, int32_t* dirID, unsigned char* name)
{
    FileLocation location;
    const int16_t err = ItemOf(record, &location);
    if (err)
        return err;
    *vRefNum = location.vRefNum;
    *dirID = location.dirID;
    ToCounted(location.name, name);
    return 0;
}

}  // extern "C"
