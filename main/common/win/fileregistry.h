// The two id tables of the file layer, for the layer's own operations.
// Entry pointers are good only until the next registration (the tables
// are handles that grow).
#pragma once

#include "client.h"
#include "fsprimitives.h"

struct FolderEntry {
    FileLocation location;
    int32_t scanPosition;  // -1 after a scan ended
};

struct FileEntry {
    FileLocation location;
    int16_t scratchNumber;
    int16_t resourceRef;
    int16_t dataRef;
    int16_t lastError;
    Handle buffer;
    int32_t lastByteCount;
};

// The entry of an id; entry 0 for ids outside the table.
FolderEntry* FI2GetFolderRec(int16_t id);
FileEntry* FI2GetFileRec(int16_t id);
// Whether the id addresses an entry in use (never entry 0).
bool FolderIdInUse(int16_t id);
bool FileIdInUse(int16_t id);
// The location that disk operations use: the numbered scratch name while
// the file has one.
FileLocation DiskLocation(const FileEntry& file);
// "Stonewyn.SCR" followed by the number.
void ScratchName(int16_t number, char* name);
// Common checks of file operations: the sticky error, or -43 (stored)
// for a file marked missing; 0 when the operation may go on.
int16_t CommonFileChecks(int16_t id);
