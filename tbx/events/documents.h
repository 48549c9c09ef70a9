#pragma once

// The open-documents event and its document list, as TBX builds them.

#include <string>
#include <vector>

#include "include/tbx_types.h"

namespace aedoc {

// The event's entry table: keyword, descriptor type, value.  The list's
// value is a handle; master entries lie below 4 GB, so it fits the word.
struct EventEntry {
    OSType keyword;
    OSType type;
    UInt32 value;
};
static_assert(sizeof(EventEntry) == 12);

// One item of a list: its type ('alis' for a document) and the handle of
// its data (a zero-terminated Windows path).
struct ListItem {
    OSType type;
    UInt32 data;
};
static_assert(sizeof(ListItem) == 8);

inline Handle HandleOf(UInt32 value)
{
    return reinterpret_cast<Handle>(uintptr_t(value));
}
// False for a handle that does not fit the word.
inline bool WordOf(Handle h, UInt32& value)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(h);
    value = UInt32(address);
    return address == value;
}

// A new handle holding the bytes; null when memory or the address fails.
Handle NewDataHandle(const void* bytes, SInt32 size);
// Frees the items' data handles and the list handle.
void DisposeList(Handle list);
// A list with one 'alis' item per path.  Paths that are empty or too long
// for a Windows path are refused (never cut): the count of items taken is
// returned in *taken.  Null when memory fails.
Handle NewDocumentList(const std::vector<std::string>& paths, size_t* taken);
// The entry table of the document list event, null when there is none.
Handle DocumentEvent();

}  // namespace aedoc
