#include "text.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstring>

#include "client.h"

namespace linkmgr {

size_t CopyText(char* destination, size_t size, const char* text)
{
    if (size == 0)
        return 0;
    size_t n = 0;
    if (text) {
        while (text[n] && n + 1 < size) {
            if (IsDBCSLeadByte(static_cast<BYTE>(text[n]))) {
                if (!text[n + 1] || n + 2 >= size)
                    break;
                n += 2;
            } else {
                ++n;
            }
        }
        memcpy(destination, text, n);
    }
    destination[n] = 0;
    return n;
}

bool RandomHex(char* out, size_t digits)
{
    static const char kHex[] = "0123456789ABCDEF";
    unsigned char bytes[32];
    size_t count = (digits + 1) / 2;
    if (count > sizeof bytes ||
        BCryptGenRandom(nullptr, bytes, ULONG(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
        return false;
    for (size_t i = 0; i < digits; ++i)
        out[i] = kHex[(bytes[i / 2] >> (i % 2 ? 0 : 4)) & 0x0F];
    out[digits] = 0;
    return true;
}

char* NewTextCopy(const char* text)
{
    if (!text)
        return nullptr;
    size_t length = strlen(text);
    if (length >= 0x7FFFFFFF)
        return nullptr;
    char* block = MemNewPtr(int32_t(length + 1));
    if (block)
        memcpy(block, text, length + 1);
    return block;
}

void DisposeText(char** text, bool secret)
{
    if (!*text)
        return;
    if (secret)
        SecureZeroMemory(*text, strlen(*text));
    MemDisposePtr(text);
    *text = nullptr;
}

}  // namespace linkmgr
