// The file layer started for one picture-file test, over the test's own
// folder; handles the test keeps are freed at its end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "client.h"
#include "tempfolder.h"
#include "win/filelayer.h"

namespace pictest {

class PictureFileTest : public ::testing::Test {
protected:
    using Bytes = std::vector<uint8_t>;

    void SetUp() override { ASSERT_EQ(FI2Init(), 0); }
    void TearDown() override
    {
        for (Handle h : handles)
            MemDisposeHandle(&h);
        FI2Free();
    }
    FileDefRec Def(const std::string& name)
    {
        FileDefRec record = {};
        record.kind = kFileDefPath;
        std::snprintf(record.path, sizeof record.path, "%s", folder.winFile(name).c_str());
        return record;
    }
    // Registers the file of that name, first writing `data` into it when given.
    int16_t Register(const std::string& name, const Bytes* data = nullptr)
    {
        if (data)
            std::ofstream(folder.file(name), std::ios::binary)
                .write(reinterpret_cast<const char*>(data->data()), std::streamsize(data->size()));
        FileDefRec record = Def(name);
        int16_t id = 0;
        EXPECT_EQ(FI2RegisterFileDefRec(&record, false, false, &id), 0);
        return id;
    }
    int16_t Put(const std::string& name, const Bytes& data) { return Register(name, &data); }
    template <typename T>
    T Keep(T h)
    {
        handles.push_back(reinterpret_cast<Handle>(h));
        return h;
    }

    swtest::TempFolder folder;
    std::vector<Handle> handles;
};

}  // namespace pictest
