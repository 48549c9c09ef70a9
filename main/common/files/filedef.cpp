#include "filedef.h"

#include <cstring>

namespace {

void CopyName(char* destination, const char* source, size_t length)
{
    if (length > kFileDefNameMax)
        length = kFileDefNameMax;
    std::memcpy(destination, source, length);
    destination[length] = 0;
}

bool IsPathKind(int16_t kind) { return kind == kFileDefPath || kind == kFileDefFolderPath; }

}  // namespace

void FI1MakeFileDefRec(FileDefRec* record, int16_t vRefNum, int32_t dirID, const char* name)
{
    std::memset(record, 0, sizeof *record);
    record->kind = kFileDefItem;
    record->vRefNum = vRefNum;
    record->dirID = dirID;
    if (name)
        CopyName(record->name, name, std::strlen(name));
}

void FI1SetFileDefRec(FileDefRec* record, int16_t vRefNum, int32_t dirID, const unsigned char* name)
{
    FI1MakeFileDefRec(record, vRefNum, dirID, nullptr);
    if (name)
        CopyName(record->name, reinterpret_cast<const char*>(name + 1), name[0]);
}

void FI1GetNameFromFileDef(const FileDefRec* record, char* name)
{
    name[0] = 0;
    if (!IsPathKind(record->kind)) {
        CopyName(name, record->name, strnlen(record->name, sizeof record->name - 1));
        return;
    }
    size_t length = strnlen(record->path, sizeof record->path);
    while (length > 0 && record->path[length - 1] == '\\')  // a folder path ends in its separator
        --length;
    size_t start = length;
    while (start > 0 && record->path[start - 1] != '\\')
        --start;
    CopyName(name, record->path + start, length - start);
}

int16_t FI1GetName(char* buffer, const FileDefRec* record)
{
    size_t length = strnlen(record->name, sizeof record->name - 1);
    std::memcpy(buffer, record->name, length);
    buffer[length] = 0;
    return int16_t(length + 1);
}

int16_t FI1Different(const FileDefRec* a, const FileDefRec* b)
{
    if (a->kind != b->kind || a->kind < kFileDefItem || a->kind > kFileDefFolderPath)
        return 7;
    if (IsPathKind(a->kind))
        return strncmp(a->path, b->path, sizeof a->path) != 0 ? 4 : 0;
    if (a->vRefNum != b->vRefNum)
        return 1;
    if (a->dirID != b->dirID)
        return 2;
    return strncmp(a->name, b->name, sizeof a->name) != 0 ? 4 : 0;
}

void FI1CutExtension(char* name)
{
    if (char* dot = std::strrchr(name, '.'))
        *dot = 0;
}

bool FI1EolType(const char* text, int8_t* kind, char* character, int8_t* length)
{
    bool cr = false, lf = false;
    if (text)
        for (const char* p = text; *p && !(cr && lf); ++p) {
            cr = cr || *p == '\r';
            lf = lf || *p == '\n';
        }
    if (!text || !*text || (cr && lf)) {
        *kind = 3, *character = '\n', *length = 2;
        return text && *text;
    }
    if (cr) {
        *kind = 1, *character = '\r', *length = 1;
        return true;
    }
    if (lf) {
        *kind = 2, *character = '\n', *length = 1;
        return true;
    }
    *kind = 0, *character = '\r', *length = 0;
    return false;
}
