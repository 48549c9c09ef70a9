// A file layer started for one test, with the program's strings that the
// layer asks for and the test's private folder registered.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client.h"
#include "reports.h"
#include "tempfolder.h"

#include "../filelayer.h"
#include "../textrules.h"

namespace filetest {

constexpr const char* kMarker = "SWTEMP-MARK";

inline std::map<std::pair<int, int>, std::string>& Strings()
{
    static std::map<std::pair<int, int>, std::string> strings = {
        {{10000, 1}, "swtmp"}, {{10000, 2}, "Stonewyn.SCR"}, {{10000, 5}, "Undo.tmp"},
        {{10000, 6}, "Stage"}, {{10000, 35}, "View%d"},       {{707, 7}, kMarker},
        {{2005, 5}, "bad index: "}, {{2008, 1}, "%d of %d in %s"},
    };
    return strings;
}

inline std::vector<std::string>& Reported()
{
    static std::vector<std::string> lines;
    return lines;
}

inline int32_t Lookup(char* buffer, int32_t list, int32_t index)
{
    auto it = Strings().find({list, index});
    if (it == Strings().end()) {
        std::sprintf(buffer, "STR-%d/%d", int(list), int(index));
        return 0;
    }
    std::strcpy(buffer, it->second.c_str());
    return 1;
}

inline void Record(const char* text) { Reported().push_back(text); }
inline void RecordMessage(const char* text, int32_t) { Reported().push_back(text); }

inline void Put(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string Get(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileLayer : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0);
        CHReset();
        Reported().clear();
        OUSetEnv(Record, RecordMessage, nullptr, nullptr, Lookup, Lookup, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr);
        ASSERT_EQ(FI2Init(), 0);
        folder = RegisterFolderPath(tmp.winPath());
        ASSERT_GT(folder, kLastFixedFolderId);
    }
    void TearDown() override
    {
        FI2Free();
        OUSetEnv(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr);
        ReleaseEnvironmentInterfaces();
    }
    static int16_t RegisterFolderPath(const std::string& path)
    {
        FileDefRec r = {};
        r.kind = kFileDefFolderPath;
        std::snprintf(r.path, sizeof r.path, "%s\\", path.c_str());
        int16_t id = 0;
        EXPECT_EQ(FI2RegisterFileDefRec(&r, true, true, &id), 0) << path;
        return id;
    }
    int16_t File(const char* name, bool mustExist = false)
    {
        int16_t id = 0;
        EXPECT_EQ(FI2RegisterFile(folder, name, mustExist, &id), 0) << name;
        return id;
    }
    swtest::TempFolder tmp;
    int16_t folder = 0;
};

}  // namespace filetest
