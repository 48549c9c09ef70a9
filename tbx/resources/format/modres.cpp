#include "modres.h"

#include "resmap.h"

namespace tbxres {

namespace {

struct TypeName {
    uint32_t type;
    int number;
    const char* name;  // the string type, or the stand-in of a numbered type in names
};

const TypeName kTypeNames[] = {
    {FourCC("MSTR"), 256, "MSTR"}, {FourCC("CTMN"), 257, "CTMN"}, {FourCC("STR "), 258, "STR_"},
    {FourCC("CNTL"), 259, "CNTL"}, {FourCC("VNDG"), 260, "VNDG"}, {FourCC("MITM"), 261, "MITM"},
    {FourCC("STR#"), 262, "STRS"}, {FourCC("STRS"), 262, "STRS"}, {FourCC("CLU#"), 0, "CLUS"},
    {FourCC("Dgcd"), 0, "DGCD"},   {FourCC("Dgdt"), 0, "DGDT"},   {FourCC("MAT#"), 0, "MAT_"},
    {FourCC("PAT "), 0, "PAT_"},   {FourCC("PAT#"), 0, "PATS"},   {FourCC("Plcd"), 0, "PLCD"},
    {FourCC("Plcr"), 0, "PLCR"},   {FourCC("Pldt"), 0, "PLDT"},   {FourCC("Plpn"), 0, "PLPN"},
    {FourCC("STRf"), 0, "STRF"},   {FourCC("cicn"), 0, "CICN"},   {FourCC("snd "), 0, "SND_"},
    {FourCC("vers"), 0, "VERS"},
};

const TypeName* FindTypeName(uint32_t type)
{
    for (const TypeName& t : kTypeNames)
        if (t.type == type)
            return &t;
    return nullptr;
}

std::string FourChars(uint32_t type)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8)
        s += char(type >> shift);
    return s;
}

}  // namespace

int WindowsResourceType(uint32_t type, std::string& name)
{
    const TypeName* t = FindTypeName(type);
    name = t ? t->name : FourChars(type);
    return t ? t->number : 0;
}

std::string NamesResourceType(uint32_t type)
{
    std::string name;
    WindowsResourceType(type, name);
    return name + "NAM";
}

ResourceKind ClassifyResourceType(uint32_t type)
{
    static const uint32_t raw[] = {FourCC("CLU#"), FourCC("CSTR"), FourCC("CTMN"), FourCC("MSTR"), FourCC("SICN"),
                                   FourCC("STR "), FourCC("STR#"), FourCC("STRf"), FourCC("cicn"), FourCC("snd ")};
    for (uint32_t r : raw)
        if (r == type)
            return ResourceKind::Raw;
    if (type == FourCC("ICON"))
        return ResourceKind::Icon;
    if (type == FourCC("PICT"))
        return ResourceKind::Picture;
    if (type == FourCC("MENU"))
        return ResourceKind::Menu;
    if (type == FourCC("ALRT") || type == FourCC("DLOG"))
        return ResourceKind::Dialog;
    if (type == FourCC("DITL"))
        return ResourceKind::ItemList;
    return ResourceKind::LengthWord;
}

bool LengthWordPayload(const uint8_t* bytes, size_t size, const uint8_t*& data, uint32_t& length)
{
    if (!bytes || size <= 4)
        return false;
    uint32_t l = Get32(bytes);
    if (l < 1 || l > size - 4)
        return false;
    data = bytes + 4;
    length = l;
    return true;
}

bool IndexedString(const uint8_t* list, size_t size, int index, std::string& out)
{
    if (!list || index < 1)
        return false;
    size_t pos = 0;
    for (int i = 1; i < index; ++i) {
        const void* zero = std::memchr(list + pos, 0, size - pos);
        if (!zero)
            return false;
        pos = static_cast<const uint8_t*>(zero) - list + 1;
    }
    if (pos >= size)
        return false;
    const void* zero = std::memchr(list + pos, 0, size - pos);
    size_t end = zero ? static_cast<const uint8_t*>(zero) - list : size;
    out.assign(reinterpret_cast<const char*>(list + pos), end - pos);
    return true;
}

std::string ResourceNameFromPayload(const uint8_t* data, size_t size)
{
    size_t n = 0;
    while (data && n < size && n < 255 && data[n])
        ++n;
    if (n == 0)
        return "NoName";
    return std::string(reinterpret_cast<const char*>(data), n);
}

bool ParsePreloadList(const uint8_t* bytes, size_t size, std::vector<PreloadEntry>& out)
{
    out.clear();
    if (!bytes || size < 4)
        return false;
    int32_t count = int32_t(Get32(bytes));
    if (count < 0 || uint64_t(count) * 8 > size - 4)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* e = bytes + 4 + size_t(i) * 8;
        out.push_back({e[0], int16_t(Get16(e + 2)), Get32(e + 4)});
    }
    return true;
}

}  // namespace tbxres
