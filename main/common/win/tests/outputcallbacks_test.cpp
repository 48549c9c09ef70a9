#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "reports.h"
#include "win/outputcallbacks.h"

namespace {

// Texts of list 801 as the national resource library would give them:
// index 11 has a text, index 12 an empty one.
int32_t ErrorTexts(char* buffer, int32_t list, int32_t index)
{
    if (list == 801 && index == 11) {
        std::strcpy(buffer, "File not found.");
        return 1;
    }
    buffer[0] = 0;
    return list == 801 && index == 12;
}

TEST(OutputCallbacks, ErrorTextComesFromItsListEntry)
{
    OUSetEnv(nullptr, nullptr, nullptr, nullptr, nullptr, ErrorTexts, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr);
    char buffer[kResStringSize];
    struct Case {
        int32_t code;
        bool found;
        const char* text;
    } cases[] = {{-43, true, "File not found."}, {-44, false, ""}, {-1, false, ""}, {-45, false, ""}};
    for (const Case& c : cases) {
        std::strcpy(buffer, "stale");
        EXPECT_EQ(ErrorTextCallback(c.code, buffer) != 0, c.found) << c.code;
        EXPECT_STREQ(buffer, c.text) << c.code;
    }
    OUSetEnv(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr);
}

TEST(OutputCallbacks, MissingStringListGivesTheFallbackText)
{
    char buffer[kResStringSize];
    EXPECT_FALSE(GetResString(buffer, 0x53545223, 31999, 5));
    EXPECT_STREQ(buffer, "STR#-31999/5\n");
    EXPECT_FALSE(GetMstrString(buffer, 31998, 2));
    EXPECT_STREQ(buffer, "MSTR-31998/2\n");
    EXPECT_FALSE(FixStringCallback(buffer, 31997, 1));
    EXPECT_STREQ(buffer, "STRf-31997/1\n");
}

}  // namespace
