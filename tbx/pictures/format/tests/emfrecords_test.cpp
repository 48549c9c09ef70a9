#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "emfrecords.h"
#include "picformat.h"

using namespace picfmt;

namespace {

// A small metafile stream built record by record.
class EmfBuilder {
public:
    explicit EmfBuilder(uint16_t handles = 4)
    {
        std::vector<int32_t> header(22, 0);
        header[0] = kEmfHeader;
        header[1] = 88;
        header[10] = 0x464D4520;
        header[11] = 0x10000;
        header[18] = 1024, header[19] = 768, header[20] = 320, header[21] = 240;
        Append(header);
        std::memcpy(bytes_.data() + 56, &handles, 2);
    }
    void Record(uint32_t type, std::vector<int32_t> fields)
    {
        fields.insert(fields.begin(), {int32_t(type), int32_t(8 + 4 * fields.size())});
        Append(fields);
    }
    std::vector<uint8_t> Finish()
    {
        Record(kEmfEof, {0, 16, 20});
        int32_t n = int32_t(bytes_.size());
        std::memcpy(bytes_.data() + 48, &n, 4);
        return bytes_;
    }

private:
    void Append(const std::vector<int32_t>& words)
    {
        size_t at = bytes_.size();
        bytes_.resize(at + 4 * words.size());
        std::memcpy(bytes_.data() + at, words.data(), 4 * words.size());
    }
    std::vector<uint8_t> bytes_;
};

std::vector<int32_t> Bounds() { return {0, 0, 10, 10}; }

std::vector<int32_t> Concat(std::vector<int32_t> a, const std::vector<int32_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An EMR_STRETCHDIBITS of a 2 x 2 24-bit bitmap; `bitsSize` as stated.
std::vector<int32_t> StretchDib(int32_t bmiOffset, int32_t bitsSize)
{
    std::vector<int32_t> f = Bounds();
    // xDest yDest xSrc ySrc cxSrc cySrc offBmi cbBmi offBits cbBits usage rop cxDest cyDest
    f.insert(f.end(), {0, 0, 0, 0, 2, 2, bmiOffset, 40, 120, bitsSize, 0, 0xCC0020, 4, 4});
    f.insert(f.end(), {40, 2, 2, 0x180001, 0, 0, 0, 0, 0, 0});  // the header
    f.insert(f.end(), {0, 0, 0, 0});                            // 16 bytes of pixels
    return f;
}

}  // namespace

TEST(Metafile, WellFormedStreamPasses)
{
    EmfBuilder b;
    b.Record(kEmfCreatePen, {1, 0, 1, 0, 0xFF});
    b.Record(kEmfSelectObject, {1});
    b.Record(kEmfPolygon, Concat(Bounds(), {3, 0, 0, 10, 0, 5, 8}));
    b.Record(kEmfPolygon16, Concat(Bounds(), {2, 0x00010002, 0x00030004}));
    b.Record(kEmfPolyPolygon16, Concat(Bounds(), {2, 3, 1, 2, 0, 0, 0}));
    b.Record(kEmfStretchDIBits, StretchDib(80, 16));
    b.Record(kEmfSelectObject, {int32_t(0x80000000u | 7)});
    auto bytes = b.Finish();
    EmfCheck c = CheckMetafile(bytes.data(), bytes.size());
    ASSERT_TRUE(c.ok) << c.problem << " at " << c.badOffset;
    EXPECT_EQ(c.records, 9u);
    EXPECT_EQ(c.deviceMmWidth, 320);

    EmfWalker walker(bytes.data(), c.length);
    EmfRecord r;
    int blits = 0;
    while (walker.Next(r)) {
        if (r.type == kEmfPolyPolygon16) {
            PolyPolyView v;
            ASSERT_TRUE(ReadPolyPoly(r, v));
            EXPECT_EQ(v.Count(0) + v.Count(1), 3u);
        }
        BlitView blit;
        if (r.type == kEmfStretchDIBits && ReadBlit(r, blit)) {
            ++blits;
            EXPECT_EQ(blit.width, 4);
            EXPECT_EQ(blit.bmi, r.data + 80);
        }
    }
    EXPECT_EQ(blits, 1);
}

TEST(Metafile, DamagedRecordsAreRefused)
{
    struct Case {
        const char* name;
        uint32_t type;
        std::vector<int32_t> fields;
    };
    const Case cases[] = {
        {"polygon count past the record", kEmfPolygon, Concat(Bounds(), {1000, 0, 0})},
        {"polygon count wraps in 32 bits", kEmfPolygon, Concat(Bounds(), {0x20000000, 0, 0})},
        {"poly-polygon counts above the points", kEmfPolyPolygon16, Concat(Bounds(), {1, 1, 5, 0})},
        {"text string past the record", kEmfExtTextOutA,
         Concat(Bounds(), {1, 0, 0, 0, 0, 4, 200, 0, 0, 0, 0, 0, 0, 0x41414141})},
        {"text offset inside the fields", kEmfExtTextOutW,
         Concat(Bounds(), {1, 0, 0, 0, 0, 2, 8, 0, 0, 0, 0, 0, 0, 0x41414141})},
        {"pen index outside the table", kEmfCreatePen, {9, 0, 1, 0, 0}},
        {"select index outside the table", kEmfSelectObject, {4}},
        {"bitmap bits shorter than the bitmap", kEmfStretchDIBits, StretchDib(80, 8)},
        {"bitmap header offset past the record", kEmfStretchDIBits, StretchDib(4000, 16)},
        {"comment longer than the record", kEmfGdiComment, {100}},
        {"short rectangle", kEmfRectangle, {0, 0}},
        {"unknown record", 200, {0}},
    };
    for (const Case& c : cases) {
        EmfBuilder b;
        b.Record(c.type, c.fields);
        auto bytes = b.Finish();
        EmfCheck check = CheckMetafile(bytes.data(), bytes.size());
        EXPECT_FALSE(check.ok) << c.name;
        EXPECT_EQ(check.badOffset, 88u) << c.name;
    }
}

TEST(Metafile, DamagedFramingIsRefused)
{
    EmfBuilder b;
    b.Record(kEmfRectangle, Bounds());
    auto good = b.Finish();
    ASSERT_TRUE(CheckMetafile(good.data(), good.size()).ok);

    auto cut = good;
    cut.resize(good.size() - 4);  // the header's length now runs past the bytes
    EXPECT_FALSE(CheckMetafile(cut.data(), cut.size()).ok);

    auto badSize = good;
    int32_t huge = 0x7FFFFFF0;
    std::memcpy(badSize.data() + 88 + 4, &huge, 4);
    EXPECT_FALSE(CheckMetafile(badSize.data(), badSize.size()).ok);

    auto odd = good;
    int32_t unaligned = 22;
    std::memcpy(odd.data() + 88 + 4, &unaligned, 4);
    EXPECT_FALSE(CheckMetafile(odd.data(), odd.size()).ok);

    auto signature = good;
    signature[40] = 'X';
    EXPECT_FALSE(CheckMetafile(signature.data(), signature.size()).ok);
    EXPECT_FALSE(CheckMetafile(good.data(), 87).ok);
}

TEST(Metafile, TextIsTakenAtItsStatedOffset)
{
    EmfBuilder b;
    // Reference (5, 6), 2 characters at offset 80 (one word of padding after the fixed fields).
    b.Record(kEmfExtTextOutA, Concat(Bounds(), {1, 0, 0, 5, 6, 2, 80, 0, 0, 0, 0, 0, 0, 0x0, 0x4948}));
    auto bytes = b.Finish();
    ASSERT_TRUE(CheckMetafile(bytes.data(), bytes.size()).ok);
    EmfWalker walker(bytes.data(), bytes.size());
    EmfRecord r;
    walker.Next(r);
    walker.Next(r);
    TextView t;
    ASSERT_TRUE(ReadText(r, t));
    EXPECT_EQ(t.x, 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.text), t.chars), "HI");
}
