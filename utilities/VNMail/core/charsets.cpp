#include "charsets.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>
#include <mutex>
#include <sstream>
#include <variant>

namespace vnmail {

namespace {

CharsetHost& Host()
{
    static CharsetHost host;
    return host;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

struct PlatformSet {
    const char* name;
    int codePage;
    const char* iconvName;
};

// The platform names of the maps with the Windows code page and the C
// library's name of each.
const PlatformSet kPlatformSets[] = {
    {"UTF8", 65001, "UTF-8"},
    {"8859_1", 28591, "ISO-8859-1"}, {"ISO8859_1", 28591, "ISO-8859-1"},
    {"CP1252", 1252, "CP1252"}, {"MACTEC", 10000, "MACINTOSH"},
    {"8859_2", 28592, "ISO-8859-2"}, {"ISO8859_2", 28592, "ISO-8859-2"}, {"CP1250", 1250, "CP1250"},
    {"8859_3", 28593, "ISO-8859-3"}, {"ISO8859_3", 28593, "ISO-8859-3"},
    {"8859_4", 28594, "ISO-8859-4"}, {"ISO8859_4", 28594, "ISO-8859-4"},
    {"8859_5", 28595, "ISO-8859-5"}, {"ISO8859_5", 28595, "ISO-8859-5"},
    {"8859_6", 28596, "ISO-8859-6"}, {"ISO8859_6", 28596, "ISO-8859-6"},
    {"8859_7", 28597, "ISO-8859-7"}, {"ISO8859_7", 28597, "ISO-8859-7"},
    {"8859_8", 28598, "ISO-8859-8"}, {"ISO8859_8", 28598, "ISO-8859-8"},
    {"8859_9", 28599, "ISO-8859-9"}, {"ISO8859_9", 28599, "ISO-8859-9"},
    {"SJIS", 932, "SHIFT_JIS"},
    {"JIS", 50220, "ISO-2022-JP"}, {"ISO2022JP", 50220, "ISO-2022-JP"},
    {"EUC_JP", 20932, "EUC-JP"},
    {"KOI8_R", 20866, "KOI8-R"},
    {"EUC_CN", 936, "EUC-CN"},
    {"EUC_TW", 51950, "EUC-TW"},
    {"EUC_KR", 949, "EUC-KR"},
};

const PlatformSet* FindPlatformSet(const std::string& name)
{
    std::string key = Upper(name);
    for (const PlatformSet& s : kPlatformSets)
        if (key == s.name)
            return &s;
    return nullptr;
}

using Value = std::variant<std::string, std::vector<std::string>>;

struct Maps {
    std::map<std::string, std::string> platformToMime;
    std::map<std::string, Value> mimeToPlatform;
    std::map<std::string, std::string> extensionToType;
    std::string defaultPlatformName;
    std::string defaultMimeName;
};

std::string MapText(const char* name)
{
    return Host().maps ? Host().maps(name) : std::string();
}

void ReadCharsetMap(const std::string& text, std::map<std::string, Value>& into)
{
    for (const auto& tokens : ParseMapLines(text)) {
        std::vector<std::string> values;
        for (size_t i = 2; i < tokens.size(); ++i)
            if (tokens[i] != ";")
                values.push_back(tokens[i]);
        if (values.empty())
            continue;
        if (values.size() == 1)
            into[Upper(tokens[0])] = values[0];
        else
            into[Upper(tokens[0])] = values;
    }
}

const Maps& TheMaps()
{
    static Maps maps;
    static std::once_flag once;
    std::call_once(once, [] {
        std::map<std::string, Value> p2m;
        ReadCharsetMap(MapText("charset2mime.map"), p2m);
        for (auto& [key, value] : p2m)
            maps.platformToMime[key] = std::holds_alternative<std::string>(value)
                                           ? std::get<std::string>(value)
                                           : std::get<std::vector<std::string>>(value).front();
        ReadCharsetMap(MapText("mime2charset.map"), maps.mimeToPlatform);
        for (const auto& tokens : ParseMapLines(MapText("ext2mimetype.map")))
            for (size_t i = 2; i < tokens.size(); ++i)
                if (tokens[i][0] == '.')
                    maps.extensionToType[Upper(tokens[i])] = tokens[0];
        maps.defaultPlatformName = Host().defaultPlatformName.empty() ? "8859_1" : Host().defaultPlatformName;
        auto it = maps.platformToMime.find(Upper(maps.defaultPlatformName));
        maps.defaultMimeName = it == maps.platformToMime.end() ? maps.defaultPlatformName : it->second;
    });
    return maps;
}

TextEncoder Encoder()
{
    return Host().encode ? Host().encode : IconvEncode;
}

}  // namespace

void InstallCharsetHost(const CharsetHost& host) { Host() = host; }

int CodePageOfPlatformName(const std::string& platformName)
{
    const PlatformSet* s = FindPlatformSet(platformName);
    return s ? s->codePage : 0;
}

std::string IconvNameOfPlatformName(const std::string& platformName)
{
    const PlatformSet* s = FindPlatformSet(platformName);
    return s ? s->iconvName : std::string();
}

std::string PlatformNameOfCodePage(int codePage)
{
    for (const PlatformSet& s : kPlatformSets)
        if (s.codePage == codePage)
            return s.name;
    return {};
}

std::optional<std::string> IconvEncode(const std::string& utf8, const std::string& platformName)
{
    std::string target = IconvNameOfPlatformName(platformName);
    if (target.empty())
        return std::nullopt;
    iconv_t cd = iconv_open(target.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out;
    std::string in = utf8;
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char buffer[1024];
    bool ok = true;
    for (;;) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t r = inLeft ? iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) : iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            ok = false;
            break;
        }
        if (inLeft == 0) {
            if (inPtr == nullptr)
                break;
            inPtr = nullptr;  // one more round writes the closing shift state
            continue;
        }
    }
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    return out;
}

namespace CharSetMap {

std::string defaultPlatformName() { return TheMaps().defaultPlatformName; }
std::string defaultMimeName() { return TheMaps().defaultMimeName; }

std::string platformToMime(const std::string& platformName)
{
    const auto& m = TheMaps().platformToMime;
    auto it = m.find(Upper(platformName));
    return it == m.end() ? platformName : it->second;
}

std::string mimeToPlatform(const std::string& mimeName)
{
    const auto& m = TheMaps().mimeToPlatform;
    auto it = m.find(Upper(mimeName));
    if (it == m.end())
        return mimeName;
    if (std::holds_alternative<std::string>(it->second))
        return std::get<std::string>(it->second);
    // The first name the platform can convert with.
    for (const std::string& name : std::get<std::vector<std::string>>(it->second))
        if (Encoder()("a", name))
            return name;
    return mimeName;
}

bool isKnownMimeName(const std::string& mimeName)
{
    return TheMaps().mimeToPlatform.count(Upper(mimeName)) != 0;
}

std::optional<std::string> encode(const std::string& utf8, const std::string& mimeName)
{
    return Encoder()(utf8, mimeToPlatform(mimeName));
}

}  // namespace CharSetMap

namespace MimeTypeMap {

std::string typeOfExtension(const std::string& extension)
{
    std::string key = extension.empty() || extension[0] != '.' ? "." + extension : extension;
    const auto& m = TheMaps().extensionToType;
    auto it = m.find(Upper(key));
    return it == m.end() ? "application/*" : it->second;
}

}  // namespace MimeTypeMap

std::vector<std::vector<std::string>> ParseMapLines(const std::string& text)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> tokens;
        std::string token;
        while (words >> token)
            tokens.push_back(token);
        if (tokens.size() >= 3 && tokens[1] == "=")
            lines.push_back(std::move(tokens));
    }
    return lines;
}

std::vector<uint32_t> CodePoints(const std::string& utf8)
{
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string Utf8Of(uint32_t cp)
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

size_t CountNonAscii(const std::string& utf8)
{
    size_t n = 0;
    for (uint32_t cp : CodePoints(utf8))
        n += cp > 127;
    return n;
}

bool IsUsAscii(const std::string& utf8)
{
    return std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

}  // namespace vnmail
