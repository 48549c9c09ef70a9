#include "telayout_rtl.h"

#include <algorithm>

namespace tel {

namespace {

int32_t Count(const Placement& p) { return int32_t(p.advance.size()); }

bool IsPermutation(const std::vector<uint32_t>& order) {
    std::vector<bool> seen(order.size(), false);
    for (uint32_t v : order) {
        if (v >= order.size() || seen[v]) return false;
        seen[v] = true;
    }
    return true;
}

uint8_t ClassOf(const Placement& p, int32_t i) {
    return size_t(i) < p.classes.size() ? p.classes[size_t(i)] : uint8_t(kClassUnknown);
}

bool EndsRun(uint8_t c) { return c == kClassLatin || (c >= kClassNeutral && c <= kClassNumberSeparator); }

// A character read right to left: its class says so, or, without a class,
// its neighbour in the text stands just left of it on the line.
bool ReadsRightToLeft(const Placement& p, const std::vector<uint32_t>& order, int32_t i) {
    const uint8_t c = ClassOf(p, i);
    if (c != kClassUnknown) return c == kClassRightToLeft;
    const int32_t n = Count(p);
    return (i + 1 < n && order[size_t(i + 1)] + 1 == order[size_t(i)]) ||
           (i > 0 && order[size_t(i)] + 1 == order[size_t(i - 1)]);
}

std::vector<uint32_t> DisplayOrder(const Placement& p) {
    if (p.order.size() == p.advance.size() && IsPermutation(p.order)) return p.order;
    std::vector<uint32_t> identity(p.advance.size());
    for (size_t i = 0; i < identity.size(); ++i) identity[i] = uint32_t(i);
    return identity;
}

}  // namespace

std::vector<int32_t> GlyphLefts(const Placement& p) {
    const std::vector<uint32_t> order = DisplayOrder(p);
    std::vector<int32_t> byPosition(order.size(), 0);
    for (size_t i = 0; i < order.size(); ++i) byPosition[order[i]] = p.advance[i];
    std::vector<int32_t> leftOfPosition(order.size(), 0);
    int32_t x = 0;
    for (size_t v = 0; v < order.size(); ++v) {
        leftOfPosition[v] = x;
        x += byPosition[v];
    }
    std::vector<int32_t> lefts(order.size(), 0);
    for (size_t i = 0; i < order.size(); ++i) lefts[i] = leftOfPosition[order[i]];
    return lefts;
}

int32_t PlacedPosition(const Placement& p, int32_t n) {
    const int32_t count = Count(p);
    if (count == 0) return 0;
    n = std::clamp<int32_t>(n, 0, count);
    const std::vector<uint32_t> order = DisplayOrder(p);
    const std::vector<int32_t> lefts = GlyphLefts(p);
    const bool given = p.caret.size() == size_t(count) &&
                       std::any_of(p.caret.begin(), p.caret.end(), [](int32_t c) { return c != 0; });
    // Without caret positions from the placement: a character read right
    // to left has its caret at its right edge, others at their left edge.
    auto caretAt = [&](int32_t i) {
        if (given) return p.caret[size_t(i)];
        return lefts[size_t(i)] + (ReadsRightToLeft(p, order, i) ? p.advance[size_t(i)] : 0);
    };
    if (n < count) return caretAt(n);
    const int32_t last = count - 1;
    if (EndsRun(ClassOf(p, last))) {
        int32_t largest = 0;
        for (int32_t i = 0; i < count; ++i) largest = std::max(largest, caretAt(i));
        return largest;
    }
    return ReadsRightToLeft(p, order, last) ? lefts[size_t(last)] : lefts[size_t(last)] + p.advance[size_t(last)];
}

}  // namespace tel
