#include "attrsections.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "attrblocks.h"
#include "attrops.h"
#include "elemhost.h"
#include "memhandles.h"

namespace {

constexpr int32_t kHead = int32_t(sizeof(AttrHead));
constexpr int32_t kOldFillFixed = 80;
constexpr int32_t kOldHatchLine = 32;
constexpr int32_t kHatchLine = 48;

int16_t MemoryError() { return MemLastError() ? MemLastError() : int16_t(-108); }

template <typename T>
T At(const char* p, int32_t offset)
{
    T v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

template <typename T>
void Put(char* p, int32_t offset, T v)
{
    std::memcpy(p + offset, &v, sizeof v);
}

int16_t ReadExactly(AttrStream& stream, void* buffer, int32_t count)
{
    int32_t done = count;
    if (int16_t error = stream.read(stream.context, &done, buffer))
        return error;
    return done == count ? 0 : kAttrBadSize;
}

int16_t WriteExactly(AttrStream& stream, const void* buffer, int32_t count)
{
    int32_t done = count;
    if (int16_t error = stream.write(stream.context, &done, buffer))
        return error;
    return done == count ? 0 : kAttrBadSize;
}

// Reads size bytes into data in pieces, so that a damaged length never
// asks for more memory than the stream really holds.
int16_t ReadGrowing(AttrStream& stream, Handle data, int32_t size)
{
    constexpr int32_t kPiece = 1 << 16;
    for (int32_t done = 0; done < size;) {
        int32_t piece = std::min(kPiece, size - done);
        if (!MemResize(data, done + piece))
            return MemoryError();
        if (int16_t error = ReadExactly(stream, *data + done, piece))
            return error;
        done += piece;
    }
    return 0;
}

// Size of the record at offset at of a block of size bytes; 0 when the
// record is under 48 bytes or runs past the block.
int32_t RecordSize(const char* data, int32_t at, int32_t size)
{
    if (size - at < kHead)
        return 0;
    int32_t length = At<int32_t>(data, at);
    return length >= kHead && length <= size - at ? length : 0;
}

// Replaces a handle's contents with bytes.
int16_t Replace(Handle data, const std::vector<char>& bytes)
{
    if (!MemResize(data, int32_t(bytes.size())))
        return MemoryError();
    if (!bytes.empty())
        std::memcpy(*data, bytes.data(), bytes.size());
    return 0;
}

void Recheck(char* record) { reinterpret_cast<AttrHead*>(record)->check = CalcAttrCheck(record); }

// Layer combinations of files below version 16 re-laid, without entries of
// layers that are not live.
int16_t RebuildLayerCombs(Handle data)
{
    int32_t size = MemBytes(data);
    std::vector<char> out;
    for (int32_t at = 0, length; at < size; at += length) {
        if ((length = RecordSize(*data, at, size)) == 0)
            return kAttrOverrun;
        const char* record = *data + at;
        int32_t stored = length < 56 ? 0 : std::min<int32_t>(At<int16_t>(record, 48), (length - 56) / 8);
        std::vector<LayerCombEntry> entries;
        for (int32_t e = 0; e < stored; ++e) {
            auto entry = At<LayerCombEntry>(record, 56 + 8 * e);
            if (CheckAttrInd(kAttrLayer, int16_t(entry.lInd)) == 0)
                entries.push_back(entry);
        }
        if (entries.empty())
            entries.push_back(LayerCombEntry{1, 0, 0});
        LayerCombRec head{};
        std::memcpy(&head, record, std::min<size_t>(size_t(length), sizeof head));
        head.lNumb = int16_t(entries.size());
        head.head.size = int32_t(sizeof head + 8 * entries.size());
        size_t base = out.size();
        out.resize(base + size_t(head.head.size));
        std::memcpy(out.data() + base, &head, sizeof head);
        std::memcpy(out.data() + base + sizeof head, entries.data(), 8 * entries.size());
        Recheck(out.data() + base);
    }
    return Replace(data, out);
}

int16_t ApplyVersionFixes(int16_t kind, Handle data, int16_t fileVersion)
{
    if ((kind == kAttrZoneCat && fileVersion < 36) || (kind == kAttrCompWall && fileVersion < 38)) {
        if (!CurrentElemHost().convertOldAttrBlock(kind, data))
            return kAttrMissing;
    }
    if (kind == kAttrFill && fileVersion < 39)
        if (int16_t error = ConvertOldFills(data))
            return error;
    if (kind == kAttrCompWall)
        FixCompWalls(data);
    return 0;
}

// Stamps and line-type words of the installed table.
int16_t FixInstalledRecords(int16_t kind, int16_t fileVersion)
{
    int16_t maxIndex = 0;
    GetAttrMaxInd(kind, &maxIndex);
    uint32_t now = CurrentElemHost().now();
    for (int16_t i = 1; i <= maxIndex; ++i) {
        auto* record = static_cast<char*>(GetAttrPtrChk(kind, i));
        if (!record)
            continue;
        auto* head = reinterpret_cast<AttrHead*>(record);
        if (fileVersion < 27) {
            head->stamp = int32_t(now);
        } else if (fileVersion < 54) {
            uint32_t stamp = 0;
            if (!CurrentElemHost().fromOldTime(uint32_t(head->stamp), &stamp))
                return kAttrMissing;
            head->stamp = int32_t(stamp);
        }
        if (kind == kAttrLineType && fileVersion < 51 && head->size >= int32_t(sizeof(LineTypeRec))) {
            Put<int32_t>(record, 172, 0);
            int32_t at = int32_t(sizeof(LineTypeRec));
            for (int32_t n = At<int16_t>(record, 190); n > 0 && head->size - at >= 8; --n) {
                Put<int32_t>(record, at, 0);
                int32_t params = At<int16_t>(record, at + 6);
                if (params < 0)
                    break;
                at += 8 + 8 * params;
            }
        }
        head->check = CalcAttrCheck(record);
    }
    return 0;
}

}  // namespace

int16_t WriteAttrSection(AttrStream& stream, uint16_t sectionId, int16_t fileVersion,
                         AttrSectionHeader* header, Handle data)
{
    uint32_t stamp = CurrentElemHost().now();
    if (fileVersion < 54 && !CurrentElemHost().toOldTime(stamp, &stamp))
        return kAttrMissing;
    header->stamp = int32_t(stamp);
    header->zero1 = 0;
    header->zero2 = 0;
    int32_t size = MemBytes(data);
    char lead[kAttrSectionHead];
    Put<uint16_t>(lead, 0, sectionId);
    Put<int32_t>(lead, 2, int32_t(sizeof *header) + size);
    if (int16_t error = WriteExactly(stream, lead, kAttrSectionHead))
        return error;
    if (int16_t error = WriteExactly(stream, header, int32_t(sizeof *header)))
        return error;
    return size > 0 ? WriteExactly(stream, *data, size) : 0;
}

int16_t ExportAttrBlock(AttrStream& stream, int16_t blockNumber, int16_t kind, int16_t fileVersion,
                        uint16_t sectionId, Handle data, uint32_t code)
{
    if (!IsAttrKind(kind))
        return kAttrBadKind;
    if (!data) {
        const AttrTableEntry* entry = AttrEntry(kind);
        if (!entry || !entry->data)
            return kAttrNoTable;
        data = entry->data;
    }
    AttrSectionHeader header{};
    header.blockNumber = blockNumber;
    header.code = code ? code : AttrKindCode(kind);
    std::snprintf(header.name, sizeof header.name, "Attribute block #%d", int(blockNumber));
    return WriteAttrSection(stream, sectionId, fileVersion, &header, data);
}

int16_t ReadAttrSection(AttrStream& stream, int16_t kind, int32_t sectionLength, int16_t fileVersion,
                        bool otherByteOrder, int32_t* corrupt)
{
    const AttrTableEntry* entry = AttrEntry(kind);
    if (!IsAttrKind(kind) || !entry)
        return kAttrBadKind;
    if (entry->data)
        return kAttrHasTable;
    AttrSectionHeader header{};
    if (int16_t error = ReadExactly(stream, &header, int32_t(sizeof header)))
        return error;
    if (otherByteOrder && !ConvertSectionHeaderOrder(&header, fileVersion))
        return kAttrMissing;
    int32_t size = sectionLength > int32_t(sizeof header) ? sectionLength - int32_t(sizeof header) : 0;
    Handle data = MemNewHandle(0, kMemClear);
    if (!data)
        return MemoryError();
    int16_t error = ReadGrowing(stream, data, size);
    if (!error && otherByteOrder) {
        if (corrupt)
            *corrupt += CountOtherOrderCorrupt(*data, MemBytes(data));
        error = ConvertAttrBlockOrder(kind, header.code, data, fileVersion);
        // These kinds are rebuilt from the rest of the project when missing.
        if (error && (kind == kAttrCity || kind == kAttrLayerComb || kind == kAttrDimStandard))
            error = MemResize(data, 0) ? 0 : MemoryError();
    }
    if (!error && kind == kAttrLayerComb && fileVersion < 16)
        error = RebuildLayerCombs(data);
    if (!error)
        error = ApplyVersionFixes(kind, data, fileVersion);
    if (error) {
        MemDisposeHandle(&data);
        return error;
    }
    if ((error = InstallAttrBlock(kind, MemBytes(data), data)) != 0)
        return error;
    if (kind == kAttrDimStandard)
        FixDimStandards(false);
    if ((error = FixInstalledRecords(kind, fileVersion)) != 0)
        DisposeAttrTable(kind);
    return error;
}

int16_t ConvertOldFills(Handle data)
{
    int32_t size = MemBytes(data);
    std::vector<char> out;
    for (int32_t at = 0, length; at < size; at += length) {
        if ((length = RecordSize(*data, at, size)) == 0 || length < kOldFillFixed)
            return kAttrBadSize;
        const char* old = *data + at;
        int32_t lines = At<int32_t>(old, 72);
        FillRec fill{};
        std::memcpy(&fill.head, old, sizeof fill.head);
        fill.head.format = 3;
        std::memcpy(fill.bitPattern, old + 48, 8);
        fill.hXSpac = fill.hYSpac = At<double>(old, 56);
        fill.hAngle = At<double>(old, 64);
        fill.fillType = kFillVector;
        fill.linNumb = lines;
        std::vector<char> record(sizeof fill);
        int32_t pos = kOldFillFixed;
        for (int32_t n = 0; n < lines; ++n) {
            if (lines < 0 || length - pos < kOldHatchLine)
                return kAttrOverrun;
            int16_t parts = At<int16_t>(old, pos + 24);
            if (parts < 0 || (length - pos - kOldHatchLine) / 8 < parts)
                return kAttrOverrun;
            std::vector<char> line(size_t(kHatchLine + 8 * parts));
            Put(line.data(), 0, At<double>(old, pos));
            Put(line.data(), 8, At<double>(old, pos + 8));
            Put(line.data(), 24, double(At<float>(old, pos + 16)));
            Put(line.data(), 32, double(At<float>(old, pos + 20)));
            Put(line.data(), 40, parts);
            std::memcpy(line.data() + kHatchLine, old + pos + kOldHatchLine, size_t(8 * parts));
            record.insert(record.end(), line.begin(), line.end());
            pos += kOldHatchLine + 8 * parts;
        }
        fill.head.size = int32_t(record.size());
        std::memcpy(record.data(), &fill, sizeof fill);
        Recheck(record.data());
        out.insert(out.end(), record.begin(), record.end());
    }
    return Replace(data, out);
}

int16_t ConvertFillsToOld(Handle data)
{
    int32_t size = MemBytes(data);
    std::vector<char> out;
    for (int32_t at = 0, length; at < size; at += length) {
        if ((length = RecordSize(*data, at, size)) == 0 || length < int32_t(sizeof(FillRec)))
            return kAttrBadSize;
        FillRec fill;
        std::memcpy(&fill, *data + at, sizeof fill);
        int32_t lines = fill.fillType == kFillVector ? fill.linNumb : 0;
        std::vector<char> record(kOldFillFixed);
        AttrHead head = fill.head;
        uint32_t stamp = 0;
        if (!CurrentElemHost().toOldTime(uint32_t(head.stamp), &stamp))
            return kAttrMissing;
        head.stamp = int32_t(stamp);
        head.format = 2;
        int32_t pos = int32_t(sizeof fill);
        for (int32_t n = 0; n < lines; ++n) {
            if (lines < 0 || length - pos < kHatchLine)
                return kAttrBadSize;
            const char* line = *data + at + pos;
            int16_t parts = At<int16_t>(line, 40);
            if (parts < 0 || (length - pos - kHatchLine) / 8 < parts)
                return kAttrBadSize;
            std::vector<char> old(size_t(kOldHatchLine + 8 * parts));
            Put(old.data(), 0, At<double>(line, 0));
            Put(old.data(), 8, At<double>(line, 8));
            Put(old.data(), 16, float(At<double>(line, 24)));
            Put(old.data(), 20, float(At<double>(line, 32)));
            Put(old.data(), 24, parts);
            std::memcpy(old.data() + kOldHatchLine, line + kHatchLine, size_t(8 * parts));
            record.insert(record.end(), old.begin(), old.end());
            pos += kHatchLine + 8 * parts;
        }
        head.size = int32_t(record.size());
        std::memcpy(record.data(), &head, sizeof head);
        std::memcpy(record.data() + 48, fill.bitPattern, 8);
        Put(record.data(), 56, fill.hXSpac);
        Put(record.data(), 64, fill.hAngle);
        Put(record.data(), 72, lines);
        Recheck(record.data());
        out.insert(out.end(), record.begin(), record.end());
    }
    return Replace(data, out);
}

void FixCompWalls(Handle data)
{
    int32_t size = MemBytes(data);
    for (int32_t at = 0, length; at < size; at += length) {
        if ((length = RecordSize(*data, at, size)) == 0)
            return;
        char* record = *data + at;
        auto* head = reinterpret_cast<AttrHead*>(record);
        if ((head->flags & 0x1C) == 0)
            head->flags = int16_t(head->flags | 0x1C);
        int32_t first = int32_t(sizeof(CompWallRec));
        if (length >= first + int32_t(sizeof(CompWallVar)) && At<int16_t>(record, 52) > 0) {
            auto* var = reinterpret_cast<CompWallVar*>(record + first);
            int32_t skins = std::clamp<int32_t>(var->nSkins, 0, 8);
            int32_t cores = 0, low = -1, high = -1, thickest = -1;
            for (int32_t s = 0; s < skins; ++s) {
                if (var->skins[s].flagBits & 2) {
                    ++cores;
                    low = low < 0 ? s : low;
                    high = s;
                }
                if (thickest < 0 || var->skins[s].fillThick > var->skins[thickest].fillThick)
                    thickest = s;
            }
            if (thickest >= 0 && (cores == 0 || high - low + 1 != cores)) {
                for (int32_t s = 0; s < skins; ++s)
                    var->skins[s].flagBits = uint16_t(var->skins[s].flagBits & ~2u);
                var->skins[thickest].flagBits = uint16_t(var->skins[thickest].flagBits | 2u);
            }
        }
        Recheck(record);
    }
}

void FixDimStandards(bool fromResource)
{
    int16_t maxIndex = 0;
    GetAttrMaxInd(kAttrDimStandard, &maxIndex);
    for (int16_t i = 1; i <= maxIndex; ++i) {
        auto* standard = static_cast<DimStandardRec*>(GetAttrPtrChk(kAttrDimStandard, i));
        if (!standard)
            continue;
        bool changed = false;
        if (standard->head.format <= 2) {
            standard->head.format = 3;
            changed = true;
            for (int e = 0; e < 8; ++e) {
                DimStandardEntry& entry = standard->entries[e];
                if (entry.norm > 4) {
                    bool small = !fromResource && e != 7 && (entry.norm == 6 || entry.norm == 7);
                    entry.showSmall5 = small ? 10 : 0;
                }
            }
        }
        int16_t& last = standard->entries[7].norm;
        if (last > 4 && last != 5 && last != 9) {
            last = 9;
            changed = true;
        }
        if (changed)
            standard->head.check = CalcAttrCheck(standard);
    }
}
