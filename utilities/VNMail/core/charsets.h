#pragma once

// Character-set names as MIME writes them and as the platform's converters
// know them, the converters themselves, and the file-type map.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vnmail {

// Text of the component's three map files, by file name
// ("charset2mime.map", "mime2charset.map", "ext2mimetype.map"); empty when
// the map is missing.
using MapTextSource = std::string (*)(const std::string& fileName);

// Turns UTF-8 text into the bytes of a platform character set.  Returns
// nothing when the platform has no converter of that name or the text holds
// a character that the set cannot hold (nothing is ever replaced by "?").
using TextEncoder = std::optional<std::string> (*)(const std::string& utf8, const std::string& platformName);

// What the platform supplies; installed once before the first use.  The
// defaults read no maps, encode through the C library's iconv and name
// "8859_1" as the default platform set.
struct CharsetHost {
    MapTextSource maps = nullptr;
    TextEncoder encode = nullptr;
    std::string defaultPlatformName;  // in the maps' vocabulary; empty: "8859_1"
};
void InstallCharsetHost(const CharsetHost& host);

// The Windows code page behind a platform name (0 when there is none) and
// the C library's name of the same set.
int CodePageOfPlatformName(const std::string& platformName);
std::string IconvNameOfPlatformName(const std::string& platformName);
// The platform name of a Windows code page ("" when the maps have none).
std::string PlatformNameOfCodePage(int codePage);

// The default encoder over iconv.
std::optional<std::string> IconvEncode(const std::string& utf8, const std::string& platformName);

namespace CharSetMap {
std::string defaultPlatformName();
std::string defaultMimeName();
std::string platformToMime(const std::string& platformName);
std::string mimeToPlatform(const std::string& mimeName);
bool isKnownMimeName(const std::string& mimeName);
// The text in the platform set that a MIME name maps to; nothing when it
// cannot be converted without loss.
std::optional<std::string> encode(const std::string& utf8, const std::string& mimeName);
}  // namespace CharSetMap

namespace MimeTypeMap {
// "application/*" when the extension is not in the map.
std::string typeOfExtension(const std::string& extension);
}  // namespace MimeTypeMap

// Map file syntax, for the maps above and their tests: lines of tokens,
// "#" comments; a line counts with three or more tokens and "=" second.
std::vector<std::vector<std::string>> ParseMapLines(const std::string& text);

// UTF-8 helpers: code points (a damaged sequence gives U+FFFD per byte),
// and the count of code points above 127.
std::vector<uint32_t> CodePoints(const std::string& utf8);
std::string Utf8Of(uint32_t codePoint);
size_t CountNonAscii(const std::string& utf8);
bool IsUsAscii(const std::string& utf8);

}  // namespace vnmail
