#pragma once

// Resource files of TBX's own format: a 256-byte start (header, the file's
// own name, the format marker), the data area (each resource a 4-byte
// length and its bytes) and the map behind it.  Files come from other
// people's documents, so every offset, count and length is checked against
// the map and the file size before anything is used.

#include "resmap.h"

#include <functional>
#include <string>
#include <vector>

namespace tbxres {

constexpr double kFormatMarker = 3202127.954503;
constexpr double kOldFormatMarker = 16511114417.0;
constexpr uint32_t kDataStart = 256;
constexpr size_t kMaxOwnName = 230;
constexpr size_t kEmptyFileSize = 298;

struct FileHeader {
    uint32_t dataOffset = 0;
    uint32_t mapOffset = 0;
    uint32_t dataLength = 0;
    uint32_t mapLength = 0;
};

enum class FileCheck {
    Ok,
    Damaged,    // not a resource file, or one whose numbers do not fit
    OldFormat,  // a file of an earlier TBX format: its marker says so
};

// The companion file name that holds the resources of `name` (a path or a
// bare name): 0 and `out` set, -1 when the extension already has "&" as
// its third character, -2 for an empty name.
int ResForkFileName(const std::string& name, std::string& out);

// Checks the start of a file (at least its first 26 + name bytes) and the
// header against the whole file size.
FileCheck CheckFileStart(const uint8_t* bytes, size_t size, uint64_t fileSize, FileHeader& header);

// Checks a whole file and copies its map out, with the fields that only
// have a meaning in memory (next map, refnum, module, handles, the new,
// changed and removed bits) cleared.
FileCheck ReadResourceFile(const uint8_t* file, size_t size, FileHeader& header, std::vector<uint8_t>& map);

// Where the data of a resource lies in a checked file: false when its
// length word or its data would leave the data area.
bool DataSlot(const uint8_t* file, size_t size, const FileHeader& header, uint32_t entryDataOffset,
              uint32_t& start, uint32_t& length);

// The file that HCreateResFile writes: 298 bytes with an empty map.
// `ownName` is the file's own name (at most 230 bytes).
std::vector<uint8_t> EmptyResourceFile(const std::string& ownName);

// What ComposeResourceFile does with one entry of the memory map.
enum class Compose { Skip, Keep, Replace };
struct Span {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
};

// Writes a whole new file from the memory map: each entry is left out,
// kept with its data from the old file, or given new data.  The data
// offsets of the entries written are set in the memory map.  The start of
// the old file (the own name and marker) is kept.  False when the old
// file's data for a kept entry does not fit or a number overflows.
bool ComposeResourceFile(std::vector<uint8_t>& memoryMap, const uint8_t* oldFile, size_t oldSize,
                         const FileHeader& oldHeader,
                         const std::function<Compose(const uint8_t* ref, Span& data)>& decide,
                         std::vector<uint8_t>& out);

}  // namespace tbxres
