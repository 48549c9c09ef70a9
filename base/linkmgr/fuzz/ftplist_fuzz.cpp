#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ftplist.h"

// A listing as a server might send it, then the same bytes as control
// replies and as a passive-mode reply.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    linkmgr::ReplyReader replies;
    linkmgr::ForEachLine(text, size, [&](const char* line, size_t length) {
        linkmgr::ListEntry entry;
        if (linkmgr::ParseListLine(line, length, {2024, 6}, &entry)) {
            size_t n = strlen(entry.name);
            if (n == 0 || n >= linkmgr::kEntryNameCapacity)
                __builtin_trap();
            (void)linkmgr::DosDateTime(entry);
        }
        (void)replies.Line(line, length);
    });
    uint16_t port;
    (void)linkmgr::ParsePassiveReply(text, size, &port);
    return 0;
}
