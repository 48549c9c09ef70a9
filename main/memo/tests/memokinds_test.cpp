#include <string>
#include <vector>

#include "memofixture.h"
#include "memokinds.h"

namespace {

std::vector<int32_t> HeadWords(int32_t n, int kind, int count)
{
    const int32_t* d = static_cast<const int32_t*>(GetMemoPtr(n, kind));
    return d ? std::vector<int32_t>(d, d + count) : std::vector<int32_t>{};
}

int32_t BlockLength(int32_t n)
{
    return MemoDataLength(n) + 16;
}

std::string Bytes(Handle h) { return h ? std::string(*h, size_t(MemBytes(h))) : std::string("<null>"); }

}  // namespace

TEST_F(MemoTest, PolygonMemoLayout)
{
    const Coord coords[6] = {{0, 0}, {0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}};
    const int32_t ends[2] = {0, 5};
    int32_t n = NewMemo();
    ASSERT_TRUE(PutMemoPolygonData(n, coords, ends, nullptr, 5, 1, 0, 0));
    EXPECT_EQ(HeadWords(n, kMemoPoly, 6), (std::vector<int32_t>{5, 24, 1, 120, 0, 120}));
    EXPECT_EQ(BlockLength(n), 144);
    EXPECT_EQ(GetMemoNCoords(n), 5);
    EXPECT_EQ(GetMemoPends(n)[1], 5);
    EXPECT_EQ(GetMemoCoords(n)[3].y, 3);

    const PolyArc arcs[1] = {{2, 3, 0.5}};
    ASSERT_TRUE(ReplaceMemoPolygon(n, coords, ends, arcs, 5, 1, 1));
    EXPECT_EQ(HeadWords(n, kMemoPoly, 6), (std::vector<int32_t>{5, 24, 1, 136, 1, 120}));
    Handle c = nullptr, e = nullptr, a = nullptr;
    ASSERT_TRUE(GetMemoPolygon(n, &c, &e, &a));
    EXPECT_EQ(MemBytes(c), 96);
    EXPECT_EQ(MemBytes(e), 8);
    ASSERT_EQ(MemBytes(a), 16);
    EXPECT_EQ(HandleData<PolyArc>(a)->arcAngle, 0.5);
    // Back through the handle writer, which takes the handles over.
    int32_t m = NewMemo();
    ASSERT_TRUE(PutMemoPolygon(m, &c, &e, &a, 0));
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(std::memcmp(GetMemoPtr(m, kMemoPoly), GetMemoPtr(n, kMemoPoly), 136 + 8), 0);
}

TEST_F(MemoTest, TwoArrayKindsRoundTrip)
{
    int32_t t = NewMemo();
    const uint16_t empty[2] = {0, 0};
    ASSERT_TRUE(PutTextMemoData(t, "", empty, 0, 4));
    EXPECT_EQ(GetTextMemoLineCount(t), 1);

    const uint16_t ends[3] = {0, 5, 11};
    ASSERT_TRUE(PutTextMemoData(t, "hello world", ends, 11, 6));
    Handle chars = nullptr, lines = nullptr;
    ASSERT_TRUE(GetTextMemo(t, &chars, &lines));
    EXPECT_EQ(Bytes(chars), "hello world");
    EXPECT_EQ(MemBytes(lines), 6);
    EXPECT_EQ(GetTextMemoLineEnds(t)[1], 5);
    DisposeTextHandles(&chars, &lines);

    int32_t s = NewMemo();
    const Coord points[2] = {{1, 2}, {3, 4}};
    const double dirs[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(PutBeziMemoData(s, points, dirs, 32, 48));
    EXPECT_EQ(GetBeziMemoCount(s), 2);
    EXPECT_EQ(GetBeziMemoPoints(s)[1].x, 3);
    EXPECT_EQ(static_cast<double*>(GetBeziMemoDirs(s))[5], 6);

    int32_t m = NewMemo();
    char levels[64] = {};
    levels[32] = 7;
    const int32_t idx[3] = {2, 5, 9};
    ASSERT_TRUE(PutMslvMemoData(m, levels, idx, 2, 3));
    EXPECT_EQ(GetMslvMemoCount(m), 2);
    EXPECT_EQ(GetMslvMemoIndexCount(m), 3);
    char level[32];
    ASSERT_TRUE(GetMslvLevel(m, 1, level));
    EXPECT_EQ(level[0], 7);
    EXPECT_FALSE(GetMslvLevel(m, 2, level)) << "index beyond the levels";
    ASSERT_TRUE(GetMslvLevel(0, 5, level));
    EXPECT_EQ(level[0], 0);
}

TEST_F(MemoTest, OneArrayKindsRoundTrip)
{
    struct Case {
        int kind;
        int32_t bytes;       // data handed to the generic writer
        int32_t headWord0;   // what the head's first word becomes
        int32_t copied;      // bytes GetMemoKindSize copies back
    };
    const Case cases[] = {
        {kMemoPict, 13, 13, 13},  {kMemoSyim, 8, 8, 8},     {kMemoGrin, 1, 1, 1},
        {kMemoRegt, 16, 16, 16},  {kMemoCloo, 104, 104, 104}, {kMemoRsid, 48, 2, 48},
        {kMemoConn, 12, 2, 12},   {kMemoVxid, 20, 4, 20},   {kMemoMspz, 24, 2, 24},
        {kMemoBhid, 41, 1, 40},   {kMemoLink, 64, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<char> data(size_t(c.bytes));
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = char(i * 7 + c.kind);
        int32_t n = NewMemo();
        ASSERT_TRUE(PutDataMemo(n, nullptr, data.data(), c.bytes, c.kind)) << c.kind;
        EXPECT_EQ(HeadWords(n, c.kind, 1)[0], c.headWord0) << c.kind;
        EXPECT_EQ(GetMemoHeader(n)->tag, MemoKindTag(c.kind));
        Handle h = nullptr;
        ASSERT_TRUE(GetMemoKindSize(n, &h, c.kind)) << c.kind;
        EXPECT_EQ(Bytes(h), std::string(data.data(), size_t(c.copied))) << c.kind;
        MemDisposeHandle(&h);
        EXPECT_FALSE(GetMemoKindSize(n, &h, c.kind == kMemoPict ? kMemoGrin : kMemoPict));
    }
    EXPECT_FALSE(PutDataMemo(NewMemo(), nullptr, "x", 1, kMemoPart)) << "no writer of kind 14";
    EXPECT_FALSE(PutDataMemo(NewMemo(), nullptr, "x", -1, kMemoGrin));
}

TEST_F(MemoTest, BeamHoleMemoKeepsItsPaddedBytes)
{
    char records[41] = {};
    records[40] = 9;
    int32_t n = NewMemo();
    ASSERT_TRUE(PutBhidMemoData(n, records, 1, 77));
    EXPECT_EQ(GetBhidMemoCount(n), 1);
    int32_t value = 0;
    ASSERT_NE(GetBhidMemoData(n, &value), nullptr);
    EXPECT_EQ(value, 77);

    int32_t m = NewMemo();
    ASSERT_TRUE(PutDataMemo(m, nullptr, records, 41, kMemoBhid));
    EXPECT_EQ(GetBhidMemoCount(m), 1);
    EXPECT_EQ(BlockLength(m), 16 + 16 + 48);
    EXPECT_EQ(static_cast<char*>(GetMemoPtr(m, kMemoBhid))[16 + 40], 9);
}

TEST_F(MemoTest, LinkMemoCarriesCountAndValue)
{
    Handle records = MemNewHandle(96, kMemClear);
    (*records)[64] = 5;
    int32_t n = NewMemo();
    ASSERT_TRUE(PutLinkMemo(n, 1234, 3, &records));
    EXPECT_EQ(records, nullptr);
    int32_t value = 0, count = 0;
    Handle copy = nullptr;
    ASSERT_TRUE(GetLinkMemoCounts(n, &value, &count, &copy));
    EXPECT_EQ(value, 1234);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(MemBytes(copy), 96);
    EXPECT_EQ((*copy)[64], 5);
    MemDisposeHandle(&copy);
    EXPECT_EQ(CheckMemoStore(false), 0) << "the check value was renewed";
}

TEST_F(MemoTest, ParameterMemoWithSizeParameters)
{
    Handle h = nullptr;
    int32_t count = -1;
    ASSERT_TRUE(GetAddParMemo(0, &h, &count, true));
    EXPECT_EQ(MemBytes(h), 64);
    EXPECT_EQ(count, 2);
    EXPECT_EQ((*h)[24], 'A');
    EXPECT_EQ((*h)[32 + 24], 'B');
    EXPECT_EQ(reinterpret_cast<int32_t*>(*h)[8], 32);
    EXPECT_EQ(reinterpret_cast<int16_t*>(*h)[2], 2);
    MemDisposeHandle(&h);
    EXPECT_FALSE(GetAddParMemo(0, &h, &count, false));

    // Three size-prefixed records of 16, 8 and 24 bytes.
    std::vector<char> params(48);
    const int32_t lens[3] = {16, 8, 24};
    for (int i = 0, at = 0; i < 3; at += lens[i], ++i)
        std::memcpy(params.data() + at, &lens[i], 4);
    int32_t n = NewMemo();
    ASSERT_TRUE(PutDataMemo(n, nullptr, params.data(), 48, kMemoAddPar));
    ASSERT_TRUE(GetAddParMemo(n, &h, &count, true));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(MemBytes(h), 64 + 48);
    MemDisposeHandle(&h);
    int32_t length = 0;
    ASSERT_NE(GetAddParMemoData(n, &length, &count), nullptr);
    EXPECT_EQ(length, 48);
    EXPECT_EQ(count, 3);

    int32_t other = NewMemo();
    ASSERT_TRUE(PutGrinMemoData(other, "x", 1));
    EXPECT_FALSE(GetAddParMemo(other, &h, &count, true)) << "a memo of another kind";
}

TEST_F(MemoTest, ClooUpdateInPlaceOrReplaced)
{
    char record[104] = {};
    record[0] = 1;
    int32_t n = NewMemo();
    ASSERT_TRUE(PutClooMemo(n, record));
    record[0] = 2;
    ASSERT_TRUE(UpdateClooMemo(n, record));
    EXPECT_EQ(static_cast<char*>(GetClooMemoData(n))[0], 2);
    EXPECT_EQ(CheckMemoStore(false), 0);

    int32_t shortOne = NewMemo();
    ASSERT_TRUE(PutDataMemo(shortOne, nullptr, record, 96, kMemoCloo));
    record[0] = 3;
    ASSERT_TRUE(UpdateClooMemo(shortOne, record));
    EXPECT_EQ(HeadWords(shortOne, kMemoCloo, 1)[0], 104);
    EXPECT_EQ(static_cast<char*>(GetClooMemoData(shortOne))[0], 3);

    int32_t notCloo = NewMemo();
    ASSERT_TRUE(PutGrinMemoData(notCloo, record, 104));
    EXPECT_FALSE(UpdateClooMemo(notCloo, record));
}

TEST_F(MemoTest, GuardedElementCopiesAndDamagedHeads)
{
    const Coord coords[5] = {{0, 0}, {0, 0}, {1, 0}, {0, 1}, {0, 0}};
    const int32_t ends[2] = {0, 4};
    int32_t n = NewMemo();
    ASSERT_TRUE(PutMemoPolygonData(n, coords, ends, nullptr, 4, 1, 0, 0));
    Coord c{};
    EXPECT_TRUE(GetMemoCoord(n, 2, &c));
    EXPECT_EQ(c.x, 1);
    EXPECT_FALSE(GetMemoCoord(n, 5, &c));
    EXPECT_FALSE(GetMemoCoord(n, -1, &c));

    // A file claims more coordinates than the block holds.
    int32_t* head = static_cast<int32_t*>(GetMemoPtr(n, kMemoPoly));
    head[0] = 1000000;
    EXPECT_EQ(GetMemoCoords(n), nullptr);
    Handle a = nullptr, b = nullptr;
    EXPECT_FALSE(GetMemoPolygon(n, &a, &b, nullptr));
    EXPECT_EQ(a, nullptr);
    head[0] = 4;
    head[5] = 3;  // misaligned arc offset
    EXPECT_EQ(GetMemoArcs(n), nullptr);
    EXPECT_FALSE(MemoKindHeadFits(kMemoPoly, head, MemoDataLength(n)));
}

TEST_F(MemoTest, WritersFailOnNumbersOutsideTheStore)
{
    const int32_t ids[2] = {1, 1};
    EXPECT_FALSE(PutVxidMemoData(0, ids, 1));
    EXPECT_FALSE(PutVxidMemoData(store.memoCount + 1, ids, 1));
    EXPECT_EQ(GetMemoHeader(1), nullptr);
    int32_t n = NewMemo();
    EXPECT_FALSE(PutConnMemoData(n, ids, -2));
    EXPECT_EQ(Offs(n), -1);
}
