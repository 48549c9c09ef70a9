#include "ftplist.h"

#include <cstring>

namespace linkmgr {

namespace {

struct Token {
    const char* text;
    size_t length;
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits off up to max whitespace-separated tokens.
size_t Tokens(const char* line, size_t length, Token* tokens, size_t max)
{
    size_t count = 0, i = 0;
    while (count < max) {
        while (i < length && IsSpace(line[i]))
            ++i;
        if (i >= length)
            break;
        size_t start = i;
        while (i < length && !IsSpace(line[i]))
            ++i;
        tokens[count++] = {line + start, i - start};
    }
    return count;
}

bool Number(const Token& t, uint64_t* value, size_t maxDigits)
{
    if (t.length == 0 || t.length > maxDigits)
        return false;
    uint64_t v = 0;
    for (size_t i = 0; i < t.length; ++i) {
        if (!IsDigit(t.text[i]))
            return false;
        v = v * 10 + uint64_t(t.text[i] - '0');
    }
    *value = v;
    return true;
}

int Month(const Token& t)
{
    static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    if (t.length != 3)
        return 0;
    for (int m = 0; m < 12; ++m) {
        const char* name = kMonths + 3 * m;
        bool same = true;
        for (int k = 0; k < 3; ++k) {
            char a = t.text[k], b = name[k];
            if (a >= 'A' && a <= 'Z')
                a = char(a - 'A' + 'a');
            if (b >= 'A' && b <= 'Z')
                b = char(b - 'A' + 'a');
            same = same && a == b;
        }
        if (same)
            return m + 1;
    }
    return 0;
}

// "hh:mm" with hour below 24 and minute below 60.
bool ClockTime(const char* text, size_t length, uint8_t* hour, uint8_t* minute)
{
    const char* colon = static_cast<const char*>(memchr(text, ':', length));
    if (!colon)
        return false;
    uint64_t h, m;
    if (!Number({text, size_t(colon - text)}, &h, 2) ||
        !Number({colon + 1, size_t(text + length - colon - 1)}, &m, 2) || h > 23 || m > 59)
        return false;
    *hour = uint8_t(h);
    *minute = uint8_t(m);
    return true;
}

bool SetName(const char* text, size_t length, ListEntry* entry)
{
    if (length == 0 || length >= kEntryNameCapacity || memchr(text, 0, length))
        return false;
    memcpy(entry->name, text, length);
    entry->name[length] = 0;
    return true;
}

// "drwxr-xr-x 2 owner group 4096 Jan 31 12:00 name" and its variants
// without group or with a year in place of the time.  The name is all that
// follows the date, spaces included.
bool ParseUnixLine(const char* line, size_t length, ListDate today, ListEntry* entry)
{
    char kind = line[0];
    if (kind != '-' && kind != 'd' && kind != 'l')
        return false;
    Token tokens[12];
    size_t count = Tokens(line, length, tokens, 12);
    for (size_t i = 2; i + 3 < count; ++i) {
        int month = Month(tokens[i]);
        uint64_t size, day;
        if (!month || !Number(tokens[i - 1], &size, 20) || !Number(tokens[i + 1], &day, 2) || day < 1 ||
            day > 31)
            continue;
        const Token& when = tokens[i + 2];
        uint64_t year = 0;
        uint8_t hour = 0, minute = 0;
        if (Number(when, &year, 4)) {
            if (year < 1900)
                continue;
        } else if (ClockTime(when.text, when.length, &hour, &minute)) {
            year = today.year;
            if (month > today.month)
                --year;
        } else {
            continue;
        }
        const char* name = when.text + when.length;
        const char* end = line + length;
        if (name < end)
            ++name;  // the one separator before the name
        size_t nameLength = size_t(end - name);
        if (kind == 'l') {
            // "name -> target": the link's own name.
            for (size_t k = 0; k + 4 <= nameLength; ++k)
                if (memcmp(name + k, " -> ", 4) == 0) {
                    nameLength = k;
                    break;
                }
        }
        if (!SetName(name, nameLength, entry))
            return false;
        entry->isFolder = kind == 'd';
        entry->size = entry->isFolder ? 0 : size;
        entry->year = uint16_t(year);
        entry->month = uint8_t(month);
        entry->day = uint8_t(day);
        entry->hour = hour;
        entry->minute = minute;
        return true;
    }
    return false;
}

// "01-31-02  11:14AM       <DIR>          name" or "... 1234 name".
bool ParseDosLine(const char* line, size_t length, ListEntry* entry)
{
    Token tokens[3];
    if (Tokens(line, length, tokens, 3) < 3)
        return false;
    const Token& date = tokens[0];
    if (date.length != 8 && date.length != 10)
        return false;
    uint64_t month, day, year;
    if (date.text[2] != '-' || date.text[5] != '-' || !Number({date.text, 2}, &month, 2) ||
        !Number({date.text + 3, 2}, &day, 2) || !Number({date.text + 6, date.length - 6}, &year, 4) ||
        month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    if (date.length == 8)
        year += year < 70 ? 2000 : 1900;
    const Token& time = tokens[1];
    if (time.length < 6)
        return false;
    uint8_t hour, minute;
    const char* suffix = time.text + time.length - 2;
    bool pm = (suffix[0] == 'P' || suffix[0] == 'p') && (suffix[1] == 'M' || suffix[1] == 'm');
    bool am = (suffix[0] == 'A' || suffix[0] == 'a') && (suffix[1] == 'M' || suffix[1] == 'm');
    if ((!pm && !am) || !ClockTime(time.text, time.length - 2, &hour, &minute) || hour < 1 || hour > 12)
        return false;
    hour = uint8_t(hour % 12 + (pm ? 12 : 0));
    const Token& what = tokens[2];
    uint64_t size = 0;
    bool folder = what.length == 5 && memcmp(what.text, "<DIR>", 5) == 0;
    if (!folder && !Number(what, &size, 20))
        return false;
    const char* name = what.text + what.length;
    const char* end = line + length;
    while (name < end && IsSpace(*name))
        ++name;
    if (!SetName(name, size_t(end - name), entry))
        return false;
    entry->isFolder = folder;
    entry->size = size;
    entry->year = uint16_t(year);
    entry->month = uint8_t(month);
    entry->day = uint8_t(day);
    entry->hour = hour;
    entry->minute = minute;
    return true;
}

}  // namespace

bool ParseListLine(const char* line, size_t length, ListDate today, ListEntry* entry)
{
    if (length == 0)
        return false;
    if (IsDigit(line[0]))
        return ParseDosLine(line, length, entry);
    return ParseUnixLine(line, length, today, entry);
}

uint32_t DosDateTime(const ListEntry& entry)
{
    if (entry.year < 1980 || entry.year > 2107)
        return 0;
    uint32_t date = (uint32_t(entry.year - 1980) << 9) | (uint32_t(entry.month) << 5) | entry.day;
    uint32_t time = (uint32_t(entry.hour) << 11) | (uint32_t(entry.minute) << 5);
    return (date << 16) | time;
}

int ReplyReader::Line(const char* line, size_t length)
{
    uint64_t code = 0;
    bool coded = length >= 3 && Number({line, 3}, &code, 3) && code >= 100 &&
                 (length == 3 || line[3] == ' ' || line[3] == '-');
    if (open_) {
        // Inside a multi-line reply only "code " with the same code ends it.
        if (coded && int(code) == open_ && (length == 3 || line[3] == ' ')) {
            open_ = 0;
            return int(code);
        }
        return 0;
    }
    if (!coded)
        return -1;
    if (length > 3 && line[3] == '-') {
        open_ = int(code);
        return 0;
    }
    return int(code);
}

bool ParsePassiveReply(const char* text, size_t length, uint16_t* port)
{
    const char* open = static_cast<const char*>(memchr(text, '(', length));
    if (!open)
        return false;
    const char* end = text + length;
    const char* p = open + 1;
    uint32_t values[6];
    for (int k = 0; k < 6; ++k) {
        const char* start = p;
        uint32_t v = 0;
        while (p < end && IsDigit(*p) && p - start < 3)
            v = v * 10 + uint32_t(*p++ - '0');
        if (p == start || v > 255 || p >= end || *p != (k < 5 ? ',' : ')'))
            return false;
        values[k] = v;
        ++p;
    }
    uint32_t value = values[4] * 256 + values[5];
    if (value == 0)
        return false;
    *port = uint16_t(value);
    return true;
}

}  // namespace linkmgr
