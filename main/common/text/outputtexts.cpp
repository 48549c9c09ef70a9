#include "outputtexts.h"

#include <cstdio>
#include <cstring>

int16_t ErrorTextIndex(int32_t code)
{
    if (code <= -33 && code >= -52)
        return int16_t(-32 - code);
    struct Entry {
        int32_t code;
        int16_t index;
    };
    static const Entry kEntries[] = {
        {-53, 21},   {-54, 22},   {-60, 23},   {-61, 24},   {-120, 25},  {-121, 26},  {-122, 27},
        {-123, 28},  {-124, 29},  {-903, 30},  {-907, 31},  {-910, 32},  {-915, 33},  {-601, 34},
        {-97, 35},   {-98, 36},   {-2802, 37}, {-2804, 38}, {-2813, 39}, {-2814, 40}, {-2817, 41},
        {-108, 42},
    };
    for (const Entry& e : kEntries)
        if (e.code == code)
            return e.index;
    return 0;
}

bool StringOfList(const char* data, size_t size, int32_t index, char* buffer, size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return false;
    buffer[0] = 0;
    if (!data || index < 1)
        return false;
    size_t at = 0;
    for (int32_t n = 1; n < index; ++n) {
        const void* end = std::memchr(data + at, 0, size - at);
        if (!end)
            return false;
        at = size_t(static_cast<const char*>(end) - data) + 1;
        if (at >= size)
            return false;
    }
    if (at >= size)
        return false;
    const void* end = std::memchr(data + at, 0, size - at);
    size_t length = end ? size_t(static_cast<const char*>(end) - data) - at : size - at;
    if (length > bufferSize - 1)
        length = bufferSize - 1;
    std::memcpy(buffer, data + at, length);
    buffer[length] = 0;
    return true;
}

void StringFallbackText(char* buffer, size_t bufferSize, uint32_t type, int32_t list, int32_t index)
{
    char name[5] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type), 0};
    std::snprintf(buffer, bufferSize, "%s-%d/%d\n", name, int(list), int(index));
}
