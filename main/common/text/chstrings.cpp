#include "chstrings.h"

#include <cstring>
#include <string>

namespace {

int32_t PlainCompare(const char* a, const char* b, bool caseSensitive)
{
    if (caseSensitive)
        return std::strcmp(a, b);
    for (;; ++a, ++b) {
        unsigned char x = uint8_t(*a), y = uint8_t(*b);
        if (x >= 'a' && x <= 'z')
            x -= 32;
        if (y >= 'a' && y <= 'z')
            y -= 32;
        if (x != y || !x)
            return int32_t(x) - int32_t(y);
    }
}

void PlainUpper(char* text, int32_t length)
{
    for (int32_t i = 0; i < length; ++i)
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = char(text[i] - 32);
}

bool NoLeadBytes(unsigned char, int32_t) { return false; }

int32_t FixedWidth(const char*, int32_t length) { return 6 * length; }

const CHTextRules plainRules = {PlainCompare, PlainUpper, NoLeadBytes, FixedWidth};
CHTextRules rules = plainRules;
bool singleByteText = true;
bool singleByteWidth = true;

const char kEllipsis[] = "...";

}  // namespace

void CHSetTextRules(const CHTextRules* newRules, bool textSingle, bool widthSingle)
{
    rules = newRules ? *newRules : plainRules;
    singleByteText = textSingle;
    singleByteWidth = widthSingle;
}

int32_t CH_API CHCmpFileNames(const char* a, const char* b) { return rules.compare(a, b, false); }

int32_t CH_API CHEqualFileNames(const char* a, const char* b) { return CHCmpFileNames(a, b) == 0; }

int32_t CH_API CHCmpIntlStrings(const char* a, const char* b, bool caseSensitive)
{
    return rules.compare(a, b, caseSensitive);
}

int32_t CH_API CHEqualIntlStrings(const char* a, const char* b, bool caseSensitive)
{
    return CHCmpIntlStrings(a, b, caseSensitive) == 0;
}

int32_t CH_API CHCmpIntlTexts(const char* a, const char* b, int16_t lengthA, int16_t lengthB, bool caseSensitive)
{
    bool emptyA = !a || lengthA <= 0, emptyB = !b || lengthB <= 0;
    if (emptyA && emptyB)
        return 0;
    if (emptyA)
        return -1;
    if (emptyB)
        return 1;
    std::string x(a, size_t(lengthA)), y(b, size_t(lengthB));
    return rules.compare(x.c_str(), y.c_str(), caseSensitive);
}

void CH_API CHString2Uppercase(char* text)
{
    if (text)
        rules.upper(text, int32_t(std::strlen(text)));
}

int32_t CH_API CHCharBytesScript(const char* p, int32_t script)
{
    if (!*p)
        return 0;
    return rules.isLeadByte(uint8_t(*p), script) && p[1] ? 2 : 1;
}

int32_t CH_API CHCharBytesSys(const char* p) { return CHCharBytesScript(p, -1); }

int32_t CH_API CHCharBytesCurr(const char* p) { return CHCharBytesScript(p, -2); }

int32_t CH_API CHTruncateToWidth(char* text, int32_t width, int32_t* length)
{
    if (!text)
        return 0;
    const int32_t total = int32_t(std::strlen(text));
    if (length)
        *length = total;
    if (total == 0 || rules.textWidth(text, total) <= width || total < 3)
        return 0;
    if (singleByteWidth) {
        int32_t cut = total - 3;
        for (;;) {
            std::memcpy(text + cut, kEllipsis, 4);
            bool fits = rules.textWidth(text, cut + 3) <= width;
            --cut;
            if (cut < 0 || fits)
                break;
        }
        if (length)
            *length = cut;
        return 1;
    }
    // The starts of the characters that end before the last three bytes.
    int32_t starts[256];
    int32_t count = 0;
    for (int32_t i = 0; i < total && count < 256;) {
        int32_t n = CHCharBytesSys(text + i);
        if (i + n > total - 3)
            break;
        starts[count++] = i;
        i += n;
    }
    for (int32_t k = count - 1; k >= 0; --k) {
        std::memcpy(text + starts[k], kEllipsis, 4);
        if (rules.textWidth(text, starts[k] + 3) <= width)
            break;
    }
    if (length)
        *length = total - 3;
    return 1;
}

void CH_API BWEnv_TruncateToWidth(char* text, int32_t width) { CHTruncateToWidth(text, width, nullptr); }

char* CH_API CHStringCopy(char* destination, const char* source, int32_t size)
{
    if (!destination || !source || size < 1)
        return destination;
    if (!singleByteText && int32_t(strnlen(source, size_t(size))) >= size) {
        int32_t kept = 0;
        for (;;) {
            int32_t n = CHCharBytesSys(source + kept);
            if (n == 0 || kept + n > size - 1)
                break;
            kept += n;
        }
        std::memcpy(destination, source, size_t(kept));
        std::memset(destination + kept, 0, size_t(size - kept));
        return destination;
    }
    std::strncpy(destination, source, size_t(size));
    destination[size - 1] = 0;
    return destination;
}

char* CH_API CHSearchRChr(const char* text, char c)
{
    if (!text)
        return nullptr;
    if (singleByteText)
        return const_cast<char*>(std::strrchr(text, c));
    const char* found = nullptr;
    for (int32_t n; (n = CHCharBytesSys(text)) != 0; text += n)
        if (n == 1 && *text == c)
            found = text;
    return const_cast<char*>(found);
}

char* CH_API CHSearchLChr(const char* text, char c)
{
    if (!text)
        return nullptr;
    if (singleByteText)
        return const_cast<char*>(std::strchr(text, c));
    for (int32_t n; (n = CHCharBytesSys(text)) != 0; text += n)
        if (n == 1 && *text == c)
            return const_cast<char*>(text);
    return nullptr;
}

namespace {

bool SameChar(const char* a, const char* b, int32_t n, bool caseSensitive)
{
    if (caseSensitive)
        return std::memcmp(a, b, size_t(n)) == 0;
    char x[3] = {}, y[3] = {};
    std::memcpy(x, a, size_t(n));
    std::memcpy(y, b, size_t(n));
    CHString2Uppercase(x);
    CHString2Uppercase(y);
    return std::memcmp(x, y, size_t(n)) == 0;
}

}  // namespace

int32_t CH_API CHSearchString(const char* text, const char* pattern, bool caseSensitive)
{
    if (!text || !pattern || !*text || !*pattern)
        return 0;
    for (const char* start = text; *start; start += CHCharBytesSys(start)) {
        const char *t = start, *p = pattern;
        for (;;) {
            int32_t np = CHCharBytesSys(p);
            if (np == 0)
                return 1;
            if (CHCharBytesSys(t) != np || !SameChar(t, p, np, caseSensitive))
                break;
            t += np;
            p += np;
        }
    }
    return 0;
}

int32_t CH_API CHTruncateStrLen(char* text, int32_t maximum)
{
    int32_t length = int32_t(std::strlen(text));
    if (length <= maximum)
        return length;
    if (singleByteText) {
        text[maximum] = 0;
        return maximum;
    }
    int32_t kept = 0;
    for (int32_t n; (n = CHCharBytesSys(text + kept)) != 0 && kept + n <= maximum;)
        kept += n;
    text[kept] = 0;
    return kept;
}

void CH_API CHSetPstr(unsigned char* destination, const char* text)
{
    size_t length = strnlen(text, 255);
    std::memmove(destination + 1, text, length);
    destination[0] = uint8_t(length);
}

void CH_API CHSetCstr(char* destination, const unsigned char* source)
{
    size_t length = source[0];
    std::memmove(destination, source + 1, length);
    destination[length] = 0;
}

char* CH_API CHGetLastCharPtr(char* text)
{
    size_t length = std::strlen(text);
    if (length < 2)
        return text;
    if (singleByteText)
        return text + length - 1;
    char* last = text;
    for (int32_t n; (n = CHCharBytesSys(text)) != 0; text += n)
        last = text;
    return last;
}

int32_t CH_API CHIsDigit(int16_t c) { return c >= '0' && c <= '9'; }

int32_t CH_API CHIsLetter(int16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int32_t CH_API CHIsAlnum(int16_t c) { return CHIsLetter(c) || CHIsDigit(c); }
