#include "printlayout.h"

namespace prfmt {

std::vector<Box> ProgressBarFills(const Box& bar, int32_t filled)
{
    std::vector<Box> fills;
    Box inner = {bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1};
    int32_t height = inner.bottom - inner.top;
    int32_t block = (height * 2 + 1) / 3;  // two thirds, half up
    if (block < 3)
        block = 3;
    int32_t step = block + 2;
    int32_t whole = filled > 0 ? filled / step : 0;
    for (int32_t i = 0; i < whole; ++i) {
        int32_t left = inner.left + i * step;
        fills.push_back({left, inner.top, left + block, inner.bottom});
    }
    int32_t gap = inner.left + whole * step;
    // The filled width reaches into a last stretch too short for a block.
    if (gap < bar.left + filled - 1 && inner.right < gap + block)
        fills.push_back({gap, inner.top, inner.right, inner.bottom});
    return fills;
}

namespace {

// Character-wise searches that never take a trail byte for a backslash.
size_t FindChar(const std::string& text, size_t from, char c, const std::function<bool(unsigned char)>& isLead)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (i >= from && text[i] == c)
            return i;
        if (isLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size())
            ++i;
    }
    return std::string::npos;
}

size_t FindLastChar(const std::string& text, char c, const std::function<bool(unsigned char)>& isLead)
{
    size_t found = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == c)
            found = i;
        if (isLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size())
            ++i;
    }
    return found;
}

// Start of the character that ends just before `pos`.
size_t PreviousChar(const std::string& text, size_t pos, const std::function<bool(unsigned char)>& isLead)
{
    size_t start = 0;
    for (size_t i = 0; i < pos;) {
        start = i;
        i += isLead(static_cast<unsigned char>(text[i])) && i + 1 < pos ? 2 : 1;
    }
    return start;
}

}  // namespace

void FitPathText(std::string& text, int32_t width, const std::function<int32_t(const std::string&)>& measure,
                 const std::function<bool(unsigned char)>& isLead)
{
    auto tooWide = [&] { return measure(text) > width; };
    size_t first = FindChar(text, 2, '\\', isLead);
    if (first != std::string::npos && tooWide()) {
        size_t second = FindChar(text, first + 1, '\\', isLead);
        if (second != std::string::npos) {
            text = text.substr(0, first + 1) + "..." + text.substr(second);
            size_t afterDots = first + 4;  // the backslash behind "..."
            while (tooWide()) {
                size_t next = FindChar(text, afterDots + 1, '\\', isLead);
                if (next == std::string::npos)
                    break;
                text.erase(afterDots, next - afterDots);
            }
        }
    }
    if (!tooWide() || text.size() <= 8)
        return;
    size_t marker;
    size_t point = FindLastChar(text, '.', isLead);
    if (point != std::string::npos && text.size() - point - 1 <= 3 && point >= 4) {
        marker = point - 4;
        text.replace(marker, 4, "... ");
    } else {
        marker = text.size();
        text += "...";
    }
    while (tooWide() && text.size() > 8 && marker > 0) {
        size_t start = PreviousChar(text, marker, isLead);
        text.erase(start, marker - start);
        marker = start;
    }
}

bool PlaceDialogBox(int n, const Box& reference, const Box& client, int32_t w, int32_t h, int32_t* left, int32_t* top)
{
    if (n == -1) {
        *left = client.right - w;
        *top = client.top;
        return true;
    }
    if (n < 2)
        return false;
    Box r = reference;
    int32_t rw = r.right - r.left, rh = r.bottom - r.top;
    if (4 * rh < 3 * rw)
        r.right = r.left + 4 * rh / 3;
    *left = (r.left + r.right - w) / 2;
    *top = r.top + (rh - h) / n;
    return true;
}

bool ChooseLowerResolution(const std::vector<int32_t>& pairs, int32_t currentX, int32_t currentY, int32_t* x,
                           int32_t* y)
{
    bool found = false;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        int32_t px = pairs[i], py = pairs[i + 1];
        if (px != py || !(px < currentX || py < currentY))
            continue;
        if (!found || px > *x || py > *y) {
            *x = px;
            *y = py;
            found = true;
        }
    }
    return found;
}

uint8_t RepeatPaperSizeCheck(const std::function<uint8_t()>& once, int maxSteps)
{
    uint8_t result = once();
    for (int step = 1; result == kLowered; ++step) {
        if (step >= maxSteps)
            return kCannotFit;
        uint8_t next = once();
        if (next == kPageFits)
            return kLowered;
        result = next;
    }
    return result;
}

}  // namespace prfmt
