#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dlghelp.h"

using tbxdlg::FindItemHelp;

namespace {

std::vector<uint8_t> Help(std::initializer_list<std::pair<int, std::string>> entries)
{
    std::vector<uint8_t> d = {0xAB, 0xCD};
    for (const auto& [item, text] : entries) {
        d.push_back(uint8_t(item));
        d.push_back(uint8_t(item >> 8));
        d.insert(d.end(), text.begin(), text.end());
        d.push_back(0);
    }
    return d;
}

TEST(DialogHelp, EntriesAreFoundByItem)
{
    std::vector<uint8_t> d = Help({{1, "Saves the file."}, {4, ""}, {300, "Far item"}});
    struct Case {
        int item;
        bool found;
        const char* text;
    } cases[] = {{1, true, "Saves the file."}, {4, false, ""}, {300, true, "Far item"}, {2, false, ""}};
    for (const Case& c : cases) {
        std::string text = "stale";
        EXPECT_EQ(FindItemHelp(d.data(), d.size(), c.item, text), c.found) << c.item;
        EXPECT_EQ(text, c.text) << c.item;
    }
}

TEST(DialogHelp, TextMustEndInsideTheData)
{
    std::vector<uint8_t> d = Help({{1, "one"}, {2, "two"}});
    std::string text;
    EXPECT_FALSE(FindItemHelp(d.data(), d.size() - 1, 2, text));  // "two" loses its zero
    EXPECT_TRUE(FindItemHelp(d.data(), d.size() - 1, 1, text));
    for (size_t n = 0; n < 4; ++n)
        EXPECT_FALSE(FindItemHelp(d.data(), n, 1, text)) << n;
    EXPECT_FALSE(FindItemHelp(nullptr, 10, 1, text));
}

}  // namespace
