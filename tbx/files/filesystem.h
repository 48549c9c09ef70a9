#pragma once

// The File Manager's own state and helpers: the directory table (a
// directory id is a slot number), the open-file table (a file reference
// number is an entry number) and the resolution of Toolbox names.

#include "include/files.h"

#include <string>

namespace tbxfiles {

constexpr size_t kMaxPath = 259;   // longest Windows path accepted, without its zero
constexpr size_t kMaxSpecName = 63;

// Starts the tables on first use.
void EnsureFileSystem();

// Directory table.
int EnterDirectory(const std::string& path);  // a directory's full path; 0 when it cannot be entered
bool DirectoryPath(int dirId, std::string& path);  // without a final "\" ("C:" for a drive)
bool IsKnownDirectory(int dirId);
int VolumeOf(int dirId);
int ParentOf(int dirId);                      // 0 for a volume root
uint8_t VolumeKindOf(int dirId);
void RenameDirectorySlot(int dirId, const std::string& name);
int AppDirectory();

// The directory that (vRefNum, dirID) names; 0 when none.
int EffectiveDirID(SInt16 vRefNum, SInt32 dirID);

struct Resolved {
    int dirId = 0;       // the directory that contains the item
    std::string dir;     // its path, without a final "\"
    std::string leaf;    // the last component; empty for the directory itself
    std::string full;    // dir + "\" + leaf, or dir when leaf is empty
};

// Resolves a counted-string name relative to (vRefNum, dirID): noErr,
// nsvErr for an unknown start directory, bdNamErr for a name that is too
// long, holds wild cards or climbs above its volume.
OSErr Resolve(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, Resolved& out);
OSErr ResolvePath(const std::string& path, Resolved& out);

// Opens a resolved file as HOpen does.
OSErr OpenResolved(const Resolved& r, SInt8 permission, SInt16* refNum);

// Open-file table.
struct OpenFileEntry {
    SInt8 permission = 0;
    SInt16 dirId = 0;
    HANDLE file = nullptr;
    std::string name;
};
OpenFileEntry* FileOf(SInt16 refNum);  // null when not open
SInt16 FindOpenFile(int dirId, const std::string& name);

// Dates and kinds.
UInt32 FileTimeToSeconds(const FILETIME& time, uint8_t volumeKind);
FILETIME SecondsToFileTime(UInt32 seconds, uint8_t volumeKind);
void GetFileTypeAndCreator(const std::string& path, OSType& type, OSType& creator, UInt16& flags);

// Counted strings.
std::string FromPascal(ConstStr255Param s);
void ToPascal(const std::string& s, StringPtr out, size_t max = 255);

// The Toolbox file lock is the read-only attribute; checked here because
// a process running as root is not stopped by the file system.
bool IsLocked(const std::string& path);
bool Exists(const std::string& path);
std::string Companion(const std::string& path);  // empty when the name has none

}  // namespace tbxfiles
