#include <gtest/gtest.h>

#include <string>

#include "charsets.h"
#include "encoders.h"
#include "scripted.h"

// Base64 and quoted-printable bodies, encoded words, folding, and the
// character-set and type maps.

using namespace vnmail;

namespace {

class StringSink : public ByteSink {
public:
    void write(const uint8_t* data, size_t size) override { text.append(reinterpret_cast<const char*>(data), size); }
    std::string text;
};

template <typename Encoder>
std::string Encode(const std::string& bytes)
{
    StringSink out;
    Encoder encoder(out);
    encoder.write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    encoder.flush();
    return out.text;
}

class Maps : public ::testing::Test {
protected:
    void SetUp() override { vnmail::testing::UseComponentMaps(); }
};

}  // namespace

TEST(Base64Body, LinesHoldSeventySixCharactersAndNothingFollowsTheLast)
{
    std::string b57 = Encode<Base64OutputStream>(std::string(57, 'x'));
    EXPECT_EQ(b57.size(), 76u);
    EXPECT_EQ(b57.find('\r'), std::string::npos);
    std::string b58 = Encode<Base64OutputStream>(std::string(58, 'x'));
    ASSERT_EQ(b58.size(), 76u + 2 + 4);
    EXPECT_EQ(b58.substr(76, 2), "\r\n");
    EXPECT_EQ(b58.substr(80), "==");
    EXPECT_EQ(Encode<Base64OutputStream>("ab"), "YWI=");
    EXPECT_EQ(Encode<Base64OutputStream>(std::string("\xff\x00\x80", 3)), "/wCA");
}

TEST(QuotedPrintableBody, CasesOfTheRules)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {"a \r\n", "a=20\r\n"},
        {"a b", "a b"},
        {"ends in a blank ", "ends=20in=20a=20blank=20"},  // corrected below
        {"=", "=3D"},
        {"\t", "=09"},
        {"a\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {std::string("\xe4\x00\x7f", 3), "=E4=00=7F"},
    };
    cases[2].out = "ends in a blank=20";
    for (const Case& c : cases)
        EXPECT_EQ(Encode<QuotedPrintableOutputStream>(c.in), c.out) << c.in;
}

TEST(QuotedPrintableBody, SoftBreaksKeepLinesWithinSeventySixAndNeverSplitAGroup)
{
    std::string encoded = Encode<QuotedPrintableOutputStream>(std::string(100, 'a'));
    EXPECT_EQ(encoded, std::string(75, 'a') + "=\r\n" + std::string(25, 'a'));
    std::string groups = Encode<QuotedPrintableOutputStream>(std::string(74, 'a') + "==");
    // 74 letters leave no room for "=3D" and the closing "=".
    EXPECT_EQ(groups, std::string(74, 'a') + "=\r\n=3D=3D");
}

TEST_F(Maps, EncodedWordsChooseTheFormByTheShareOfEightBitCharacters)
{
    EXPECT_EQ(MimeUtility::encodeWord("Grüße", "ISO-8859-1"), "=?ISO-8859-1?B?R3L832U=?=");
    EXPECT_EQ(MimeUtility::encodeWord("plain text", "ISO-8859-1"), "plain text");
    std::string q = MimeUtility::encodeWord("Pläne? a_b und mehr Text hier", "ISO-8859-1");
    EXPECT_EQ(q, "=?ISO-8859-1?Q?Pl=E4ne=3F=20a=5Fb=20und=20mehr=20Text=20hier?=");
}

TEST_F(Maps, TextThatTheCharsetCannotHoldGoesInUtf8)
{
    // Cyrillic in ISO-8859-1 would be lost; the word is in UTF-8 instead.
    EXPECT_EQ(MimeUtility::encodeWord("Привет", "ISO-8859-1"), "=?UTF-8?B?0J/RgNC40LLQtdGC?=");
}

TEST_F(Maps, LongWordsAreCutBetweenCharactersIntoSeveralWords)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "ü€";
    std::string words = MimeUtility::encodeWord(text, "UTF-8");
    size_t count = 0;
    for (size_t at = 0; (at = words.find("=?UTF-8?B?", at)) != std::string::npos; ++at)
        ++count;
    EXPECT_GT(count, 1u);
    // Every word decodes by itself into whole characters.
    std::string decoded;
    for (size_t at = 0; (at = words.find("?B?", at)) != std::string::npos;) {
        size_t end = words.find("?=", at);
        std::string piece = MimeUtility::decodeBase64(words.substr(at + 3, end - at - 3));
        EXPECT_EQ(CodePoints(piece).size() * 2, CountNonAscii(piece) * 2);
        decoded += piece;
        at = end;
    }
    EXPECT_EQ(decoded, text);
    for (size_t at = 0, next; at < words.size(); at = next + 3) {
        next = words.find("\r\n ", at);
        if (next == std::string::npos)
            next = words.size();
        EXPECT_LE(next - at, 76u);
    }
}

TEST(HeaderFolding, BreaksOnlyAtWhitespaceAfterColumnSeventyFive)
{
    EXPECT_EQ(MimeUtility::foldHeader("short"), "short");
    std::string longText = std::string(80, 'x') + " tail";
    EXPECT_EQ(MimeUtility::foldHeader(longText), std::string(80, 'x') + "\r\n tail");
    EXPECT_EQ(MimeUtility::foldHeader(std::string(200, 'y')), std::string(200, 'y'));
    EXPECT_EQ(MimeUtility::foldHeader(std::string(70, 'z') + "\r\n" + std::string(10, 'z')), std::string(80, 'z'));
}

TEST(Base64Decoding, WholeGroupsOnlyAndDamagedGroupsGiveNothing)
{
    struct Case {
        const char* in;
        std::string out;
    } cases[] = {
        {"c2VjcmV0", "secret"}, {"c2VjcmV0YQ==", "secreta"}, {"c2VjcmV0YWI=", "secretab"},
        {"c2VjcmV0YW", "secret"},  // the tail after the last group is ignored
        {"c2Vj*mV0", "sec"},        // a group with a stranger is dropped
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MimeUtility::decodeBase64(c.in), c.out) << c.in;
    EXPECT_EQ(MimeUtility::base64(std::string("\0u\0p", 4)), "AHUAcA==");
}

TEST_F(Maps, CharsetAndTypeMaps)
{
    EXPECT_TRUE(CharSetMap::isKnownMimeName("iso-8859-2"));
    EXPECT_FALSE(CharSetMap::isKnownMimeName("Cp1251"));
    EXPECT_EQ(CharSetMap::platformToMime("CP1252"), "ISO-8859-1");
    EXPECT_EQ(CharSetMap::platformToMime("cp1252"), "ISO-8859-1");
    EXPECT_EQ(CharSetMap::platformToMime("Unknown_Set"), "Unknown_Set");
    EXPECT_EQ(CharSetMap::mimeToPlatform("ISO-8859-2"), "8859_2");
    EXPECT_EQ(CharSetMap::mimeToPlatform("ISO-2022-JP"), "ISO2022JP");
    EXPECT_EQ(CharSetMap::mimeToPlatform("x-unknown"), "x-unknown");
    EXPECT_EQ(CharSetMap::defaultMimeName(), "ISO-8859-1");
    EXPECT_EQ(MimeTypeMap::typeOfExtension(".DWF"), "drawing/x-dwf");
    EXPECT_EQ(MimeTypeMap::typeOfExtension("jpeg"), "image/jpeg");
    EXPECT_EQ(MimeTypeMap::typeOfExtension(".mpg"), "video/mpeg");
    EXPECT_EQ(MimeTypeMap::typeOfExtension(".xyz"), "application/*");
    EXPECT_EQ(CharSetMap::encode("Grüße", "ISO-8859-1"), std::optional<std::string>("Gr\xfc\xdf" "e"));
    EXPECT_FALSE(CharSetMap::encode("€", "ISO-8859-1"));
}

TEST(MapFiles, OnlyLinesWithThreeTokensAndAnEqualsSignCount)
{
    auto lines = ParseMapLines("a = b c # comment\n# whole comment\nx y z\n  k = v\nshort =\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::vector<std::string>{"a", "=", "b", "c"}));
    EXPECT_EQ(lines[1], (std::vector<std::string>{"k", "=", "v"}));
}
