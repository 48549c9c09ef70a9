#include <gtest/gtest.h>

#include <string>

#include "client.h"

// The client's memory services, bound by the static binding: the library
// under Wine, the in-process core in the native check build.

namespace {

TEST(ClientMemory, ServicesThroughTheBoundManager)
{
    Handle h = MemNewHandle(0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(MemHandleSize(h), 0);
    MemAppendBytes(h, "hello world", 11);
    EXPECT_EQ(MemSetHandleSize(h, 16, 2), h);  // cleared growth
    EXPECT_EQ(MemLastError(), 0);
    EXPECT_EQ(std::string(*h, 16), std::string("hello world\0\0\0\0\0", 16));
    MemRemoveBytes(h, 5, 6);
    EXPECT_EQ(std::string(*h, MemHandleSize(h)), std::string("hello\0\0\0\0\0", 10));
    MemInsertBytes(h, 5, ", you", 5);
    EXPECT_EQ(std::string(*h, 10), "hello, you");

    int32_t saved = MemHandleOp(h, 1);
    EXPECT_EQ(MemHandleOp(h, 0), saved | bm::kStateLocked);
    MemHandleOp(h, 6, saved);
    EXPECT_EQ(MemHandleOp(h, 0), saved);

    Handle copy = nullptr;
    EXPECT_EQ(MemCopyHandle(h, &copy), 0);
    EXPECT_EQ(std::string(*copy, MemHandleSize(copy)), std::string(*h, MemHandleSize(h)));
    MemDisposeHandle(&copy);
    EXPECT_EQ(copy, nullptr);
    MemDisposeHandle(&copy);  // a null handle is ignored

    EXPECT_EQ(MemNewHandle(-1), nullptr);
    EXPECT_EQ(MemLastError(), bm::kMemFull);
    EXPECT_EQ(MemError(), bm::kMemFull);  // reading does not clear

    Ptr p = MemNewPtr(8, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(MemPtrSize(p), 8);
    MemDisposePtr(&p);
    EXPECT_EQ(p, nullptr);
    EXPECT_GT(MemFreeSpace(1), 0);
    MemDisposeHandle(&h);
}

TEST(ClientMemory, WithoutABoundManagerCallsFailCleanly)
{
    ReleaseEnvironmentInterfaces();
    ASSERT_EQ(vnclient::MemoryTable(), nullptr);
    EXPECT_EQ(MemNewHandle(10), nullptr);
    EXPECT_EQ(MemLastError(), bm::kMemFull);
    EXPECT_EQ(MemNewPtr(10), nullptr);
    EXPECT_EQ(MemHandleSize(nullptr), bm::kNilHandle);
    EXPECT_EQ(MemHandleOp(nullptr, 1), 0);
    EXPECT_EQ(MemLastError(), bm::kNilHandle);
    Handle none = nullptr;
    EXPECT_EQ(MemCopyHandle(none, &none), bm::kNilHandle);
    EXPECT_EQ(BindEnvironmentInterfaces(), 0);
}

}  // namespace
