#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "byteorder_interface.h"
#include "service_tables.h"
#include "services_fixture.h"

namespace {

const BNInterface* Blocks()
{
    servicetest::StartServices();
    return static_cast<const BNInterface*>(vnbase::BlockTable());
}

const IVInterface* ByteOrder()
{
    servicetest::StartServices();
    return static_cast<const IVInterface*>(vnbase::ByteOrderTable());
}

// A page that may be neither read nor written.
class ForbiddenPage {
public:
    ForbiddenPage() : page_(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_NOACCESS)) {}
    ~ForbiddenPage() { VirtualFree(page_, 0, MEM_RELEASE); }
    char* get() const { return static_cast<char*>(page_); }

private:
    void* page_;
};

TEST(ByteOrderTable, SlotsReverseInPlaceAndAnswerTheAddress)
{
    const IVInterface* iv = ByteOrder();
    uint32_t u = 0x01020304;
    EXPECT_EQ(iv->IVSwapUInt32(&u), &u);
    EXPECT_EQ(u, 0x04030201u);
    int16_t s = 0x0102;
    EXPECT_EQ(iv->IVSwapInt16(&s), &s);
    EXPECT_EQ(s, 0x0201);
    double d = 1.0;
    unsigned char raw[8];
    iv->IVSwapDouble(&d);
    std::memcpy(raw, &d, 8);
    EXPECT_EQ(raw[0], 0x3F);
    EXPECT_EQ(raw[1], 0xF0);
    float f = 1.0f;
    iv->IVSwapFloat(&f);
    std::memcpy(raw, &f, 4);
    EXPECT_EQ(raw[0], 0x3F);
    uint16_t values[3] = {0x0102, 0x0304, 0x0506};
    iv->IVSwapUInt16s(values, 2);
    EXPECT_EQ(values[0], 0x0201);
    EXPECT_EQ(values[1], 0x0403);
    EXPECT_EQ(values[2], 0x0506);
    double doubles[2] = {1.0, 2.0};
    iv->IVSwapDoubles(doubles, 2);
    iv->IVSwapDoubles(doubles, 2);
    EXPECT_EQ(doubles[1], 2.0);
}

TEST(Blocks, FillWritesWordsThenBytes)
{
    const BNInterface* bn = Blocks();
    unsigned char buffer[9];
    std::memset(buffer, 0, sizeof buffer);
    bn->BNFill(buffer + 1, 7, 0xAB);
    const unsigned char expected[9] = {0, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0};
    EXPECT_EQ(std::memcmp(buffer, expected, 9), 0);
    bn->BNFill(buffer, -1, 0xCD);
    EXPECT_EQ(buffer[0], 0);
}

TEST(Blocks, MovesAllowOverlapAndCompareIsUnsigned)
{
    const BNInterface* bn = Blocks();
    char text[] = "abcdef";
    bn->BNMove(text + 1, text, 4);
    EXPECT_STREQ(text, "aabcdf");
    bn->BNMoveIfDifferent(text, text, 6);
    EXPECT_STREQ(text, "aabcdf");
    bn->BNMoveIfDifferent(text, "xy", 2);
    EXPECT_STREQ(text, "xybcdf");

    struct Case {
        const char *a, *b;
        int32_t count, result;
    } cases[] = {
        {"abc", "abd", 3, -1}, {"abc", "abd", 2, 0}, {"abd", "abc", 3, 1}, {"\x80", "\x7F", 1, 1}, {"a", "b", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bn->BNCompare(c.a, c.b, c.count), c.result) << c.a << " " << c.b << " " << c.count;
}

TEST(Blocks, ChecksAnswerWhetherMemoryMayBeTouched)
{
    const BNInterface* bn = Blocks();
    ForbiddenPage forbidden;
    std::vector<char> fine(64, 'x');
    const char text[] = "wall";
    EXPECT_TRUE(bn->BNIsReadable(fine.data(), 64));
    EXPECT_TRUE(bn->BNIsWritable(fine.data(), 64));
    EXPECT_TRUE(bn->BNIsStringReadable(text, 100));
    EXPECT_FALSE(bn->BNIsReadable(forbidden.get(), 1));
    EXPECT_FALSE(bn->BNIsWritable(forbidden.get(), 16));
    EXPECT_FALSE(bn->BNIsStringReadable(forbidden.get(), 10));
    const char* readOnly = "constant";
    EXPECT_TRUE(bn->BNIsReadable(readOnly, 8));
}

TEST(Blocks, AccessViolationsReturnToTheCaller)
{
    const BNInterface* bn = Blocks();
    ForbiddenPage forbidden;
    char buffer[16] = "abc";
    bn->BNFill(forbidden.get(), 16, 0);
    bn->BNMove(buffer, forbidden.get(), 8);
    bn->BNMove(forbidden.get(), buffer, 8);
    EXPECT_NE(bn->BNCompare(buffer, forbidden.get(), 4), 0);
    EXPECT_STREQ(buffer, "abc");
}

}  // namespace
