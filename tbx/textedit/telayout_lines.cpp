#include "telayout_lines.h"

#include <algorithm>

namespace tel {

int32_t NextChar(const Text& t, int32_t offset, int32_t limit, const Measure& m) {
    if (offset >= limit) return limit;
    if (m.IsLeadByte(t.bytes[offset]) && offset + 1 < limit) return offset + 2;
    return offset + 1;
}

int32_t PrevChar(const Text& t, int32_t from, int32_t offset, const Measure& m) {
    int32_t prev = from;
    for (int32_t i = from; i < offset;) {
        prev = i;
        i = NextChar(t, i, offset, m);
    }
    return prev;
}

int32_t CaretNext(const Text& t, int32_t offset, const Measure& m) {
    if (offset >= t.length) return t.length;
    if (t.bytes[offset] == kCR && offset + 1 < t.length && t.bytes[offset + 1] == kLF) return offset + 2;
    return NextChar(t, offset, t.length, m);
}

int32_t CaretPrev(const Text& t, int32_t lineStart, int32_t offset, const Measure& m) {
    if (offset <= 0) return 0;
    if (offset >= 2 && t.bytes[offset - 1] == kLF && t.bytes[offset - 2] == kCR) return offset - 2;
    // A line start is a character boundary; from the start of the line
    // before, it is found by stepping over that line.
    if (lineStart >= offset) return offset - 1;
    return PrevChar(t, lineStart, offset, m);
}

int32_t VisibleEnd(const Text& t, int32_t start, const Measure& m) {
    int32_t end = start;
    for (int32_t chars = 0; end < t.length && chars < kMaxLineChars && t.bytes[end] != kCR; ++chars)
        end = NextChar(t, end, t.length, m);
    return end;
}

namespace {

// Largest character boundary of the line from `start` that is at most
// start + count.
int32_t FloorBoundary(const Text& t, int32_t start, int32_t count, const Measure& m) {
    int32_t at = start;
    for (int32_t next = NextChar(t, at, t.length, m); next - start <= count && next > at;
         next = NextChar(t, at, t.length, m))
        at = next;
    return at - start;
}

}  // namespace

int32_t FitPosition(const Text& t, int32_t start, int32_t count, int32_t width, int32_t avail, Measure& m) {
    const int32_t first = NextChar(t, start, start + count, m) - start;
    if (avail <= 0 || width <= 0) return first;
    int32_t n = int32_t(std::min<int64_t>(count, int64_t(avail) * count / width));
    n = FloorBoundary(t, start, n, m);
    while (n > 0) {
        const int32_t w = m.Width(start, n);
        if (w < avail) break;
        int32_t guess = w > 0 ? int32_t(int64_t(avail) * n / w) : 0;
        guess = std::min(guess, n - 1);
        n = FloorBoundary(t, start, guess, m);
    }
    for (;;) {
        const int32_t next = NextChar(t, start + n, start + count, m) - start;
        if (next <= n || next >= count || m.Width(start, next) >= avail) break;
        n = next;
    }
    return std::max(n, first);
}

int32_t NextLineStart(Text& t, int32_t start, int32_t wrapWidth, Measure& m) {
    int32_t end = start;
    for (int32_t chars = 0; end < t.length && chars < kMaxLineChars && t.bytes[end] != kCR; ++chars) {
        if (t.bytes[end] == 0) t.bytes[end] = ' ';
        end = NextChar(t, end, t.length, m);
    }
    if (wrapWidth > 0 && end > start) {
        const int32_t width = m.Width(start, end - start);
        if (width >= wrapWidth) {
            const int32_t fit = start + FitPosition(t, start, end - start, width, wrapWidth, m);
            if (m.IsBreak(fit)) return fit;  // the break starts the next line
            // The word that crosses the fit position moves to the next line
            // together with the break in front of it.
            int32_t word = fit;
            while (word > start) {
                const int32_t before = PrevChar(t, start, word, m);
                if (m.IsBreak(before)) break;
                word = before;
            }
            if (word > start) {
                // A line that only holds breaks before the word keeps them.
                const int32_t breakAt = PrevChar(t, start, word, m);
                return breakAt > start ? breakAt : word;
            }
            return fit;
        }
    }
    if (end < t.length && t.bytes[end] == kCR) {
        ++end;
        if (end < t.length && t.bytes[end] == kLF) ++end;
    }
    return end;
}

int32_t LineOfOffset(const int16_t* starts, int32_t nLines, const Text& t, int32_t offset, bool affinity,
                     int32_t caret) {
    if (offset <= 0 || nLines <= 0) return 0;
    if (offset >= t.length) {
        const bool endsWithCR = t.length > 0 && (t.bytes[t.length - 1] == kCR ||
            (t.bytes[t.length - 1] == kLF && t.length > 1 && t.bytes[t.length - 2] == kCR));
        return endsWithCR ? nLines : nLines - 1;
    }
    // Last line start not after the offset.
    int32_t lo = 0, hi = nLines - 1;
    while (lo < hi) {
        const int32_t mid = (lo + hi + 1) / 2;
        if (uint16_t(starts[mid]) <= uint32_t(offset)) lo = mid;
        else hi = mid - 1;
    }
    if (affinity && lo > 0 && uint16_t(starts[lo]) == uint32_t(offset) && caret <= offset &&
        caret >= int32_t(uint16_t(starts[lo - 1])))
        return lo - 1;
    return lo;
}

int32_t ParagraphStart(const Text& t, int32_t offset) {
    int32_t at = std::clamp(offset, 0, t.length);
    while (at > 0) {
        const uint8_t before = t.bytes[at - 1];
        if (before == kCR) break;
        if (before == kLF && at >= 2 && t.bytes[at - 2] == kCR) break;
        --at;
    }
    return at;
}

int32_t ParagraphEnd(const Text& t, int32_t offset) {
    int32_t at = std::clamp(offset, 0, t.length);
    // An offset just behind a CR LF pair's CR still belongs to that pair.
    if (at > 0 && at < t.length && t.bytes[at] == kLF && t.bytes[at - 1] == kCR) return at + 1;
    while (at < t.length && t.bytes[at] != kCR) ++at;
    if (at < t.length) {
        ++at;
        if (at < t.length && t.bytes[at] == kLF) ++at;
    }
    return at;
}

int32_t WordStart(const Text& t, int32_t lineStart, int32_t offset, Measure& m) {
    offset = std::clamp(offset, 0, t.length);
    if (offset < t.length && m.IsBreak(offset)) {
        for (int32_t at = offset; at > lineStart; --at) {
            if (t.bytes[at] == kCR) return at;
            if (!m.IsBreak(at) && m.IsBreak(at - 1)) return at;
        }
        return lineStart;
    }
    int32_t at = offset;
    while (at > 0 && !m.IsBreak(at - 1)) --at;
    return at;
}

int32_t WordEnd(const Text& t, int32_t offset, Measure& m) {
    int32_t at = std::clamp(offset, 0, t.length);
    if (at < t.length) ++at;
    while (at < t.length && t.bytes[at] != kCR && !(!m.IsBreak(at) && m.IsBreak(at - 1))) ++at;
    while (at > offset && (t.bytes[at - 1] == ' ' || t.bytes[at - 1] == '\t')) --at;
    return at;
}

int32_t LineAtY(int64_t yFromTextTop, int32_t lineHeight) {
    if (lineHeight <= 0) return -1;
    int64_t line = yFromTextTop / lineHeight;
    if (yFromTextTop < 0 && yFromTextTop % lineHeight) --line;
    return int32_t(std::clamp<int64_t>(line, -1, INT32_MAX));
}

}  // namespace tel
