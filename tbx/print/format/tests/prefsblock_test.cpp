#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "prefsblock.h"

namespace {

// A DEVMODE of the public size plus driver bytes.
std::vector<uint8_t> DevMode(uint16_t publicSize, uint16_t extra, int16_t orientation = 1)
{
    std::vector<uint8_t> mode(size_t(publicSize) + extra, 0);
    std::memcpy(mode.data(), "Plotter", 7);
    mode[prfmt::dm::kSize] = uint8_t(publicSize);
    mode[prfmt::dm::kSize + 1] = uint8_t(publicSize >> 8);
    mode[prfmt::dm::kDriverExtra] = uint8_t(extra);
    mode[prfmt::dm::kOrientation] = uint8_t(orientation);
    for (size_t i = publicSize; i < mode.size(); ++i)
        mode[i] = uint8_t(i);
    return mode;
}

std::vector<uint8_t> Names(const std::string& device = "Plotter", const std::string& driver = "wineps.drv",
                           const std::string& output = "FILE:")
{
    std::vector<uint8_t> b;
    for (const std::string& s : {device, driver, output}) {
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
    }
    return b;
}

TEST(PrintPrefs, BuiltBlockReadsBack)
{
    std::vector<uint8_t> mode = DevMode(156, 8);
    std::vector<uint8_t> block = prfmt::BuildPrintPrefs("Plotter", "wineps.drv", "FILE:", mode.data(), mode.size(), true);
    ASSERT_EQ(block.size(), 8 + 11 + 6 + mode.size() + 2);
    EXPECT_EQ(block[block.size() - 2], 1);
    EXPECT_EQ(block.back(), 1);
    prfmt::PrintPrefs prefs;
    ASSERT_EQ(prfmt::ParsePrintPrefs(block.data(), int64_t(block.size()), &prefs), prfmt::PrefsVerdict::kTaken);
    EXPECT_EQ(prefs.device, "Plotter");
    EXPECT_EQ(prefs.driver, "wineps.drv");
    EXPECT_EQ(prefs.output, "FILE:");
    EXPECT_EQ(prefs.devModeSize, mode.size());
    EXPECT_TRUE(prefs.valid);
    EXPECT_EQ(std::memcmp(block.data() + prefs.devModeOffset, mode.data(), mode.size()), 0);

    // Without a valid DEVMODE: 148 zero bytes, validity 0 - and such a
    // block is refused when read back (no public part).
    block = prfmt::BuildPrintPrefs("Plotter", "wineps.drv", "FILE:", mode.data(), mode.size(), false);
    ASSERT_EQ(block.size(), 25 + 148 + 2u);
    EXPECT_EQ(block.back(), 0);
    EXPECT_EQ(prfmt::ParsePrintPrefs(block.data(), int64_t(block.size()), &prefs), prfmt::PrefsVerdict::kDefaultPrinter);
}

TEST(PrintPrefs, Verdicts)
{
    std::vector<uint8_t> mode = DevMode(156, 8);
    auto with = [&](std::vector<uint8_t> tail) {
        std::vector<uint8_t> b = Names();
        b.insert(b.end(), mode.begin(), mode.end());
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    using V = prfmt::PrefsVerdict;
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
        V verdict;
        bool valid;
    };
    std::vector<uint8_t> longName = Names(std::string(256, 'x'));
    longName.insert(longName.end(), mode.begin(), mode.end());
    std::vector<uint8_t> shortMode = Names();
    shortMode.resize(shortMode.size() + 147, 0);
    std::vector<uint8_t> tinyMode = DevMode(100, 46);  // 146 bytes in all
    std::vector<uint8_t> cut = with({});
    cut.pop_back();
    std::vector<uint8_t> tiny = Names();
    tiny.insert(tiny.end(), tinyMode.begin(), tinyMode.end());
    tiny.insert(tiny.end(), {1, 1});
    const Case cases[] = {
        {"without the two trailing bytes: valid", with({}), V::kTaken, true},
        {"marker and validity 0", with({1, 0}), V::kTaken, false},
        {"marker 2", with({2, 1}), V::kDefaultPrinter, false},
        {"validity byte 7", with({1, 7}), V::kDefaultPrinter, false},
        {"one trailing byte", with({1}), V::kDefaultPrinter, false},
        {"three trailing bytes", with({1, 1, 0}), V::kDefaultPrinter, false},
        {"DEVMODE cut short", cut, V::kDefaultPrinter, false},
        {"remainder under 148", shortMode, V::kDefaultPrinter, false},
        {"DEVMODE part under 148", tiny, V::kDefaultPrinter, false},
        {"first name without its zero", {'a', 'b'}, V::kUntouched, false},
        {"device name too long for its field", longName, V::kUntouched, false},
        {"output name runs past the end", {'a', 0, 'b', 0, 'c'}, V::kDefaultPrinter, false},
    };
    for (const Case& c : cases) {
        prfmt::PrintPrefs prefs;
        EXPECT_EQ(prfmt::ParsePrintPrefs(c.block.data(), int64_t(c.block.size()), &prefs), c.verdict) << c.what;
        if (c.verdict == V::kTaken) {
            EXPECT_EQ(prefs.valid, c.valid) << c.what;
        }
    }
    prfmt::PrintPrefs prefs;
    EXPECT_EQ(prfmt::ParsePrintPrefs(nullptr, 10, &prefs), V::kUntouched);
    EXPECT_EQ(prfmt::ParsePrintPrefs(mode.data(), 0, &prefs), V::kUntouched);
    EXPECT_EQ(prfmt::ParsePrintPrefs(mode.data(), -5, &prefs), V::kUntouched);
}

TEST(PrintPrefs, DevModeIsFoundBehindTheNames)
{
    std::vector<uint8_t> block = Names("P", "D", "O");
    std::vector<uint8_t> mode = DevMode(148, 0, 2);
    block.insert(block.end(), mode.begin(), mode.end());
    size_t offset = 0;
    ASSERT_TRUE(prfmt::FindPrefsDevMode(block.data(), int64_t(block.size()), &offset));
    EXPECT_EQ(offset, 6u);
    EXPECT_EQ(prfmt::ReadS16(block.data() + offset + prfmt::dm::kOrientation), 2);
    EXPECT_FALSE(prfmt::FindPrefsDevMode(block.data(), int64_t(block.size()) - 1, &offset));
    EXPECT_FALSE(prfmt::FindPrefsDevMode(block.data(), 3, &offset));
}

}  // namespace
