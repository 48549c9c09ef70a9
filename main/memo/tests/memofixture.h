// A fresh, current memo store per test on the real memory manager.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "client.h"
#include "memohost.h"
#include "memostore.h"

class MemoTest : public ::testing::Test {
protected:
    static inline int beeps = 0;
    static inline int outOfMemory = 0;

    void SetUp() override
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0);
        beeps = outOfMemory = 0;
        MemoHost host{};
        host.beep = [](int16_t) { ++beeps; };
        host.reportOutOfMemory = [] { ++outOfMemory; };
        SetMemoHost(&host);
        SetCurrentMemoStore(&store);
        ASSERT_TRUE(InitMemoStore());
        OutOfMemoryFlag = false;
    }

    void TearDown() override
    {
        SetCurrentMemoStore(nullptr);
        SetMemoHost(nullptr);
        DisposeMemoStore(&store);
    }

    char* Area() { return *store.data; }
    int32_t Word(int32_t offset)
    {
        int32_t v;
        std::memcpy(&v, Area() + offset, 4);
        return v;
    }
    void SetWordAt(int32_t offset, int32_t v) { std::memcpy(Area() + offset, &v, 4); }
    int32_t Offs(int32_t n) { return reinterpret_cast<int32_t*>(*store.memoOffs)[n]; }

    MemoStore store;
};
