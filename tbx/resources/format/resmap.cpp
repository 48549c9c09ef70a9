#include "resmap.h"

namespace tbxres {

bool IsValidMap(const uint8_t* map, size_t size)
{
    if (!map || size < kEmptyMapLength || size > 0x7FFFFFFF)
        return false;
    if (Get32(map + kMapMapLength) != size || Get32(map + kMapTypeListOffset) != 36)
        return false;
    int64_t types = int64_t(int32_t(Get32(map + kMapTypesMinusOne))) + 1;
    if (types < 0 || types > int64_t((size - kMapTypeList) / kTypeEntrySize))
        return false;
    size_t refsStart = kMapTypeList + size_t(types) * kTypeEntrySize;
    size_t running = refsStart;
    for (int64_t t = 0; t < types; ++t) {
        const uint8_t* entry = map + kMapTypeList + t * kTypeEntrySize;
        int count = int(int16_t(Get16(entry + 4))) + 1;
        if (count < 0 || 36 + size_t(Get16(entry + 6)) != running)
            return false;
        running += size_t(count) * kRefEntrySize;
        if (running > size)
            return false;
    }
    size_t names = Get32(map + kMapNameListOffset);
    if (names != running)
        return false;
    for (size_t ref = refsStart; ref < running; ref += kRefEntrySize) {
        size_t name = names + Get16(map + ref + kRefNameOffset);
        if (name >= size || name + 1 + map[name] > size)
            return false;
    }
    return true;
}

bool UnpackMap(const uint8_t* map, size_t size, UnpackedMap& out)
{
    if (!IsValidMap(map, size))
        return false;
    out = UnpackedMap();
    std::memcpy(out.header, map, sizeof out.header);
    MapView view(const_cast<uint8_t*>(map), size);
    for (int t = 0; t < view.typeCount(); ++t) {
        MapType type;
        type.type = view.typeAt(t);
        for (int r = 0; r < view.refCount(t); ++r) {
            const uint8_t* ref = view.ref(t, r);
            const uint8_t* name = view.name(t, r);
            MapEntry e;
            e.id = RefId(ref);
            e.name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
            e.attrs = RefAttrs(ref);
            e.handle = RefHandle(ref);
            e.dataOffset = RefDataOffset(ref);
            type.entries.push_back(std::move(e));
        }
        out.types.push_back(std::move(type));
    }
    return true;
}

bool PackMap(const UnpackedMap& map, std::vector<uint8_t>& out)
{
    size_t types = 0, refs = 0, nameBytes = 0;
    for (const MapType& t : map.types) {
        if (t.entries.empty())
            continue;  // a type without entries leaves the map
        if (t.entries.size() > 0x7FFF)
            return false;
        ++types;
        refs += t.entries.size();
        for (const MapEntry& e : t.entries) {
            if (e.name.size() > 255)
                return false;
            nameBytes += 1 + e.name.size();
        }
    }
    size_t refsStart = kMapTypeList + types * kTypeEntrySize;
    size_t namesStart = refsStart + refs * kRefEntrySize;
    if (namesStart + nameBytes > 0x7FFFFFFF)
        return false;
    out.assign(namesStart + nameBytes, 0);
    std::memcpy(out.data(), map.header, sizeof map.header);
    Put32(out.data() + kMapMapLength, uint32_t(out.size()));
    Put32(out.data() + kMapTypeListOffset, 36);
    Put32(out.data() + kMapNameListOffset, uint32_t(namesStart));
    Put32(out.data() + kMapTypesMinusOne, uint32_t(int32_t(types) - 1));
    size_t typePos = kMapTypeList, refPos = refsStart, namePos = 0;
    for (const MapType& t : map.types) {
        if (t.entries.empty())
            continue;
        if (refPos - 36 > 0xFFFF)  // reference-list offsets count from 36
            return false;
        Put32(out.data() + typePos, t.type);
        Put16(out.data() + typePos + 4, uint16_t(int16_t(t.entries.size() - 1)));
        Put16(out.data() + typePos + 6, uint16_t(refPos - 36));
        typePos += kTypeEntrySize;
        for (const MapEntry& e : t.entries) {
            if (namePos > 0xFFFF)
                return false;
            uint8_t* ref = out.data() + refPos;
            Put16(ref + kRefId, uint16_t(e.id));
            Put16(ref + kRefNameOffset, uint16_t(namePos));
            ref[kRefAttrs] = e.attrs;
            Put32(ref + kRefHandle, e.handle);
            Put32(ref + kRefDataOffset, e.dataOffset);
            refPos += kRefEntrySize;
            uint8_t* name = out.data() + namesStart + namePos;
            name[0] = uint8_t(e.name.size());
            std::memcpy(name + 1, e.name.data(), e.name.size());
            namePos += 1 + e.name.size();
        }
    }
    return true;
}

std::vector<uint8_t> EmptyMap()
{
    std::vector<uint8_t> out;
    PackMap(UnpackedMap(), out);
    return out;
}

int MapView::findType(uint32_t type) const
{
    for (int t = 0; t < typeCount(); ++t)
        if (typeAt(t) == type)
            return t;
    return -1;
}

}  // namespace tbxres
