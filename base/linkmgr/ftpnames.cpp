#include "ftpnames.h"

#include <cstring>

namespace linkmgr {

bool IsSafeEntryName(const char* name)
{
    if (!name || !*name)
        return false;
    bool onlyDotsAndSpaces = true;
    for (const char* p = name; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
        if (c != '.' && c != ' ')
            onlyDotsAndSpaces = false;
    }
    return !onlyDotsAndSpaces;
}

bool IsSafeCommandText(const char* text)
{
    if (!text)
        return false;
    for (const char* p = text; *p; ++p)
        if (*p == '\r' || *p == '\n')
            return false;
    return true;
}

bool JoinLocalPath(const char* folder, const char* name, char* out, size_t capacity)
{
    if (capacity == 0)
        return false;
    out[0] = 0;
    size_t folderLength = strlen(folder);
    size_t nameLength = strlen(name);
    bool separator = folderLength > 0 && folder[folderLength - 1] != '\\' && folder[folderLength - 1] != '/';
    size_t total = folderLength + (separator ? 1 : 0) + nameLength;
    if (total >= capacity)
        return false;
    memcpy(out, folder, folderLength);
    if (separator)
        out[folderLength++] = '\\';
    memcpy(out + folderLength, name, nameLength);
    out[total] = 0;
    return true;
}

bool ResolveRemoteFolder(const char* current, const char* path, char* out, size_t capacity)
{
    if (capacity == 0)
        return false;
    out[0] = 0;
    size_t length = strlen(current);
    if (path[0] == '.' && path[1] == '.' && (path[2] == 0 || path[2] == '/')) {
        // A trailing separator does not make a level of its own.
        while (length > 1 && current[length - 1] == '/')
            --length;
        size_t cut = length;
        while (cut > 0 && current[cut - 1] != '/')
            --cut;
        if (cut <= 1)
            return false;
        --cut;
        if (cut >= capacity)
            return false;
        memcpy(out, current, cut);
        out[cut] = 0;
        return true;
    }
    size_t pathLength = strlen(path);
    bool separator = length == 0 || current[length - 1] != '/';
    size_t total = length + (separator ? 1 : 0) + pathLength;
    if (total >= capacity)
        return false;
    memcpy(out, current, length);
    if (separator)
        out[length++] = '/';
    memcpy(out + length, path, pathLength);
    out[total] = 0;
    return true;
}

bool SplitHostPort(const char* host, char* name, size_t capacity, uint16_t* port)
{
    if (capacity == 0)
        return false;
    name[0] = 0;
    if (!host || !*host)
        return false;
    size_t length = strlen(host);
    *port = 21;
    const char* colon = strrchr(host, ':');
    // A colon elsewhere too is an IPv6 address without a port.
    if (colon && colon == strchr(host, ':')) {
        const char* digits = colon + 1;
        size_t count = strlen(digits);
        if (count == 0 || count > 5)
            return false;
        uint32_t value = 0;
        for (const char* p = digits; *p; ++p) {
            if (*p < '0' || *p > '9')
                return false;
            value = value * 10 + uint32_t(*p - '0');
        }
        if (value == 0 || value > 65535)
            return false;
        *port = uint16_t(value);
        length = size_t(colon - host);
    }
    if (length == 0 || length >= capacity)
        return false;
    memcpy(name, host, length);
    name[length] = 0;
    return true;
}

}  // namespace linkmgr
