#pragma once

// The resource map: the layout that a resource file stores and that TBX
// keeps in memory, byte for byte, in a handle.  All numbers little-endian.
// This layer only reads and writes bytes; it includes no Win32 header.
//
//   0  data offset      4  map offset      8  data length    12 map length
//  16  next map        20  refnum         22  file attributes
//  24  type-list offset (36)              28  name-list offset
//  32  module token    36  number of types minus one
//  40  type entries (8 bytes), then reference entries (16 bytes) one run
//      per type in type order, then the names as counted strings.
//
// Maps that this layer writes are canonical: the reference runs follow the
// type list without gaps and the names follow the reference entries, one
// name per entry.  Maps read from files are checked to be so before use.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tbxres {

inline uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Map header fields.
enum : size_t {
    kMapDataOffset = 0,
    kMapMapOffset = 4,
    kMapDataLength = 8,
    kMapMapLength = 12,
    kMapNext = 16,
    kMapRefnum = 20,
    kMapFileAttrs = 22,
    kMapTypeListOffset = 24,
    kMapNameListOffset = 28,
    kMapModule = 32,
    kMapTypesMinusOne = 36,
    kMapTypeList = 40,
    kEmptyMapLength = 40,
    kTypeEntrySize = 8,
    kRefEntrySize = 16,
};

// Reference entry fields, from the entry's start.
enum : size_t { kRefId = 0, kRefNameOffset = 2, kRefAttrs = 4, kRefHandle = 8, kRefDataOffset = 12 };

// Resource attribute bits.
enum : uint8_t { kAttrNew = 0x01, kAttrChanged = 0x02, kAttrPreload = 0x04, kAttrRemoved = 0x80 };

constexpr int16_t kDefaultId = 31415;

// One resource of a map in unpacked form.
struct MapEntry {
    int16_t id = 0;
    std::string name;  // at most 255 bytes
    uint8_t attrs = 0;
    uint32_t handle = 0;
    uint32_t dataOffset = 0;
};

struct MapType {
    uint32_t type = 0;
    std::vector<MapEntry> entries;
};

// A map unpacked for editing: the first 36 header bytes are kept as they
// were and the lists are rebuilt by PackMap.
struct UnpackedMap {
    uint8_t header[36] = {};
    std::vector<MapType> types;
};

// Checks that `size` bytes hold a canonical map whose own length field
// equals `size`, whose offsets, counts and names lie inside it.
bool IsValidMap(const uint8_t* map, size_t size);

// Unpacks a valid map; false when it is not valid.
bool UnpackMap(const uint8_t* map, size_t size, UnpackedMap& out);

// Packs into canonical bytes with the map length set; false when a
// 16-bit offset of the lists or names would overflow.
bool PackMap(const UnpackedMap& map, std::vector<uint8_t>& out);

// A new empty map (40 bytes, type-list offset 36, no types).
std::vector<uint8_t> EmptyMap();

// Read access to a valid (canonical) map in place.
class MapView {
public:
    MapView(uint8_t* map, size_t size) : map_(map), size_(size) {}
    int typeCount() const { return int(int32_t(Get32(map_ + kMapTypesMinusOne))) + 1; }
    uint32_t typeAt(int t) const { return Get32(map_ + kMapTypeList + t * kTypeEntrySize); }
    int refCount(int t) const { return int(int16_t(Get16(map_ + kMapTypeList + t * kTypeEntrySize + 4))) + 1; }
    int findType(uint32_t type) const;
    // Byte offset of reference r of type t from the map's start.
    size_t refOffset(int t, int r) const
    {
        return 36 + Get16(map_ + kMapTypeList + t * kTypeEntrySize + 6) + size_t(r) * kRefEntrySize;
    }
    uint8_t* ref(int t, int r) const { return map_ + refOffset(t, r); }
    // The entry's name as counted string (length byte first).
    const uint8_t* name(int t, int r) const
    {
        return map_ + Get32(map_ + kMapNameListOffset) + Get16(ref(t, r) + kRefNameOffset);
    }
    uint8_t* bytes() const { return map_; }
    size_t size() const { return size_; }

private:
    uint8_t* map_;
    size_t size_;
};

inline int16_t RefId(const uint8_t* ref) { return int16_t(Get16(ref + kRefId)); }
inline uint8_t RefAttrs(const uint8_t* ref) { return ref[kRefAttrs]; }
inline uint32_t RefHandle(const uint8_t* ref) { return Get32(ref + kRefHandle); }
inline uint32_t RefDataOffset(const uint8_t* ref) { return Get32(ref + kRefDataOffset); }

}  // namespace tbxres
