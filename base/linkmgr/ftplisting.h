#pragma once

#include <cstddef>
#include <cstdint>

// The raw listing of a remote folder over a control connection of its own,
// in passive mode.  WinINet's own listing cuts names at their first space,
// so it cannot name the files of a tree.  Kept apart from the C++ library
// headers: Winsock's declarations clash with the Unix ones they pull in.

namespace linkmgr {

struct FtpLogin {
    const char* host;  // without port
    uint16_t port;
    const char* user;      // null: anonymous
    const char* password;  // null: none (or the anonymous default)
};

typedef bool (*StopQuery)(const void* context);

// 0 on success, else a platform error code.  On success *data holds the
// listing in a block of the process heap (HeapFree), *length its size.
// Ends early when stopped(context) becomes true.
uint32_t FetchRemoteListing(const FtpLogin& login, const char* folder, char** data, size_t* length,
                            StopQuery stopped, const void* context);

}  // namespace linkmgr
