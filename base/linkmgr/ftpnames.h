#pragma once

#include <cstddef>
#include <cstdint>

// Checks and joins of names and paths that come from FTP servers or go to
// them.  Win32-free, so the native check build tests it under sanitizers.

namespace linkmgr {

// A name from a server listing that may become one local file or folder:
// not empty, not "." or "..", no separators, drive or stream colons,
// control characters, and not only dots and spaces (which Windows trims
// away to another name).
bool IsSafeEntryName(const char* name);

// Text that goes to the server inside a command: nothing that could end the
// command line and start another.
bool IsSafeCommandText(const char* text);

// folder + "\" (unless it ends with a separator) + name, zero-terminated
// within capacity bytes; false (and an empty out) when it does not fit.
bool JoinLocalPath(const char* folder, const char* name, char* out, size_t capacity);

// The remote folder that a folder change names, from the current folder:
// ".." (alone or followed by "/") is the parent, anything else is appended.
// False when there is no parent or the result does not fit.
bool ResolveRemoteFolder(const char* current, const char* path, char* out, size_t capacity);

// "name" or "name:port"; the port is 21 without one.  False for an empty
// name, a bad port or a name that does not fit.
bool SplitHostPort(const char* host, char* name, size_t capacity, uint16_t* port);

}  // namespace linkmgr
