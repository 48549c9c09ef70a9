#include "barformat.h"

#include <cstdio>

namespace tbxbar {

namespace {

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, uint16_t(v));
    Put16(out, uint16_t(v >> 16));
}
void Put32(uint8_t* p, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(uint32_t(v) >> (8 * i));
}

constexpr size_t kAddOnEntrySize = 16;

AddOnButton ReadAddOn(const uint8_t* p)  // the 12 bytes after mark and zero
{
    AddOnButton b;
    b.a = int32_t(Get32(p));
    b.b = int32_t(Get32(p + 4));
    b.c = int16_t(Get16(p + 8));
    b.d = int16_t(Get16(p + 10));
    return b;
}

}  // namespace

uint32_t MakeCommandID(int16_t menu, int16_t item)
{
    uint32_t m = uint32_t(uint16_t(menu));
    if (item < 256)
        return m * 256 + uint32_t(uint16_t(item));
    return (uint32_t(item - 255) & 0xFF) << 16 | (m & 0xFF) << 8 | 0xFF;
}

int16_t CmdItemNum(uint32_t command)
{
    uint32_t low = command & 0xFF;
    return low == 0xFF ? int16_t(((command >> 16) & 0xFF) + 255) : int16_t(low);
}

std::vector<uint8_t> BuildSavedList(uint32_t version, const std::vector<SavedButton>& buttons)
{
    std::vector<uint8_t> out;
    Put32(out, kSavedTag);
    Put32(out, version);
    Put16(out, uint16_t(buttons.size()));
    Put16(out, 0);
    for (const SavedButton& b : buttons) {
        if (b.addOn) {
            Put16(out, kAddOnMark);
            Put16(out, 0);
            Put32(out, uint32_t(b.saved.a));
            Put32(out, uint32_t(b.saved.b));
            Put16(out, uint16_t(b.saved.c));
            Put16(out, uint16_t(b.saved.d));
        } else {
            Put16(out, b.command);
            Put16(out, b.style);
        }
    }
    return out;
}

bool ParseSavedList(const uint8_t* data, size_t size, uint32_t version, std::vector<SavedButton>& out)
{
    out.clear();
    if (!data || size <= 9 || size < 12 || Get32(data) != kSavedTag || Get32(data + 4) != version)
        return false;
    size_t count = Get16(data + 8);
    if (size < 12 + 4 * count)
        return false;
    size_t at = 12;
    for (size_t i = 0; i < count && at + 4 <= size; ++i) {
        SavedButton b;
        uint16_t command = Get16(data + at);
        if (command == kAddOnMark) {
            if (at + kAddOnEntrySize > size)
                break;
            b.addOn = true;
            b.saved = ReadAddOn(data + at + 4);
            at += kAddOnEntrySize;
        } else {
            b.command = command;
            b.style = Get16(data + at + 2);
            at += 4;
        }
        out.push_back(b);
    }
    return true;
}

std::vector<SavedButton> ParseDefaultList(const uint8_t* data, size_t size)
{
    std::vector<SavedButton> out;
    if (!data)
        return out;
    for (size_t at = 0; at + 2 <= size;) {
        uint16_t v = Get16(data + at);
        if (v == kListEnd)
            break;
        SavedButton b;
        if (v == kAddOnMark) {
            if (at + kAddOnEntrySize > size)
                break;
            b.addOn = true;
            b.saved = ReadAddOn(data + at + 4);
            at += kAddOnEntrySize;
        } else {
            b.command = v;
            b.style = v == 0 ? kStyleSeparator : kStyleButton;
            at += 2;
        }
        out.push_back(b);
    }
    return out;
}

bool ParseImageTable(const uint8_t* data, size_t size, std::vector<ImageEntry>& out)
{
    out.clear();
    if (!data || size < 4)
        return false;
    size_t count = Get16(data);
    for (size_t i = 0; i < count && 4 + 4 * i + 4 <= size; ++i) {
        ImageEntry e;
        e.menu = int16_t(Get16(data + 4 + 4 * i));
        e.count = int16_t(Get16(data + 6 + 4 * i));
        out.push_back(e);
    }
    return true;
}

int ImageOfCommand(const std::vector<ImageEntry>& table, uint32_t command)
{
    int16_t menu = CmdMenuNum(command);
    int16_t item = CmdItemNum(command);
    for (const ImageEntry& e : table) {
        if (e.menu != menu)
            continue;
        if (item < 1 || item > e.count || e.first < 0)
            return -1;
        return e.first + item - 1;
    }
    return -1;
}

void WritePlacement(const Placement& p, uint8_t out[kPlacementSize])
{
    const int32_t fields[7] = {p.shown, p.mode, p.side, p.floating.left, p.floating.top, p.floating.right,
                               p.floating.bottom};
    for (int i = 0; i < 7; ++i)
        Put32(out + 4 * i, fields[i]);
}

Placement ReadPlacement(const uint8_t* data, size_t size)
{
    Placement p;
    if (!data || size != kPlacementSize)
        return p;
    int32_t f[7];
    for (int i = 0; i < 7; ++i)
        f[i] = int32_t(Get32(data + 4 * i));
    p.shown = f[0];
    p.mode = f[1] == kModeFloating ? kModeFloating : kModeDocked;
    p.side = f[2] >= kSideLeft && f[2] <= kSideBottom ? f[2] : kSideTop;
    p.floating = {f[3], f[4], f[5], f[6]};
    return p;
}

Box KeepOnMonitor(Box r, const Box& monitor)
{
    if (r.left > monitor.right - 5) {
        int32_t dx = r.left - (monitor.right - 5);
        r.left -= dx;
        r.right -= dx;
    }
    if (r.top > monitor.bottom - 5) {
        int32_t dy = r.top - (monitor.bottom - 5);
        r.top -= dy;
        r.bottom -= dy;
    }
    return r;
}

DockLayout LayoutDock(int32_t side, const Box& c, int w, int h, int edgeHeight, bool newLayout)
{
    DockLayout d;
    switch (side) {
    case kSideLeft:
    case kSideRight: {
        int width = side == kSideLeft ? (newLayout ? w + 2 : w + 4) : (newLayout ? w + 3 : w + 5);
        d.strip = side == kSideLeft ? Box{c.left, c.top, c.left + width, c.bottom}
                                    : Box{c.right - width, c.top, c.right, c.bottom};
        d.toolbar = newLayout ? Box{1, 9, w + 1, 10000} : Box{2, 9, w + 4, 10000};
        break;
    }
    case kSideBottom: {
        d.strip = {c.left, c.bottom - (h + 8), c.right, c.bottom};
        int top = newLayout ? 3 : 1;
        d.toolbar = {8, top, 10000, newLayout ? top + h : top + h + 2};
        break;
    }
    default: {
        d.strip = {c.left, c.top, c.right, c.top + h + 8};
        int top = newLayout ? 3 + edgeHeight : 3;
        d.toolbar = {8, top, 10000, newLayout ? top + h : top + h + 2};
        break;
    }
    }
    return d;
}

Box MainArea(const Box& c, int32_t side, const Box& strip, bool docked)
{
    Box m = c;
    if (!docked)
        return m;
    switch (side) {
    case kSideLeft: m.left = strip.right; break;
    case kSideRight: m.right = strip.left; break;
    case kSideBottom: m.bottom = strip.top; break;
    default: m.top = strip.bottom; break;
    }
    if (m.right < m.left)
        m.right = m.left;
    if (m.bottom < m.top)
        m.bottom = m.top;
    return m;
}

std::string TooltipText(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            out += "&&&";
            ++i;
        }
    }
    return out;
}

std::string WithoutAmpersands(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '&')
            out += c;
    return out;
}

StatusParts LayoutStatusParts(int clientWidth, bool maximised, int scrollWidth, int driveWidth, int memoryWidth)
{
    int d = clientWidth <= 620 ? 620 : clientWidth - (maximised ? 2 : scrollWidth);
    return {{d - memoryWidth - driveWidth, d - memoryWidth, d}};
}

std::string FormatMegabytes(double mb, const std::string& unitMB, const std::string& unitGB)
{
    const std::string* unit = &unitMB;
    if (mb >= 1024) {
        mb /= 1024;
        if (mb < 1)
            mb = 1;
        unit = &unitGB;
    }
    char text[64];
    std::snprintf(text, sizeof text, mb >= 10 ? "%4.1f " : "%3.2f ", mb);
    return text + *unit;
}

void SplitUnits(const std::string& units, std::string& mb, std::string& gb)
{
    size_t hash = units.find('#');
    mb = units.substr(0, hash);
    gb = hash == std::string::npos ? std::string() : units.substr(hash + 1);
}

int NextMemoryMode(int mode, bool win16Answers)
{
    int next = mode + 1;
    if (next > 2 || (next == 2 && !win16Answers))
        next = 0;
    return next;
}

char NextDrive(char current, uint32_t usable)
{
    int at = current >= 'A' && current <= 'Z' ? current - 'A' : 0;
    for (int step = 0; step < 100; ++step) {
        at = (at + 1) % 26;
        if (usable & (1u << at))
            return char('A' + at);
    }
    return current;
}

}  // namespace tbxbar
