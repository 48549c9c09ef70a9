#include "names.h"

#include "chstrings.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Fold {
    unsigned char byte;
    char letter;
};

constexpr Fold kAccents[] = {
    {0xC0, 'A'}, {0xC1, 'A'}, {0xC2, 'A'}, {0xC3, 'A'}, {0xC4, 'A'}, {0xC5, 'A'}, {0xC6, 'A'},
    {0xE0, 'a'}, {0xE1, 'a'}, {0xE2, 'a'}, {0xE3, 'a'}, {0xE4, 'a'}, {0xE5, 'a'}, {0xE6, 'a'},
    {0xC7, 'C'}, {0xE7, 'c'}, {0xD0, 'D'}, {0xF0, 'd'},
    {0xC8, 'E'}, {0xC9, 'E'}, {0xCA, 'E'}, {0xCB, 'E'}, {0xE8, 'e'}, {0xE9, 'e'}, {0xEA, 'e'}, {0xEB, 'e'},
    {0xCC, 'I'}, {0xCD, 'I'}, {0xCE, 'I'}, {0xCF, 'I'}, {0xEC, 'i'}, {0xED, 'i'}, {0xEE, 'i'}, {0xEF, 'i'},
    {0xD1, 'N'}, {0xF1, 'n'},
    {0xD2, 'O'}, {0xD3, 'O'}, {0xD4, 'O'}, {0xD5, 'O'}, {0xD6, 'O'}, {0x8C, 'O'}, {0xD8, 'O'},
    {0xF2, 'o'}, {0xF3, 'o'}, {0xF4, 'o'}, {0xF5, 'o'}, {0xF6, 'o'}, {0x9C, 'o'}, {0xF8, 'o'},
    {0x8A, 'S'}, {0x9A, 's'}, {0xDF, 's'},
    {0xD9, 'U'}, {0xDA, 'U'}, {0xDB, 'U'}, {0xDC, 'U'}, {0xF9, 'u'}, {0xFA, 'u'}, {0xFB, 'u'}, {0xFC, 'u'},
    {0xDD, 'Y'}, {0x9F, 'Y'}, {0xA5, 'Y'}, {0xFD, 'y'}, {0xFF, 'y'},
};
static_assert(sizeof kAccents / sizeof kAccents[0] == 66);

constexpr Fold kIdentifierLetters[] = {
    {0xC4, 'A'}, {0xC5, 'A'}, {0xC7, 'C'}, {0xC9, 'E'}, {0xD1, 'N'}, {0xD6, 'O'}, {0xDC, 'U'},
    {0xE1, 'A'}, {0xE0, 'A'}, {0xE2, 'A'}, {0xE4, 'A'}, {0xE3, 'A'}, {0xE5, 'A'}, {0xE7, 'C'},
    {0xE9, 'E'}, {0xE8, 'E'}, {0xEA, 'E'}, {0xEB, 'E'}, {0xED, 'I'}, {0xEC, 'I'}, {0xEE, 'I'}, {0xEF, 'I'},
    {0xF1, 'N'}, {0xF3, 'O'}, {0xF2, 'O'}, {0xF4, 'O'}, {0xF6, 'O'}, {0xF5, 'O'},
    {0xFA, 'U'}, {0xF9, 'U'}, {0xFB, 'U'}, {0xFC, 'U'}, {0xDF, 'B'}, {0xC6, 'A'}, {0xD8, 'O'}, {0xB5, 'M'},
    {0xE6, 'E'}, {0xF8, 'O'}, {0xC0, 'A'}, {0xC3, 'A'}, {0xD5, 'O'}, {0x8C, 'E'}, {0x9C, 'O'},
    {0xFF, 'Y'}, {0x9F, 'Y'}, {0xC2, 'A'}, {0xCA, 'E'}, {0xC1, 'A'}, {0xCB, 'E'}, {0xC8, 'E'},
    {0xCD, 'I'}, {0xCE, 'I'}, {0xCF, 'I'}, {0xCC, 'I'}, {0xD3, 'O'}, {0xD4, 'O'},
};
static_assert(sizeof kIdentifierLetters / sizeof kIdentifierLetters[0] == 56);

template <size_t N>
char Lookup(const Fold (&table)[N], unsigned char byte)
{
    for (const Fold& f : table)
        if (f.byte == byte)
            return f.letter;
    return 0;
}

constexpr int kNameMax = 31;

}  // namespace

char ChooseQuoteChar(const char* text)
{
    for (char q : {'"', '\'', '`', char(0xA5)})
        if (!std::strchr(text, q))
            return q;
    return ' ';
}

char* QuoteString(const char* text, char* buffer)
{
    const char q = ChooseQuoteChar(text);
    if (q == ' ')
        buffer[0] = 0;
    else
        std::sprintf(buffer, "%c%s%c", q, text, q);
    return buffer;
}

void FoldAccents(char* text)
{
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p)
        if (*p < 0x20 || *p > 0x7F) {
            const char letter = Lookup(kAccents, *p);
            *p = letter ? letter : ' ';
        }
}

bool VN_STDCALL BWEnv_NormalizeName(char* name)
{
    bool changed = false;
    if (std::strlen(name) > kNameMax) {
        name[kNameMax] = 0;
        changed = true;
    }
    for (unsigned char* p = reinterpret_cast<unsigned char*>(name); *p; ++p) {
        const unsigned char c = *p;
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || c == '-' || c == '_')
            continue;
        changed = true;
        if (c >= 'a' && c <= 'z')
            *p = c - 32;
        else if (const char letter = Lookup(kIdentifierLetters, c))
            *p = letter;
        else
            *p = '_';
    }
    return changed;
}

bool IsFileNameCharIn(unsigned char c, const unsigned char* badBytes, int32_t count)
{
    if (c < 0x20 || std::strchr("\"*/:<>?\\|", c))
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (badBytes[i] == c)
            return false;
    return true;
}

namespace {

// Windows opens a device for these names whatever extension follows and
// whatever blanks end the name ("nul.txt", "COM1 "); LPT alone is refused
// too, as the program always did.
bool IsDeviceName(std::string base)
{
    base.erase(base.find_last_not_of(' ') + 1);
    for (char& c : base)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "LPT")
        return true;
    // COM1-9 and LPT1-9, also with the superscript digits 1, 2 and 3.
    if (base.size() != 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0))
        return false;
    const unsigned char d = static_cast<unsigned char>(base[3]);
    return (d >= '1' && d <= '9') || d == 0xB9 || d == 0xB2 || d == 0xB3;
}

}  // namespace

void SanitizeFileNameText(char* name, bool (*isFileNameChar)(unsigned char))
{
    std::string s = name;
    const size_t first = s.find_first_not_of(' ');
    s = first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(' ') - first + 1);
    // Checked on the trimmed name, which is the one saved: " PRN " is PRN.
    const size_t dot = s.find('.');
    if (IsDeviceName(s.substr(0, dot)))
        s.insert(dot == std::string::npos ? s.size() : dot, "_BLK");
    for (size_t i = 0; i < s.size();) {
        const int32_t n = CHCharBytesSys(s.c_str() + i);
        if (n > 2 || n == 0)
            break;
        if (n == 1 && !isFileNameChar(uint8_t(s[i])))
            s[i] = s[i] == '*' ? '#' : '_';
        i += size_t(n);
    }
    if (s.find_first_not_of('.') == std::string::npos)
        s.assign(s.size(), '_');
    if (s.empty())
        s.assign(1, 'X');
    if (s.size() > kNameMax)
        s.resize(size_t(CHTruncateStrLen(s.data(), kNameMax)));
    std::memcpy(name, s.c_str(), s.size() + 1);
}
