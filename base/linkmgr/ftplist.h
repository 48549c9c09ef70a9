#pragma once

#include <cstddef>
#include <cstdint>

// Reading what an FTP server sends: the lines of a folder listing (Unix
// "ls -l" and DOS forms), reply lines of the control connection and the
// passive-mode reply.  All of it is outside input.  Win32-free.

namespace linkmgr {

constexpr size_t kEntryNameCapacity = 260;

struct ListEntry {
    char name[kEntryNameCapacity];
    bool isFolder;
    uint64_t size;
    // Last change as the server gives it; year 0 when the line has none.
    uint16_t year;
    uint8_t month, day, hour, minute;
};

// The date that "Mon dd hh:mm" entries (no year: within the last year) are
// read against.
struct ListDate {
    uint16_t year;
    uint8_t month;
};

// One line without its line end.  False for lines that are not entries
// (totals, blanks, damaged lines, names that do not fit); "." and ".."
// are entries here and left to the caller.
bool ParseListLine(const char* line, size_t length, ListDate today, ListEntry* entry);

// Calls take(line, length) for each line of a listing (LF or CRLF ends a
// line; a last line without end counts too).
template <typename Take>
void ForEachLine(const char* data, size_t length, Take take)
{
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
        if (data[i] != '\n')
            continue;
        size_t end = i;
        if (end > start && data[end - 1] == '\r')
            --end;
        take(data + start, end - start);
        start = i + 1;
    }
    if (start < length)
        take(data + start, length - start);
}

// The MS-DOS date (high 16 bits) and time (low 16 bits) of an entry; 0
// when it has no date or one before 1980.
uint32_t DosDateTime(const ListEntry& entry);

// Follows the lines of one reply of the control connection ("123-..."
// opens a multi-line reply that "123 ..." ends).
class ReplyReader {
public:
    // The reply's code when this line ends the reply, 0 when more lines
    // belong to it, -1 for a line that cannot start a reply.
    int Line(const char* line, size_t length);

private:
    int open_ = 0;
};

// The port of a "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)" reply.
// The address in it is not used: data connections go to the host of the
// control connection only.
bool ParsePassiveReply(const char* text, size_t length, uint16_t* port);

}  // namespace linkmgr
