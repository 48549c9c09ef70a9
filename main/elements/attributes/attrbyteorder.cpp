// Attribute blocks written on a platform of the other byte order, turned
// into this one field by field where they lie. Every count is checked
// against the record it belongs to before anything it counts is touched.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <vector>

#include "attrsections.h"
#include "elemhost.h"
#include "memhandles.h"

namespace {

constexpr int32_t kHead = int32_t(sizeof(AttrHead));

// A walk over one record: swaps fields at a cursor that never passes the end.
class Swapper {
public:
    Swapper(char* record, int32_t size) : p_(record), size_(size) {}

    bool Skip(int32_t bytes) { return Room(bytes) ? (at_ += bytes, true) : false; }
    bool Swap16(int32_t n = 1) { return SwapN(2, n); }
    bool Swap32(int32_t n = 1) { return SwapN(4, n); }
    bool Swap64(int32_t n = 1) { return SwapN(8, n); }
    bool Text(int32_t bytes)
    {
        if (!Room(bytes) || !CurrentElemHost().translateChars(p_ + at_, bytes))
            return false;
        at_ += bytes;
        return true;
    }
    // The i16 / i32 just swapped, at offset back from the cursor.
    int16_t Int16Before(int32_t back) const { return Value<int16_t>(at_ - back); }
    int32_t Int32Before(int32_t back) const { return Value<int32_t>(at_ - back); }
    void Seek(int32_t at) { at_ = at; }
    int32_t At() const { return at_; }

private:
    bool Room(int32_t bytes) const { return bytes >= 0 && bytes <= size_ - at_; }
    bool SwapN(int32_t width, int32_t n)
    {
        if (n < 0 || n > (size_ - at_) / width)
            return false;
        for (int32_t i = 0; i < n; ++i, at_ += width)
            std::reverse(p_ + at_, p_ + at_ + width);
        return true;
    }
    template <typename T>
    T Value(int32_t at) const
    {
        T v;
        std::memcpy(&v, p_ + at, sizeof v);
        return v;
    }
    char* p_;
    int32_t size_;
    int32_t at_ = 0;
};

bool SwapLineType(Swapper& s)
{
    if (!(s.Swap64(3) && s.Swap16(2) && s.Swap32(24 + 4) && s.Swap16(2)))
        return false;
    for (int32_t items = s.Int16Before(2); items > 0; --items) {
        if (!(s.Swap32() && s.Swap16(2)))
            return false;
        int16_t type = s.Int16Before(4);
        int16_t params = s.Int16Before(2);
        if (LItemDataSize(type) == 0 || !s.Swap64(params))
            return false;
    }
    return true;
}

bool SwapSolidFill(Swapper& s)
{
    if (!s.Swap32(4))
        return false;
    int32_t coords = s.Int32Before(16), subPolys = s.Int32Before(12), arcs = s.Int32Before(8);
    if (coords < 0 || subPolys < 0 || arcs < 0 || coords == INT32_MAX || subPolys == INT32_MAX)
        return false;
    if (!s.Swap64(2 * (coords + 1)) || !s.Swap32(subPolys + 1))
        return false;
    for (int32_t a = 0; a < arcs; ++a)
        if (!(s.Swap32(2) && s.Swap64()))
            return false;
    return true;
}

bool SwapFill(Swapper& s)
{
    if (!(s.Skip(8) && s.Swap64(7) && s.Swap16(2) && s.Swap32(9)))
        return false;
    int16_t fillType = s.Int16Before(40);
    int32_t hots = s.Int32Before(32), lines = s.Int32Before(28), arcs = s.Int32Before(24),
            fills = s.Int32Before(20);
    if (hots < 0 || lines < 0 || arcs < 0 || fills < 0)
        return false;
    if (fillType == kFillVector) {
        for (int32_t l = 0; l < lines; ++l) {
            if (!(s.Swap64(5) && s.Swap16(2) && s.Swap32()))
                return false;
            if (!s.Swap64(s.Int16Before(8)))
                return false;
        }
    } else if (fillType == kFillSymbol) {
        if (hots > INT32_MAX / 5 || lines > INT32_MAX / 5 || arcs > INT32_MAX / 5)
            return false;
        if (!(s.Swap64(2 * hots) && s.Swap64(4 * lines) && s.Swap64(5 * arcs)))
            return false;
        for (int32_t f = 0; f < fills; ++f)
            if (!SwapSolidFill(s))
                return false;
    }
    return true;
}

// The fill layout of files before version 39 (code FIL2).
bool SwapOldFill(Swapper& s)
{
    if (!(s.Skip(8) && s.Swap64(2) && s.Swap32(2)))
        return false;
    for (int32_t lines = s.Int32Before(8); lines > 0; --lines) {
        if (!(s.Swap64(2) && s.Swap32(2) && s.Swap16(2) && s.Swap32()))
            return false;
        if (!s.Swap64(s.Int16Before(8)))
            return false;
    }
    return true;
}

bool SwapCompWall(Swapper& s)
{
    if (!(s.Swap32() && s.Swap16(2)))
        return false;
    for (int32_t v = s.Int16Before(4); v > 0; --v) {
        if (!(s.Swap16(2) && s.Swap32()))
            return false;
        for (int skin = 0; skin < 8; ++skin)
            if (!(s.Swap16(4) && s.Swap32() && s.Swap16(2)))
                return false;
    }
    return true;
}

bool SwapMaterial(Swapper& s)
{
    return s.Swap16(1 + 3 + 6 + 3 + 3 + 2) && s.Text(32) && s.Swap16(2) && s.Swap64(3) && s.Swap32(2);
}

bool SwapLayerComb(Swapper& s)
{
    if (!(s.Swap16(2) && s.Swap32()))
        return false;
    for (int32_t n = s.Int16Before(8); n > 0; --n)
        if (!(s.Swap16(2) && s.Swap32()))
            return false;
    return true;
}

bool SwapDimStandard(Swapper& s)
{
    for (int e = 0; e < 8; ++e)
        if (!(s.Swap16(4) && s.Skip(4)))
            return false;
    return s.Swap16(4) && s.Swap32(2);
}

bool SwapZoneCat(Swapper& s, char* record, int32_t size, int16_t format)
{
    if (!(s.Text(16) && s.Text(32) && s.Swap16(3 + 1)))
        return false;
    int32_t params = size - int32_t(sizeof(ZoneCatRec));
    return params == 0 || CurrentElemHost().swapZoneParams(record + sizeof(ZoneCatRec), params, format > 2);
}

bool SwapBody(int16_t kind, uint32_t code, Swapper& s, char* record, int32_t size, int16_t format)
{
    switch (kind) {
    case kAttrLayer: return true;
    case kAttrLineType: return SwapLineType(s);
    case kAttrFill: return code == kOldFillCode ? SwapOldFill(s) : SwapFill(s);
    case kAttrPen: return s.Swap32() && s.Swap16(6);
    case kAttrCompWall: return SwapCompWall(s);
    case kAttrMaterial: return SwapMaterial(s);
    case kAttrCity: return s.Swap16(4);
    case kAttrLayerComb: return SwapLayerComb(s);
    case kAttrDimStandard: return SwapDimStandard(s);
    case kAttrZoneCat: return SwapZoneCat(s, record, size, format);
    default: return false;
    }
}

int32_t MinimumSize(int16_t kind, uint32_t code)
{
    if (int32_t fixed = AttrFixedSize(kind))
        return fixed;
    switch (kind) {
    case kAttrLineType: return int32_t(sizeof(LineTypeRec));
    case kAttrFill: return code == kOldFillCode ? 80 : int32_t(sizeof(FillRec));
    case kAttrCompWall: return int32_t(sizeof(CompWallRec));
    case kAttrLayerComb: return int32_t(sizeof(LayerCombRec));
    case kAttrZoneCat: return int32_t(sizeof(ZoneCatRec));
    default: return kHead;
    }
}

int32_t SwappedSize(const char* record)
{
    uint32_t v;
    std::memcpy(&v, record, 4);
    return int32_t(__builtin_bswap32(v));
}

}  // namespace

int32_t CountOtherOrderCorrupt(const char* data, int32_t size)
{
    int32_t corrupt = 0;
    for (int32_t at = 0; at < size;) {
        int32_t length = size - at >= kHead ? SwappedSize(data + at) : 0;
        if (length < kHead || length > size - at)
            return corrupt + 1;
        std::vector<char> words(data + at, data + at + length);
        for (int32_t w = 0; w + 4 <= length; w += 4)
            std::reverse(words.begin() + w, words.begin() + w + 4);
        uint16_t stored;
        std::memcpy(&stored, data + at + offsetof(AttrHead, check), 2);
        stored = __builtin_bswap16(stored);
        if (stored != CalcAttrCheckIn(words.data(), length))
            ++corrupt;
        at += length;
    }
    return corrupt;
}

bool ConvertSectionHeaderOrder(AttrSectionHeader* header, int16_t fileVersion)
{
    header->blockNumber = int16_t(__builtin_bswap16(uint16_t(header->blockNumber)));
    header->zero1 = int16_t(__builtin_bswap16(uint16_t(header->zero1)));
    header->code = __builtin_bswap32(header->code);
    header->zero2 = int32_t(__builtin_bswap32(uint32_t(header->zero2)));
    uint32_t stamp = __builtin_bswap32(uint32_t(header->stamp));
    if (fileVersion <= 53 && !CurrentElemHost().fromOldTime(stamp, &stamp))
        return false;
    header->stamp = int32_t(stamp);
    return CurrentElemHost().translateChars(header->name, int32_t(sizeof header->name));
}

int16_t ConvertAttrBlockOrder(int16_t kind, uint32_t code, Handle data, int16_t fileVersion)
{
    if (!IsAttrKind(kind))
        return kAttrBadKind;
    if (code != AttrKindCode(kind) && !(kind == kAttrFill && code == kOldFillCode))
        return kAttrBadCode;
    int32_t size = MemBytes(data);
    if (kind == kAttrLayer && size % kHead != 0)
        return kAttrBadSize;
    int32_t minimum = MinimumSize(kind, code);
    int32_t fixed = AttrFixedSize(kind);
    for (int32_t at = 0, length; at < size; at += length) {
        if (size - at < kHead)
            return kAttrOverrun;
        char* record = *data + at;
        length = SwappedSize(record);
        if (length < minimum || length > size - at || (fixed && length != fixed))
            return kind == kAttrLayer ? kAttrBadLayer : kAttrBadSize;
        Swapper head(record, length);
        head.Swap32();
        if (!head.Text(32))
            return kAttrMissing;
        head.Swap16(2);
        auto* h = reinterpret_cast<AttrHead*>(record);
        uint32_t stamp = __builtin_bswap32(uint32_t(h->stamp));
        if (fileVersion <= 26)
            stamp = 0;
        else if (fileVersion <= 53 && !CurrentElemHost().fromOldTime(stamp, &stamp))
            return kAttrMissing;
        h->stamp = int32_t(stamp);
        head.Seek(offsetof(AttrHead, check));
        head.Swap16(2);
        Swapper body(record, length);
        body.Seek(kHead);
        if (!SwapBody(kind, code, body, record, length, h->format))
            return kAttrOverrun;
        h->check = CalcAttrCheck(record);
    }
    return 0;
}
