#include "resfile.h"

#include <cmath>

namespace tbxres {

int ResForkFileName(const std::string& name, std::string& out)
{
    if (name.empty())
        return -2;
    size_t leaf = name.find_last_of("\\/:");
    leaf = leaf == std::string::npos ? 0 : leaf + 1;
    if (leaf == name.size())
        return -2;
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot < leaf) {
        out = name + ".__&";
        return 0;
    }
    size_t ext = name.size() - dot - 1;
    if (ext == 0)
        out = name + "__&";
    else if (ext == 1)
        out = name + "_&";
    else if (ext == 2)
        out = name + "&";
    else if (name[dot + 3] == '&')
        return -1;
    else {
        out = name;
        out[dot + 3] = '&';
    }
    return 0;
}

static double GetDouble(const uint8_t* p)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | p[i];
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

static void PutDouble(uint8_t* p, double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (int i = 0; i < 8; ++i)
        p[i] = uint8_t(bits >> (8 * i));
}

FileCheck CheckFileStart(const uint8_t* bytes, size_t size, uint64_t fileSize, FileHeader& header)
{
    if (!bytes || size < 17 || size > fileSize)
        return FileCheck::Damaged;
    size_t n = bytes[16];
    if (size < 26 + n)
        return FileCheck::Damaged;
    double marker = GetDouble(bytes + 18 + n);
    if (marker != kFormatMarker) {
        bool old = marker == kOldFormatMarker ||
                   (marker > kFormatMarker - 1.4142 && marker < kFormatMarker + 1.4142);
        return old ? FileCheck::OldFormat : FileCheck::Damaged;
    }
    header.dataOffset = Get32(bytes + 0);
    header.mapOffset = Get32(bytes + 4);
    header.dataLength = Get32(bytes + 8);
    header.mapLength = Get32(bytes + 12);
    // 64-bit sums, so that no field can wrap another past the file's end.
    if (n > kMaxOwnName || header.dataOffset < kDataStart || header.mapLength < kEmptyMapLength ||
        uint64_t(header.dataOffset) + header.dataLength > header.mapOffset ||
        uint64_t(header.mapOffset) + header.mapLength > fileSize)
        return FileCheck::Damaged;
    return FileCheck::Ok;
}

bool DataSlot(const uint8_t* file, size_t size, const FileHeader& header, uint32_t entryDataOffset,
              uint32_t& start, uint32_t& length)
{
    uint64_t word = uint64_t(header.dataOffset) + entryDataOffset;
    uint64_t end = uint64_t(header.dataOffset) + header.dataLength;
    if (word + 4 > end || end > size)
        return false;
    uint32_t len = Get32(file + word);
    if (word + 4 + len > end)
        return false;
    start = uint32_t(word + 4);
    length = len;
    return true;
}

FileCheck ReadResourceFile(const uint8_t* file, size_t size, FileHeader& header, std::vector<uint8_t>& map)
{
    FileCheck check = CheckFileStart(file, size < kDataStart ? size : kDataStart, size, header);
    if (check != FileCheck::Ok)
        return check;
    const uint8_t* stored = file + header.mapOffset;
    if (!IsValidMap(stored, header.mapLength))
        return FileCheck::Damaged;
    map.assign(stored, stored + header.mapLength);
    Put32(map.data() + kMapNext, 0);
    Put16(map.data() + kMapRefnum, 0);
    Put32(map.data() + kMapModule, 0);
    MapView view(map.data(), map.size());
    for (int t = 0; t < view.typeCount(); ++t)
        for (int r = 0; r < view.refCount(t); ++r) {
            uint8_t* ref = view.ref(t, r);
            uint32_t start, length;
            if (!DataSlot(file, size, header, RefDataOffset(ref), start, length))
                return FileCheck::Damaged;
            Put32(ref + kRefHandle, 0);
            ref[kRefAttrs] &= uint8_t(~(kAttrNew | kAttrChanged | kAttrRemoved));
        }
    return FileCheck::Ok;
}

static void PutHeader(uint8_t* p, const FileHeader& h)
{
    Put32(p + 0, h.dataOffset);
    Put32(p + 4, h.mapOffset);
    Put32(p + 8, h.dataLength);
    Put32(p + 12, h.mapLength);
}

std::vector<uint8_t> EmptyResourceFile(const std::string& ownName)
{
    std::vector<uint8_t> out(kEmptyFileSize, 0);
    size_t n = ownName.size() < kMaxOwnName ? ownName.size() : kMaxOwnName;
    FileHeader h{kDataStart, kDataStart, 0, kEmptyMapLength};
    PutHeader(out.data(), h);
    out[16] = uint8_t(n);
    std::memcpy(out.data() + 17, ownName.data(), n);
    PutDouble(out.data() + 18 + n, kFormatMarker);
    std::vector<uint8_t> map = EmptyMap();
    PutHeader(map.data(), h);
    std::memcpy(out.data() + kDataStart, map.data(), map.size());
    out[296] = 0xFF;
    out[297] = 0xFF;
    return out;
}

bool ComposeResourceFile(std::vector<uint8_t>& memoryMap, const uint8_t* oldFile, size_t oldSize,
                         const FileHeader& oldHeader,
                         const std::function<Compose(const uint8_t* ref, Span& data)>& decide,
                         std::vector<uint8_t>& out)
{
    if (!IsValidMap(memoryMap.data(), memoryMap.size()) || oldSize < kDataStart)
        return false;
    out.assign(oldFile, oldFile + kDataStart);
    UnpackedMap fileMap;
    std::memcpy(fileMap.header, memoryMap.data(), sizeof fileMap.header);
    MapView view(memoryMap.data(), memoryMap.size());
    for (int t = 0; t < view.typeCount(); ++t) {
        MapType type;
        type.type = view.typeAt(t);
        for (int r = 0; r < view.refCount(t); ++r) {
            uint8_t* ref = view.ref(t, r);
            Span data;
            Compose action = decide(ref, data);
            if (action == Compose::Skip)
                continue;
            if (action == Compose::Keep) {
                uint32_t start, length;
                if (!DataSlot(oldFile, oldSize, oldHeader, RefDataOffset(ref), start, length))
                    return false;
                data.data = oldFile + start;
                data.length = length;
            }
            uint64_t offset = out.size() - kDataStart;
            if (offset + 4 + data.length > 0x7FFFFFFF)
                return false;
            out.resize(out.size() + 4 + data.length);
            Put32(out.data() + kDataStart + offset, data.length);
            if (data.length)
                std::memcpy(out.data() + kDataStart + offset + 4, data.data, data.length);
            Put32(ref + kRefDataOffset, uint32_t(offset));
            const uint8_t* name = view.name(t, r);
            MapEntry e;
            e.id = RefId(ref);
            e.name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
            e.attrs = RefAttrs(ref) & uint8_t(~(kAttrNew | kAttrChanged | kAttrRemoved));
            e.dataOffset = uint32_t(offset);
            type.entries.push_back(std::move(e));
        }
        fileMap.types.push_back(std::move(type));
    }
    std::vector<uint8_t> packed;
    if (!PackMap(fileMap, packed))
        return false;
    FileHeader h{kDataStart, uint32_t(out.size()), uint32_t(out.size() - kDataStart), uint32_t(packed.size())};
    PutHeader(packed.data(), h);
    Put32(packed.data() + kMapNext, 0);
    Put16(packed.data() + kMapRefnum, 0);
    Put32(packed.data() + kMapModule, 0);
    PutHeader(out.data(), h);
    out.insert(out.end(), packed.begin(), packed.end());
    return true;
}

}  // namespace tbxres
