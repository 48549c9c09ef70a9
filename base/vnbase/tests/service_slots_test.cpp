// The services' tables as a deliverable sees them: bound through the
// client from the loaded library, each slot called by its number with the
// platform's convention, as a caller built apart from this project does.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client.h"

namespace {

template <typename Proc>
Proc Slot(int interfaceIndex, int slot)
{
    const void* table = vnclient::interfaces[interfaceIndex];
    return reinterpret_cast<Proc>(static_cast<void* const*>(table)[slot]);
}

std::string seen;
void VN_STDCALL Remember(const char* text) { seen = text; }

class ServiceSlots : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(BindEnvironmentInterfaces(), 0); }
    void TearDown() override { ReleaseEnvironmentInterfaces(); }
};

TEST_F(ServiceSlots, ClientBindsEveryServiceButTheMonitor)
{
    using namespace vnclient;
    for (int i : {kCK01, kTP01, kTI01, kDT01, kBN01, kCH01, kIV01, kVA02, kRS01, kVT01, kDB02})
        EXPECT_NE(interfaces[i], nullptr) << i;
    EXPECT_EQ(interfaces[kPM01], nullptr);
}

TEST_F(ServiceSlots, DebugChannelSlots)
{
    using namespace vnclient;
    auto buffer = static_cast<char* const*>(interfaces[kDB02])[0];
    auto getFlags = Slot<uint32_t(VN_STDCALL*)(int32_t)>(kDB02, 4);
    auto setFlags = Slot<void(VN_STDCALL*)(int32_t, uint32_t)>(kDB02, 5);
    auto trace = Slot<void(VN_STDCALL*)(const char*, int32_t, const char*)>(kDB02, 3);
    auto printf = Slot<void(VN_CDECL*)(const char*, ...)>(kDB02, 1);
    auto setHandler = Slot<void(VN_STDCALL*)(void(VN_STDCALL*)(const char*))>(kDB02, 6);
    uint32_t flags = getFlags(0);
    EXPECT_TRUE(flags & 0x10) << "set when the library was loaded";
    setFlags(0, flags | 0x08);
    trace("slots.cpp", 9, "here");
    EXPECT_STREQ(buffer, "slots.cpp(9): traced (here)\n");
    setHandler(Remember);
    printf("%d-%s-%.2f", 7, "x", 0.5);
    EXPECT_EQ(seen, "7-x-0.50");
    setHandler(nullptr);
    setFlags(0, flags);
}

TEST_F(ServiceSlots, ClockStopwatchAndTimerSlots)
{
    using namespace vnclient;
    EXPECT_EQ(Slot<int32_t(VN_STDCALL*)()>(kCK01, 1)(), 1000);
    EXPECT_EQ(Slot<int32_t(VN_STDCALL*)()>(kCK01, 4)(), 10000);
    EXPECT_GT(Slot<int64_t(VN_STDCALL*)()>(kCK01, 3)(), 0);
    unsigned char watch[64] = {};
    Slot<void(VN_STDCALL*)(void*, const char*, uint8_t)>(kTP01, 0)(watch, "w", 1);
    EXPECT_TRUE(Slot<bool(VN_STDCALL*)(const void*)>(kTP01, 3)(watch));
    EXPECT_STREQ(Slot<const char*(VN_STDCALL*)(const void*)>(kTP01, 4)(watch), "w");
    EXPECT_GE(Slot<double(VN_STDCALL*)(void*)>(kTP01, 2)(watch), 0.0);
    EXPECT_EQ(Slot<double(VN_STDCALL*)(const void*)>(kTP01, 5)(nullptr), -1.0);
    Slot<void(VN_STDCALL*)()>(kTI01, 0)();
    EXPECT_EQ(Slot<double(VN_STDCALL*)(int32_t)>(kTI01, 4)(100), -1.0);
    EXPECT_EQ(Slot<double(VN_STDCALL*)(int32_t)>(kTI01, 5)(1), 0.0);
    Slot<void(VN_STDCALL*)()>(kTI01, 1)();
}

TEST_F(ServiceSlots, TextSlots)
{
    using namespace vnclient;
    char out[8];
    auto copyLimited = Slot<int32_t(VN_STDCALL*)(const char*, char*, int32_t, int32_t)>(kCH01, 10);
    EXPECT_EQ(copyLimited("abcd\x82\xA0", out, 5, 32), 4);
    auto lineEnds = Slot<int32_t(VN_STDCALL*)(const char*, int32_t, char*, int32_t, int32_t)>(kCH01, 16);
    EXPECT_EQ(lineEnds("a\nb", 3, nullptr, 0, 2), 4);
    auto findString = Slot<const char*(VN_STDCALL*)(const char*, const char*, int32_t, int32_t, int32_t)>(kCH01, 27);
    const char text[] = "Wall";
    EXPECT_EQ(findString("ALL", text, -1, 0, 11), text + 1);
    EXPECT_TRUE(Slot<bool(VN_STDCALL*)(uint32_t, int32_t)>(kCH01, 5)(0x8140, 32));
    EXPECT_TRUE(Slot<bool(VN_STDCALL*)(int32_t)>(kCH01, 0)(11));
}

TEST_F(ServiceSlots, DateByteOrderAndBlockSlots)
{
    using namespace vnclient;
    uint32_t v = 0;
    EXPECT_EQ(Slot<int16_t(VN_STDCALL*)(uint32_t, uint32_t*)>(kDT01, 4)(1, nullptr), -50);
    EXPECT_EQ(Slot<int16_t(VN_STDCALL*)(uint32_t, uint32_t*)>(kDT01, 6)(42, &v), 0);
    EXPECT_EQ(v, 42u);
    char empty[512];
    EXPECT_EQ(Slot<int32_t(VN_STDCALL*)(uint32_t, char*, int32_t)>(kDT01, 9)(0, empty, 0x880), 0);

    uint32_t word = 0x01020304;
    EXPECT_EQ(Slot<uint32_t*(VN_STDCALL*)(uint32_t*)>(kIV01, 3)(&word), &word);
    EXPECT_EQ(word, 0x04030201u);
    uint16_t shorts[2] = {0x0102, 0x0304};
    Slot<void(VN_STDCALL*)(uint16_t*, int32_t)>(kIV01, 7)(shorts, 2);
    EXPECT_EQ(shorts[1], 0x0403);

    EXPECT_EQ(Slot<int32_t(VN_STDCALL*)(const void*, const void*, int32_t)>(kBN01, 6)("abc", "abd", 3), -1);
    char bytes[8] = {};
    Slot<void(VN_STDCALL*)(void*, int32_t, uint8_t)>(kBN01, 3)(bytes, 7, 0xAB);
    EXPECT_EQ(static_cast<unsigned char>(bytes[6]), 0xAB);
    EXPECT_EQ(bytes[7], 0);
}

TEST_F(ServiceSlots, ArrayAndSlotTableSlots)
{
    using namespace vnclient;
    struct Header {
        int32_t count, capacity, step, elementSize;
        Handle handle;
    } a = {};
    EXPECT_EQ(Slot<int32_t(VN_STDCALL*)(Header*, int32_t, int32_t)>(kVA02, 1)(&a, 10, 4), 0);
    EXPECT_EQ(Slot<int32_t(VN_STDCALL*)(Header*)>(kVA02, 2)(&a), 1);
    EXPECT_EQ(Slot<int32_t(VN_STDCALL*)(Header*, int32_t)>(kVA02, 11)(&a, 0), -50);
    Slot<void(VN_STDCALL*)(Header*)>(kVA02, 7)(&a);
    EXPECT_EQ(a.handle, nullptr);

    struct Slots {
        int32_t hint, highWater, capacity, step, elementSize;
        Handle handle;
    } t = {};
    EXPECT_EQ(Slot<int32_t(VN_STDCALL*)(Slots*, int32_t, int32_t)>(kVT01, 0)(&t, 4, 8), 0);
    EXPECT_EQ(Slot<int32_t(VN_STDCALL*)(Slots*)>(kVT01, 1)(&t), 0);
    EXPECT_EQ(Slot<int32_t(VN_STDCALL*)(Slots*)>(kVT01, 1)(&t), 1);
    EXPECT_EQ(Slot<int32_t(VN_STDCALL*)(const Slots*)>(kVT01, 5)(&t), 2);
    Slot<void(VN_STDCALL*)(Slots*)>(kVT01, 4)(&t);
}

}  // namespace
