#include "layoutres.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace dk {

namespace {

// A little-endian cursor that refuses to read past its end.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
    bool Word(int16_t& out)
    {
        if (size_ - pos_ < 2)
            return false;
        out = int16_t(uint16_t(data_[pos_] | (data_[pos_ + 1] << 8)));
        pos_ += 2;
        return true;
    }
    bool Skip(size_t n)
    {
        if (size_ - pos_ < n)
            return false;
        pos_ += n;
        return true;
    }
    bool Text(std::string& out)
    {
        const void* end = std::memchr(data_ + pos_, 0, size_ - pos_);
        if (!end)
            return false;
        size_t n = size_t(static_cast<const uint8_t*>(end) - (data_ + pos_));
        out.assign(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n + 1;
        return true;
    }
    bool AtEnd() const { return pos_ >= size_; }
    size_t Pos() const { return pos_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

bool Fail(std::string* error, const char* what, const LayoutRecord& r)
{
    if (error) {
        char text[128];
        std::snprintf(text, sizeof text, "record of item %d, type %d: %s", r.item, r.type, what);
        *error = text;
    }
    return false;
}

bool ReadRecord(Reader& in, LayoutRecord& r, std::string* error)
{
    if (!in.Word(r.item) || !in.Word(r.type))
        return Fail(error, "truncated header", r);
    auto word = [&](int16_t& out) { return in.Word(out); };
    auto font = [&] { return (r.hasFont = word(r.font)); };
    switch (r.type) {
    case 1:
    case 2:
    case 3:
        if (!word(r.subtype))
            return Fail(error, "truncated", r);
        if (r.subtype < 1 || r.subtype > 5)
            return Fail(error, "subtype out of range", r);
        if ((r.subtype == 1 || r.subtype == 3) && !font())
            return Fail(error, "truncated", r);
        if (r.type == 3 && (!word(r.radioGroup) || r.radioGroup < 1))
            return Fail(error, "radio group", r);
        if (r.type != 1 && r.subtype == 5) {
            int16_t n;
            if (!word(n) || n < 0)
                return Fail(error, "value count", r);
            r.values.resize(size_t(n));
            for (int16_t& v : r.values)
                if (!word(v))
                    return Fail(error, "truncated values", r);
        }
        return true;
    case 4:
        if (!font() || !word(r.listFlags))
            return Fail(error, "truncated", r);
        r.subtype = r.listFlags;
        return true;
    case 5:
    case 11:
    case 12:
    case 16: return true;
    case 6:
        return in.Skip(4) || Fail(error, "truncated", r);
    case 7: {
        int16_t n;
        if (!word(r.subtype) || !word(n))
            return Fail(error, "truncated", r);
        if (n < 1)
            return Fail(error, "page count", r);
        r.pages.resize(size_t(n));
        for (TabPageEntry& p : r.pages) {
            if (!word(p.layoutId))
                return Fail(error, "truncated page", r);
            if (!(r.subtype & 1) && !(word(p.iconId) && in.Text(p.title)))
                return Fail(error, "truncated page", r);
        }
        return true;
    }
    case 8:
        if (!word(r.subtype) || (r.subtype == 1 && !word(r.linkedItem)))
            return Fail(error, "truncated", r);
        return true;
    case 9:
        return in.Skip(2) || Fail(error, "truncated", r);
    case 10:
        if (!word(r.pageDivisor) || r.pageDivisor < 1)
            return Fail(error, "page divisor", r);
        return true;
    case 13:
        if (!word(r.subtype))
            return Fail(error, "truncated", r);
        if (r.subtype >= 3 && r.subtype <= 9) {
            if (!in.Text(r.minText) || !in.Text(r.maxText))
                return Fail(error, "truncated limits", r);
        } else if (r.subtype == 0 || r.subtype == 2) {
            if (!word(r.maxLength) || r.maxLength < 0)
                return Fail(error, "maximum length", r);
        }
        if (!font() || !word(r.editFlags))
            return Fail(error, "truncated", r);
        return true;
    case 14: {
        int16_t ignored;
        if (!word(r.justification) || !font() || !word(ignored))
            return Fail(error, "truncated", r);
        return true;
    }
    case 15:
        if (!font() || !in.Skip(4))
            return Fail(error, "truncated", r);
        return true;
    case 17:
    case 18:
        return word(r.resourceId) || Fail(error, "truncated", r);
    case 19: {
        int16_t flag;
        if (!word(r.subtype) || !word(flag))
            return Fail(error, "truncated", r);
        r.thirdFlag = uint8_t(flag & 0xFF);
        return true;
    }
    case 20: {
        int16_t n;
        if (!word(n) || n < 0)
            return Fail(error, "word count", r);
        r.values.resize(size_t(n));
        for (int16_t& v : r.values)
            if (!word(v))
                return Fail(error, "truncated words", r);
        return true;
    }
    case 21:
    case 22:
        return font() || Fail(error, "truncated", r);
    default: return Fail(error, "unknown type", r);
    }
}

uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void Put32(std::vector<uint8_t>& out, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

}  // namespace

bool ReadLayoutExtension(const uint8_t* data, size_t size, LayoutExtension& out, std::string* error)
{
    out = LayoutExtension{};
    Reader in(data, size);
    int16_t count;
    if (!in.Word(out.firstWord) || !in.Word(out.growMode) || !in.Word(count)) {
        if (error)
            *error = "truncated header";
        return false;
    }
    if (count < 0) {
        if (error)
            *error = "negative record count";
        return false;
    }
    out.records.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        LayoutRecord r;
        if (!ReadRecord(in, r, error))
            return false;
        out.records.push_back(std::move(r));
    }
    return true;
}

int16_t LayoutGrowMode(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    int16_t first, grow;
    return in.Word(first) && in.Word(grow) ? grow : 0;
}

EditLimits ReadEditLimits(int16_t subtype, const std::string& minText, const std::string& maxText)
{
    EditLimits l;
    l.integer = subtype == 8 || subtype == 9;
    if (l.integer) {
        long long v;
        l.minInteger = subtype == 8 ? INT32_MIN : 0;
        l.maxInteger = INT32_MAX;
        if (std::sscanf(minText.c_str(), "%lld", &v) == 1 && v >= INT32_MIN && v <= INT32_MAX)
            l.minInteger = int32_t(v);
        if (std::sscanf(maxText.c_str(), "%lld", &v) == 1 && v >= INT32_MIN && v <= INT32_MAX)
            l.maxInteger = int32_t(v);
    } else {
        double v;
        l.minReal = -1e35;
        l.maxReal = 1e35;
        if (std::sscanf(minText.c_str(), "%lg", &v) == 1 && v == v)
            l.minReal = v;
        if (std::sscanf(maxText.c_str(), "%lg", &v) == 1 && v == v)
            l.maxReal = v;
    }
    return l;
}

bool WalkHelpEntries(const uint8_t* data, size_t size, bool palette,
                     const std::function<void(int16_t, const char*, const char*)>& entry)
{
    Reader in(data, size);
    int16_t count;
    if (!in.Word(count))
        return false;
    while (!in.AtEnd()) {
        int16_t item;
        std::string first, second;
        if (!in.Word(item) || !in.Text(first) || (palette && !in.Text(second)))
            return false;
        entry(item, first.c_str(), second.c_str());
    }
    return true;
}

std::vector<int16_t> CountItemHelp(const uint8_t* data, size_t size, bool palette, int itemCount)
{
    std::vector<int16_t> counts(size_t(itemCount > 0 ? itemCount : 0) + 1, 0);
    WalkHelpEntries(data, size, palette, [&](int16_t item, const char*, const char*) {
        if (item >= 1 && item <= itemCount && counts[size_t(item)] < INT16_MAX)
            ++counts[size_t(item)];
    });
    return counts;
}

std::string FindItemHelpText(const uint8_t* data, size_t size, bool palette, int16_t item, int index,
                             size_t maxLength)
{
    std::string found;
    int seen = 0;
    WalkHelpEntries(data, size, palette, [&](int16_t number, const char* first, const char*) {
        if (number == item && ++seen == index)
            found = first;
    });
    if (found.size() > maxLength)
        found.resize(maxLength);
    return found;
}

ModuleId ReadModuleId(const uint8_t* data, size_t size)
{
    ModuleId id;
    if (data && size >= 8) {
        id.first = int32_t(Get32(data));
        id.second = int32_t(Get32(data + 4));
    }
    return id;
}

int CompareDialogRects(const DialogRectRecord& a, const DialogRectRecord& b)
{
    if (uint32_t(a.dialogId) != uint32_t(b.dialogId))
        return uint32_t(a.dialogId) < uint32_t(b.dialogId) ? -1 : 1;
    if (a.moduleId1 != b.moduleId1)
        return a.moduleId1 < b.moduleId1 ? -1 : 1;
    if (a.moduleId2 != b.moduleId2)
        return a.moduleId2 < b.moduleId2 ? -1 : 1;
    return 0;
}

bool ReadDialogRects(const uint8_t* data, size_t size, uint32_t count, std::vector<DialogRectRecord>& out)
{
    out.clear();
    if (size / kDialogRectBytes != count || size % kDialogRectBytes != 0 || (count && !data))
        return false;
    out.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = data + size_t(i) * kDialogRectBytes;
        DialogRectRecord& r = out[i];
        int32_t* fields[] = {&r.dialogId, &r.moduleId1, &r.moduleId2, &r.left, &r.top, &r.right, &r.bottom};
        for (int f = 0; f < 7; ++f)
            *fields[f] = int32_t(Get32(p + 4 * f));
    }
    // The table is searched in its order: a stored table that is not in it
    // is put in order rather than trusted.
    std::sort(out.begin(), out.end(),
              [](const DialogRectRecord& a, const DialogRectRecord& b) { return CompareDialogRects(a, b) < 0; });
    return true;
}

std::vector<uint8_t> WriteDialogRects(const std::vector<DialogRectRecord>& records)
{
    std::vector<uint8_t> out;
    out.reserve(records.size() * kDialogRectBytes);
    for (const DialogRectRecord& r : records)
        for (int32_t v : {r.dialogId, r.moduleId1, r.moduleId2, r.left, r.top, r.right, r.bottom})
            Put32(out, v);
    return out;
}

bool ReadMonitorRects(const uint8_t* data, size_t size, uint32_t count, std::vector<MonitorRect>& out)
{
    out.clear();
    if (size / kMonitorRectBytes != count || size % kMonitorRectBytes != 0 || (count && !data))
        return false;
    out.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = data + size_t(i) * kMonitorRectBytes;
        out[i] = {int32_t(Get32(p)), int32_t(Get32(p + 4)), int32_t(Get32(p + 8)), int32_t(Get32(p + 12))};
    }
    return true;
}

std::vector<uint8_t> WriteMonitorRects(const std::vector<MonitorRect>& monitors)
{
    std::vector<uint8_t> out;
    for (const MonitorRect& m : monitors)
        for (int32_t v : {m.left, m.top, m.right, m.bottom})
            Put32(out, v);
    return out;
}

int FindDialogRect(const std::vector<DialogRectRecord>& sorted, int32_t id, int32_t module1, int32_t module2)
{
    DialogRectRecord key;
    key.dialogId = id;
    key.moduleId1 = module1;
    key.moduleId2 = module2;
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key, [](const DialogRectRecord& a, const DialogRectRecord& b) {
        return CompareDialogRects(a, b) < 0;
    });
    return it != sorted.end() && CompareDialogRects(*it, key) == 0 ? int(it - sorted.begin()) : -1;
}

void StoreDialogRect(std::vector<DialogRectRecord>& table, const DialogRectRecord& record)
{
    int at = FindDialogRect(table, record.dialogId, record.moduleId1, record.moduleId2);
    if (at >= 0) {
        table[size_t(at)] = record;
        return;
    }
    table.push_back(record);
    std::sort(table.begin(), table.end(),
              [](const DialogRectRecord& a, const DialogRectRecord& b) { return CompareDialogRects(a, b) < 0; });
}

}  // namespace dk
