#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "byteorder.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct SwapCase {
    const char* name;
    void (*swap)(void*, int32_t);
    int32_t count;
    Bytes in, out;
};

TEST(ByteOrder, ArraysReverseEachValueAndLeaveTheRest)
{
    const SwapCase cases[] = {
        {"16", vnbase::SwapArray16, 2, {1, 2, 3, 4, 9}, {2, 1, 4, 3, 9}},
        {"32", vnbase::SwapArray32, 1, {1, 2, 3, 4, 9}, {4, 3, 2, 1, 9}},
        {"64", vnbase::SwapArray64, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {8, 7, 6, 5, 4, 3, 2, 1, 9}},
        {"none", vnbase::SwapArray32, 0, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"negative", vnbase::SwapArray32, -3, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const SwapCase& c : cases) {
        // One byte in, so that values lie at odd addresses as in file images.
        Bytes buffer{0xEE};
        for (unsigned char b : c.in)
            buffer.push_back(b);
        c.swap(buffer.data() + 1, c.count);
        EXPECT_EQ(Bytes(buffer.begin() + 1, buffer.end()), c.out) << c.name;
        EXPECT_EQ(buffer[0], 0xEE) << c.name;
    }
}

TEST(ByteOrder, SingleValuesRoundTrip)
{
    double d = 1234.5678;
    vnbase::SwapBytes64(&d);
    EXPECT_NE(d, 1234.5678);
    vnbase::SwapBytes64(&d);
    EXPECT_EQ(d, 1234.5678);
    uint32_t v = 0x01020304;
    vnbase::SwapBytes32(&v);
    EXPECT_EQ(v, 0x04030201u);
    uint16_t s = 0xA1B2;
    vnbase::SwapBytes16(&s);
    EXPECT_EQ(s, 0xB2A1);
    vnbase::SwapBytes32(nullptr);  // refused, no crash
}

}  // namespace
