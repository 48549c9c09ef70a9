#include "system/pure/textutil.h"

#include <cstring>

namespace tbxcore {

namespace {

// Length of the character at `p`: 2 for a lead byte with a second byte.
size_t CharLength(const char* p, LeadBytePredicate lead)
{
    return lead && lead(static_cast<unsigned char>(*p)) && p[1] ? 2 : 1;
}

// Bytes of the character at offset n of a text of `length` bytes.
size_t CharBytes(const char* text, size_t n, size_t length, LeadBytePredicate lead)
{
    return lead && lead(static_cast<unsigned char>(text[n])) && n + 1 < length ? 2 : 1;
}

}  // namespace

const char* FindFirstChar(const char* text, unsigned char c, LeadBytePredicate lead)
{
    if (!text)
        return nullptr;
    if (!lead)
        return std::strchr(text, c);
    for (const char* p = text;; p += CharLength(p, lead)) {
        if (static_cast<unsigned char>(*p) == c)
            return p;
        if (!*p)
            return nullptr;
    }
}

const char* FindLastChar(const char* text, unsigned char c, LeadBytePredicate lead)
{
    if (!text)
        return nullptr;
    if (!lead)
        return std::strrchr(text, c);
    const char* found = nullptr;
    for (const char* p = text;; p += CharLength(p, lead)) {
        if (static_cast<unsigned char>(*p) == c)
            found = p;
        if (!*p)
            return found;
    }
}

size_t WholeCharPrefix(const char* text, size_t length, size_t limit, LeadBytePredicate lead)
{
    size_t n = 0;
    while (n < length) {
        size_t step = CharBytes(text, n, length, lead);
        if (n + step > limit)
            break;
        n += step;
    }
    return n;
}

FittedText FitText(const char* text, size_t length, size_t workLimit, LeadBytePredicate lead, bool useEllipsis,
                   FitsProc fits, void* context)
{
    size_t work = WholeCharPrefix(text, length, workLimit, lead);
    if (work == length && fits(text, length, false, context))
        return {length, false};
    size_t first = length == 0 ? 0 : CharBytes(text, 0, length, lead);
    if (first == 0 || first > work || !fits(text, first, false, context))
        return {0, false};
    // Character boundaries of the working part below the whole text.
    size_t bounds[256];
    size_t count = 0;
    for (size_t n = first; n <= work && n < length && count < 256; n += CharBytes(text, n, length, lead))
        bounds[count++] = n;
    // With the ellipsis where it fits in the bytes given up, else without.
    if (useEllipsis)
        for (size_t i = count; i-- > 0;)
            if (bounds[i] + 3 <= length && fits(text, bounds[i], true, context))
                return {bounds[i], true};
    for (size_t i = count; i-- > 0;)
        if (fits(text, bounds[i], false, context))
            return {bounds[i], false};
    return {first, false};
}

std::string QuoteArgument(const std::string& argument)
{
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    out += '"';
    return out;
}

}  // namespace tbxcore
