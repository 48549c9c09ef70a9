#include "dlghelp.h"

#include <cstring>

namespace tbxdlg {

bool FindItemHelp(const uint8_t* data, size_t size, int item, std::string& text)
{
    text.clear();
    if (!data)
        return false;
    size_t pos = 2;
    while (pos + 2 <= size) {
        int number = int16_t(data[pos] | data[pos + 1] << 8);
        pos += 2;
        const void* end = std::memchr(data + pos, 0, size - pos);
        if (!end)
            return false;
        size_t length = size_t(static_cast<const uint8_t*>(end) - (data + pos));
        if (number == item) {
            if (length == 0)
                return false;
            text.assign(reinterpret_cast<const char*>(data + pos), length);
            return true;
        }
        pos += length + 1;
    }
    return false;
}

}  // namespace tbxdlg
