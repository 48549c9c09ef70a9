// Sections written on a platform of the other byte order.
#include <algorithm>
#include <vector>

#include "attrfixture.h"
#include "attrsections.h"
#include "memhandles.h"

namespace {

// Bytes in the other byte order, field by field.
struct Other {
    std::vector<char> bytes;
    template <typename T>
    Other& put(T value)
    {
        char b[sizeof(T)];
        std::memcpy(b, &value, sizeof b);
        bytes.insert(bytes.end(), std::rbegin(b), std::rend(b));
        return *this;
    }
    Other& raw(const char* text, size_t n)
    {
        size_t at = bytes.size();
        bytes.resize(at + n);
        std::memcpy(bytes.data() + at, text, strnlen(text, n));
        return *this;
    }
    Other& head(int32_t size, const char* name, int16_t index, uint16_t check = 0)
    {
        return put(size).raw(name, 32).put(index).put(int16_t(0)).put(int32_t(0)).put(check).put(int16_t(2));
    }
};

class AttrByteOrder : public AttrTest {
protected:
    static inline int translated = 0;
    void MoreHost(ElemHost& host) override
    {
        translated = 0;
        host.translateChars = [](char*, int32_t) { return ++translated, true; };
    }
    int16_t Read(int16_t kind, const char (&code)[5], const std::vector<char>& block, int32_t* corrupt,
                 int16_t version = 60)
    {
        Other header;
        header.put(int16_t(1)).put(int16_t(0)).put(AttrFourCC(code)).raw("Attribute block #1", 64)
            .put(int32_t(0)).put(int32_t(0));
        std::vector<char> file = header.bytes;
        file.insert(file.end(), block.begin(), block.end());
        size_t at = 0;
        struct Ctx { std::vector<char>* file; size_t* at; } ctx{&file, &at};
        AttrStream stream{&ctx,
            [](void* c, int32_t* count, void* buffer) -> int16_t {
                auto* x = static_cast<Ctx*>(c);
                size_t n = std::min(size_t(*count), x->file->size() - *x->at);
                std::memcpy(buffer, x->file->data() + *x->at, n);
                *x->at += n;
                *count = int32_t(n);
                return 0;
            },
            nullptr};
        return ReadAttrSection(stream, kind, int32_t(file.size()), version, true, corrupt);
    }
};

TEST_F(AttrByteOrder, PensAndLineTypesAreConvertedFieldByField)
{
    Other pens;
    pens.head(64, "Pen", 1).put(0.35f).put(uint16_t(1)).put(uint16_t(2)).put(uint16_t(3))
        .put(uint16_t(0)).put(uint16_t(0)).put(uint16_t(9));
    // The check value as its own platform computed it: over its words.
    std::vector<char> words = pens.bytes;
    for (size_t w = 0; w < words.size(); w += 4)
        std::reverse(words.begin() + long(w), words.begin() + long(w) + 4);
    uint16_t check = __builtin_bswap16(CalcAttrCheckIn(words.data(), 64));
    std::memcpy(pens.bytes.data() + 44, &check, 2);
    int32_t corrupt = 0;
    ASSERT_EQ(Read(kAttrPen, "PEN2", pens.bytes, &corrupt), 0);
    EXPECT_EQ(corrupt, 0);
    const auto* pen = static_cast<const PenRec*>(GetAttrPtr(kAttrPen, 1));
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->width, 0.35f);
    EXPECT_EQ(pen->rgb.blue, 3);
    EXPECT_EQ(pen->penResID, 9);
    EXPECT_TRUE(AttrCheckOK(pen));
    EXPECT_GT(translated, 1);  // the section name and the record name

    Other lines;
    lines.head(192 + 24, "Dashed", 2).put(1.0).put(2.0).put(3.0).put(int16_t(1)).put(int16_t(0));
    for (int i = 0; i < 28; ++i)
        lines.put(int32_t(i == 3 ? 192 : 0));
    lines.put(int16_t(0)).put(int16_t(1));                          // one line item
    lines.put(int32_t(0)).put(int16_t(3)).put(int16_t(2)).put(4.0).put(5.0);
    ASSERT_EQ(Read(kAttrLineType, "LIN2", lines.bytes, &corrupt), 0);
    EXPECT_EQ(corrupt, 1);  // its check value does not match
    const auto* line = static_cast<const char*>(GetAttrPtr(kAttrLineType, 2));
    ASSERT_NE(line, nullptr);
    const auto* fixed = reinterpret_cast<const LineTypeRec*>(line);
    EXPECT_EQ(fixed->linePeriod, 2.0);
    EXPECT_EQ(fixed->longOffs[3], 192u);
    EXPECT_EQ(fixed->numberOfLItems, 1);
    double second;
    std::memcpy(&second, line + 192 + 16, 8);
    EXPECT_EQ(second, 5.0);
    EXPECT_TRUE(AttrCheckOK(line));
}

TEST_F(AttrByteOrder, DamagedBlocksAreRefusedWhole)
{
    auto linesWithItem = [](int16_t type, int16_t params, int32_t size) {
        Other lines;
        lines.head(size, "L", 1).put(1.0).put(2.0).put(3.0).put(int16_t(1)).put(int16_t(0));
        for (int i = 0; i < 28; ++i)
            lines.put(int32_t(0));
        lines.put(int16_t(0)).put(int16_t(1)).put(int32_t(0)).put(type).put(params);
        lines.bytes.resize(size_t(size));
        return lines.bytes;
    };
    Other pen;
    pen.head(64, "Pen", 1).put(0.5f).put(uint16_t(0)).put(uint16_t(0)).put(uint16_t(0))
        .put(uint16_t(0)).put(uint16_t(0)).put(uint16_t(0));
    std::vector<char> shortTail = pen.bytes;
    shortTail.resize(shortTail.size() + 46);  // not enough for another header
    Other layers;
    layers.head(48, "A", 1);
    std::vector<char> oddLayers = layers.bytes;
    oddLayers.resize(50);
    Other fill;
    fill.head(152, "F", 1).raw("", 8);
    for (int i = 0; i < 7; ++i)
        fill.put(0.0);
    fill.put(int16_t(0)).put(int16_t(0)).put(int32_t(0)).put(int32_t(0)).put(int32_t(-1));
    fill.bytes.resize(152);
    struct Case {
        const char* what;
        int16_t kind;
        char code[5];
        std::vector<char> block;
        int16_t error;
    } cases[] = {
        {"code of another kind", kAttrPen, "MAT2", pen.bytes, kAttrBadCode},
        {"bytes left after the last record", kAttrPen, "PEN2", shortTail, kAttrOverrun},
        {"layer block not whole records", kAttrLayer, "LAY2", oddLayers, kAttrBadSize},
        {"unknown line item type", kAttrLineType, "LIN2", linesWithItem(5, 0, 200), kAttrOverrun},
        {"line item past its record", kAttrLineType, "LIN2", linesWithItem(3, 2, 208), kAttrOverrun},
        {"negative hatch line count", kAttrFill, "FIL3", fill.bytes, kAttrOverrun},
        {"zone categories without parameter conversion", kAttrZoneCat, "RMC2",
         Other().head(104, "Z", 1).bytes, kAttrNoTable},
    };
    for (Case& c : cases) {
        if (c.kind == kAttrZoneCat) {
            c.block.resize(112);  // a parameter list of 8 bytes
            uint32_t size = __builtin_bswap32(112u);
            std::memcpy(c.block.data(), &size, 4);
            c.error = kAttrOverrun;
        }
        int32_t corrupt = 0;
        EXPECT_EQ(Read(c.kind, c.code, c.block, &corrupt), c.error) << c.what;
        EXPECT_EQ(AttrEntry(c.kind)->data, nullptr) << c.what;
    }
}

}  // namespace
