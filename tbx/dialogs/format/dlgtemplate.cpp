#include "dlgtemplate.h"

#include <algorithm>
#include <cstring>

namespace tbxdlg {

namespace {

class Reader {
public:
    Reader(const uint8_t* bytes, size_t size) : p_(bytes), size_(bytes ? size : 0) {}

    bool U16(uint16_t& v)
    {
        if (size_ - pos_ < 2)
            return false;
        v = uint16_t(p_[pos_] | p_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    bool S16(int16_t& v)
    {
        uint16_t u;
        if (!U16(u))
            return false;
        v = int16_t(u);
        return true;
    }
    bool U32(uint32_t& v)
    {
        uint16_t lo, hi;
        if (!U16(lo) || !U16(hi))
            return false;
        v = uint32_t(lo) | uint32_t(hi) << 16;
        return true;
    }
    bool Text(std::u16string& s)
    {
        s.clear();
        for (;;) {
            uint16_t c;
            if (!U16(c))
                return false;
            if (c == 0)
                return true;
            s.push_back(char16_t(c));
        }
    }
    bool Field(NameOrNumber& f)
    {
        f = NameOrNumber();
        uint16_t first;
        if (!U16(first))
            return false;
        if (first == 0xFFFF) {
            f.isNumber = true;
            return U16(f.number);
        }
        if (first == 0)
            return true;
        f.name.push_back(char16_t(first));
        std::u16string rest;
        if (!Text(rest))
            return false;
        f.name += rest;
        return true;
    }
    bool Skip(size_t n)
    {
        if (size_ - pos_ < n)
            return false;
        pos_ += n;
        return true;
    }
    bool AlignDword()
    {
        size_t pad = (4 - pos_ % 4) % 4;
        if (size_ - pos_ < pad)
            return false;
        pos_ += pad;
        return true;
    }

private:
    const uint8_t* p_;
    size_t size_;
    size_t pos_ = 0;
};

bool Fail(std::string* error, const char* what)
{
    if (error)
        *error = what;
    return false;
}

constexpr uint32_t kSetFont = 0x40;

// Child, visible and the usual group and tab-stop bits of item windows.
constexpr uint32_t kChild = 0x50000000, kGroup = 0x00020000, kTab = 0x00010000;
constexpr uint32_t kHScroll = 0x00100000, kVScroll = 0x00200000, kReadOnly = 0x800;

int ParseDecimal(const std::string& s, size_t from)
{
    int v = 0;
    for (size_t i = from; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        v = std::min(v * 10 + (s[i] - '0'), 0xFFFFF);
    return v;
}

}  // namespace

bool ParseDialogTemplate(const uint8_t* bytes, size_t size, DialogTemplate& out, std::string* error)
{
    out = DialogTemplate();
    Reader r(bytes, size);
    uint16_t count;
    if (!r.U32(out.style) || !r.U32(out.exStyle))
        return Fail(error, "template header is cut short");
    if (out.style == 0xFFFF0001u)
        return Fail(error, "extended dialog templates are not read");
    if (!r.U16(count) || !r.S16(out.x) || !r.S16(out.y) || !r.S16(out.cx) || !r.S16(out.cy))
        return Fail(error, "template header is cut short");
    NameOrNumber menu;
    if (!r.Field(menu) || !r.Field(out.className) || !r.Text(out.title))
        return Fail(error, "template names are cut short");
    if (out.style & kSetFont) {
        std::u16string face;
        if (!r.Skip(2) || !r.Text(face))
            return Fail(error, "template font is cut short");
    }
    out.items.reserve(std::min<size_t>(count, size / 18));
    for (uint16_t i = 0; i < count; ++i) {
        ItemTemplate item;
        uint16_t extra;
        if (!r.AlignDword() || !r.U32(item.style) || !r.U32(item.exStyle) || !r.S16(item.x) || !r.S16(item.y) ||
            !r.S16(item.cx) || !r.S16(item.cy) || !r.U16(item.id) || !r.Field(item.className) ||
            !r.Field(item.title) || !r.U16(extra) || !r.Skip(extra))
            return Fail(error, "item template is cut short");
        out.items.push_back(std::move(item));
    }
    return true;
}

std::string ClassNameOf(const NameOrNumber& name, const Narrow& narrow)
{
    if (!name.isNumber)
        return narrow(name.name);
    static const char* const predefined[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    if (name.number >= 0x80 && name.number <= 0x85)
        return predefined[name.number - 0x80];
    return "#" + std::to_string(name.number);
}

int DialogKindCode(uint32_t templateStyle)
{
    int code = int(templateStyle & 0x3F);
    return code == 0 || code == 39 || code >= 56 ? 40 : code;
}

DialogKind DialogKindOf(int code)
{
    using O = OuterRect;
    auto kind = [](int16_t proc, bool goAway, uint32_t style, uint32_t ex, O outer) {
        DialogKind k;
        k.procID = proc;
        k.goAway = goAway;
        k.style = style;
        k.exStyle = ex;
        k.outer = outer;
        return k;
    };
    bool odd = code & 1;
    switch (code) {
    case 1: return kind(1040, false, 0x44000400, 0x10000, O::Adjusted);
    case 2: return kind(1043, false, 0x84C80080, 0x10001, O::Adjusted);
    case 3: case 4: case 5: return kind(1043, false, 0x84CC0080, 0x10001, O::Adjusted);
    case 6: case 7: return kind(1024, false, odd ? 0x44C20000 : 0x44C00000, 0x10001, O::Adjusted);
    case 8: case 9: return kind(1024, true, odd ? 0x44CA0000 : 0x44C80000, 0x10001, O::Adjusted);
    case 10: case 11: case 14: case 15: case 18: case 19:
        return kind(1025, false, odd ? 0x44C60000 : 0x44C40000, 0x10001, O::Adjusted);
    case 12: case 13: case 16: case 17: case 20: case 21:
        return kind(1025, true, odd ? 0x44CE0000 : 0x44CC0000, 0x10001, O::Adjusted);
    case 22: case 23: return kind(1057, odd, 0x44800000, 0x10001, O::TopStrip);
    case 24: case 25: return kind(1073, odd, 0x44800000, 0x10001, O::LeftStrip);
    case 26: case 27: case 30: case 31: case 34: case 35: return kind(1059, odd, 0x44840000, 0x10001, O::TopStrip);
    case 28: case 29: case 32: case 33: case 36: case 37: return kind(1075, odd, 0x44840000, 0x10001, O::LeftStrip);
    case 38: return kind(1042, false, 0x84080080, 0x10001, O::Adjusted);
    case 41: case 43: return kind(5, false, 0x80C00080, 0x1, O::Grown3);
    case 42: return kind(1, false, 0x80000080, 0x1, O::Grown3);
    case 44: return kind(9, true, 0x44CE0000, 0x1, O::Adjusted);
    case 45: return kind(4, true, 0x44CA0000, 0x1, O::Adjusted);
    case 46: return kind(7, false, 0x44C00000, 0x1, O::Adjusted);
    case 47: return kind(8, true, 0x44CF0000, 0x201, O::Adjusted);
    case 48: case 50: return kind(1984, code == 48, 0x44800000, 0x1, O::TopStrip);
    case 49: case 51: return kind(1992, code == 49, 0x44800000, 0x1, O::LeftStrip);
    case 52: case 54: return kind(1986, code == 52, 0x44840000, 0x1, O::TopStrip);
    case 53: case 55: return kind(1994, code == 53, 0x44840000, 0x1, O::LeftStrip);
    default: return kind(6, true, 0x80C80080, 0x1, O::Grown3);  // 40 and the codes read as 40
    }
}

uint32_t ItemWindowStyle(int code)
{
    code &= 0x7F;
    if (code < 32) {
        switch (code & ~16) {
        case 0: return 0x50010000;
        case 1: return 0x50012002;
        case 2: return 0x50012004;
        case 3: return 0x50030000;
        case 4: return 0x40020080;
        case 5: return 0x50030084;
        case 6: case 7: case 8: return 0x40020000;
        default: return 0x50030000;
        }
    }
    static const uint32_t edits[] = {0xC4, 0xE0, 0x10C4, 0x10C4 | kHScroll, 0x10C4 | kVScroll, 0x10C4 | kHScroll | kVScroll};
    static const uint32_t lists[] = {0x231111, 0x231911, 0, 0x30111, 0x30911, 0, 0, 0, 0, 0x233511, 0x131111,
                                     0x331111, 0x131911, 0x331911};
    static const uint32_t bigEdits[] = {0, kHScroll, kVScroll, kHScroll | kVScroll};
    switch (code) {
    case 32: case 61: case 67: return kChild | kGroup;
    case 33: return kChild | kGroup | 0x7;               // group box
    case 34: case 35: case 36: return kChild | kGroup | uint32_t(0x10 + code - 34);  // etched lines and frame
    case 37: return kChild | kGroup | 0x3;               // icon
    case 38: return kChild | kGroup | 0xE;               // bitmap
    case 39: case 40: case 41: return kChild | kTab | 0x2000 | uint32_t((code - 39) * 2);
    case 42: case 43: return kChild | kTab;
    case 44: case 45: case 46: case 47: case 48: case 49: return kChild | kGroup | kTab | edits[code - 44];
    case 50: case 51: case 52: case 53: case 54: case 55: return kChild | kGroup | kTab | edits[code - 50] | kReadOnly;
    case 57: return kChild | kGroup | kTab | 0x4;
    case 59: return kChild | kGroup | kTab | 0x6;
    case 60: return kChild | kGroup | kTab | 0x2;
    case 63: return kChild | kGroup | kTab | 0x1;
    case 64: return kChild | kGroup | kTab | 0x9;
    case 65: return kChild | kGroup | kTab | 0x1000;
    case 62: return kChild | kGroup | 0x20;
    case 66: return kChild | kGroup | 0xA;
    case 69: case 70: case 72: case 73: case 78: case 79: case 80: case 81: case 82: return kChild | lists[code - 69];
    case 74: case 75: case 76: case 77: return kChild | kGroup | kTab | 0xB1C4 | bigEdits[code - 74];
    case 84: case 85: case 86: case 87: return kChild | kGroup | kTab | 0xB1C4 | bigEdits[code - 84] | kReadOnly;
    default: return kChild | kGroup | kTab;
    }
}

int16_t ItemTypeOfCode(int code)
{
    code &= 0xFF;
    if (code >= 32)
        return resCtrl;
    static const int16_t types[] = {btnCtrl, chkCtrl, radCtrl, resCtrl, statText, editText, iconItem, picItem};
    int16_t type = (code & 0xF) < 8 ? types[code & 0xF] : int16_t(userItem);
    return (code & 16) ? int16_t(type | kItemDisabled) : type;
}

int ItemCodeOfType(int16_t type)
{
    int code;
    switch (type & 0x7F) {
    case btnCtrl: code = 0; break;
    case chkCtrl: code = 1; break;
    case radCtrl: code = 2; break;
    case resCtrl: code = 3; break;
    case statText: code = 4; break;
    case editText: code = 5; break;
    case iconItem: code = 6; break;
    case picItem: code = 7; break;
    default: code = 8; break;
    }
    return (type & kItemDisabled) ? code | 16 : code;
}

std::string CutTitle(const std::string& title, bool modal, uint16_t& titleItems)
{
    size_t hash = title.find('#');
    if (hash == std::string::npos)
        return title;
    if (modal) {
        size_t pos = hash;
        while (pos != std::string::npos) {
            size_t next = title.find('#', pos + 1);
            std::string segment = title.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
            if (segment.size() >= 2 && segment[1] >= '0' && segment[1] <= '9') {
                int n = ParseDecimal(segment, 1) & 0xFF;
                if (segment[0] == 'L')
                    titleItems = uint16_t(titleItems + (n << 8));
                else if (segment[0] == 'R')
                    titleItems = uint16_t(titleItems + n);
            }
            pos = next;
        }
    }
    return title.substr(0, hash);
}

void FillDlogRecord(const DialogTemplate& t, const Narrow& narrow, DlogRecord& out)
{
    std::memset(&out, 0, sizeof out);
    out.top = t.y;
    out.left = t.x;
    out.bottom = int16_t(t.y + t.cy);
    out.right = int16_t(t.x + t.cx);
    int code = DialogKindCode(t.style);
    DialogKind kind = DialogKindOf(code);
    out.procID = kind.procID;
    out.goAwayFlag = kind.goAway ? 1 : 0;
    out.kind = int16_t(code);
    std::string title = narrow(t.title);
    size_t n = std::min<size_t>(title.size(), 255);
    out.title[0] = uint8_t(n);
    std::memcpy(out.title + 1, title.data(), n);
}

int16_t ControlNumberOfTitle(const std::string& title)
{
    int n = ParseDecimal(title, 0);
    if (n == 0)
        n = ParseDecimal(title, 1);
    return int16_t(n);
}

std::vector<uint8_t> BuildDitl(const DialogTemplate& t, const Narrow& narrow)
{
    std::vector<uint8_t> out(2 + t.items.size() * kDitlEntrySize, 0);
    auto put16 = [&out](size_t at, int v) {
        out[at] = uint8_t(v);
        out[at + 1] = uint8_t(v >> 8);
    };
    put16(0, int(t.items.size()) - 1);
    for (size_t i = 0; i < t.items.size(); ++i) {
        const ItemTemplate& item = t.items[i];
        size_t at = 2 + i * kDitlEntrySize;
        put16(at + 4, item.y);
        put16(at + 6, item.x);
        put16(at + 8, item.y + item.cy);
        put16(at + 10, item.x + item.cx);
        out[at + 12] = resCtrl;
        out[at + 13] = 2;
        std::string title = item.title.isNumber ? std::to_string(item.title.number) : narrow(item.title.name);
        put16(at + 14, ControlNumberOfTitle(title));
    }
    return out;
}

}  // namespace tbxdlg
