// The Windows side of names: the bytes a file name may hold under the
// system's script, file names from any text, writability of existing
// files, paths of file specifications and aliases, and the names of the
// session's user and computer.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX  // std::min and std::max stay usable
#endif
#include <windows.h>

#include "include/files.h"

bool IsFileNameChar(unsigned char c);
void DisposeBadCharTable();
// The name made usable as a file name, in place, then made a document
// title of the file kind given as value (MakeDocTitle).
void SanitizeFileName(int32_t value, char* name);
// True when the file cannot be written over: no file reference can be made
// of it, it does not exist, or it is a folder or a system, hidden or
// read-only file.  The three outputs are set to 0.
bool IsFileNotWritable(int16_t vRefNum, int32_t dirID, const unsigned char* countedName, const char* name,
                       int32_t* out1, int32_t* out2, int32_t* out3);
int16_t GetFilePathC(int16_t vRefNum, int32_t dirID, const char* path, FSSpec* spec);
void GetAliasPathC(Handle alias, char* buffer);
// Buffers of 256 bytes each.
void GetSessionNames(char* computer, char* domain, char* account, char* user);
// "domain\user @ computer" (the domain only when it differs from the
// computer), at most 63 characters, into a 64-byte text.
void GetUserIdentityText(char* text);
void GetLoginName(char* buffer);
