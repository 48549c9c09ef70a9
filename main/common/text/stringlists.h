// Remembered lists of texts: zero-terminated strings one after another in
// a handle, most recent first, without duplicates.  The program keeps two
// of them, the web addresses and the library folders the user entered.
#pragma once

#include <cstdint>

#include "client.h"

// Puts the text first, drops an equal one and keeps at most maximum
// strings; 0, or -1 without list (or for a text that is empty or does not
// start with a valid character).
int16_t AddToStringList(Handle* list, const char* text, int32_t maximum);
// Copies string n (from 1).  *length holds the buffer's size on entry and
// the string's length on return; a longer string is shortened with "...",
// in the middle or at the end.  With stripHttp a leading "http:" and the
// slashes after it are left out.
bool GetStringListItem(Handle list, int32_t n, char* buffer, int32_t* length, bool shortenMiddle, bool stripHttp);
int32_t CountStringListItems(Handle list);
void RemoveStringListItem(Handle list, int32_t n);

// The process-wide lists and their maxima (URLs 20, at most 32; library
// entries 30, at most 40).  A maximum of 0 stops recording.
enum : int32_t { kURLMaxDefault = 20, kURLMaxLimit = 32, kLibraryMaxDefault = 30, kLibraryMaxLimit = 40 };
struct RememberedLists {
    Handle urls;
    Handle libraries;
    int32_t urlMax;
    int32_t libraryMax;
};
RememberedLists& TheRememberedLists();

int16_t AddURL(const char* url);
bool GetURL(int32_t n, char* buffer, int32_t* length, bool shortenMiddle, bool stripHttp);
int32_t CountURLs();
Handle CopyURLList();

// "%04X_" and the path; "ftp://" paths use "/", others "\"; flags 0x01 or
// 0x40 keep a final separator, otherwise it is removed.
void MakeLibraryEntry(const char* path, uint16_t flags, char* entry, int32_t size);
int16_t AddLibraryEntry(const char* path, uint16_t flags);
// Refuses strings longer than 5 characters whose fifth is not "_".
bool GetLibraryEntry(int32_t n, char* buffer, int32_t* length);
int32_t CountLibraryEntries();
void RemoveLibraryEntry(int32_t n);
Handle CopyLibraryList();
