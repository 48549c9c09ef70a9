// A fresh attribute module per test on the real memory manager, with a
// counting clock and a scripted string list in place of the program's.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "attrops.h"
#include "attrtables.h"
#include "client.h"
#include "elemhost.h"

class AttrTest : public ::testing::Test {
protected:
    static inline uint32_t clock = 5000;
    static inline std::string fillName;  // string of list 1000; empty: none

    void SetUp() override
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0);
        clock = 5000;
        fillName.clear();
        ElemHost host{};
        host.now = [] { return ++clock; };
        host.locString = [](int16_t list, int16_t, char* text, int32_t size) {
            if (list != 1000 || fillName.empty())
                return false;
            std::snprintf(text, size_t(size), "%s", fillName.c_str());
            return true;
        };
        MoreHost(host);
        SetElemHost(&host);
        ASSERT_EQ(InitAttrTables(), 0);
    }
    // Further services a test group installs.
    virtual void MoreHost(ElemHost&) {}
    void TearDown() override
    {
        DisposeAllAttrSets();
        SetElemHost(nullptr);
    }

    // A record of size bytes with the name, the body filled with fill.
    static std::vector<char> Record(const char* name, int32_t size, char fill = 0)
    {
        std::vector<char> bytes(size_t(std::max(size, 48)), fill);  // a whole header even when size says less
        AttrHead head{};
        head.size = size;
        std::memcpy(head.name, name, strnlen(name, sizeof head.name));
        std::memcpy(bytes.data(), &head, sizeof head);
        return bytes;
    }
    static AttrHead* Head(std::vector<char>& record) { return reinterpret_cast<AttrHead*>(record.data()); }

    // Creates a record in a kind (its table made on first use); its index.
    static int16_t Create(int16_t kind, const char* name, int32_t size, char fill = 0)
    {
        if (!AttrEntry(kind)->data) {
            EXPECT_EQ(NewAttrTable(kind), 0);
        }
        auto record = Record(name, size, fill);
        EXPECT_EQ(CreateAttrib(kind, Head(record), size), 0) << name;
        return Head(record)->index;
    }
    static std::string NameOf(int16_t kind, int16_t index)
    {
        char name[32];
        return GetAttrName(kind, index, name) == 0 ? name : "";
    }
};
