#pragma once

// How a Toolbox resource (four-character type, 16-bit id) is kept as a
// Windows module resource by TBX's conventions, and the readers of the
// data such resources hold.  Module data comes from add-ons and resource
// libraries of other people, so every reader checks its lengths.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tbxres {

constexpr uint32_t FourCC(const char (&s)[5])
{
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint32_t(uint8_t(s[3]));
}

// The Windows type of a Toolbox type: a number (256 to 262) or, when the
// result is 0, the string type name in `name`.
int WindowsResourceType(uint32_t type, std::string& name);

// The type name of the resource that holds the names of resources of
// `type` ("CSSTNAM" beside "CSST", "STR_NAM" beside type 258).
std::string NamesResourceType(uint32_t type);

enum class ResourceKind {
    Raw,         // the Windows resource's bytes are the data
    LengthWord,  // a 32-bit length, then the data
    Icon,        // a Windows bitmap
    Picture,     // a Windows bitmap behind a picture header
    Menu,        // built from a Windows menu
    Dialog,      // 'ALRT' and 'DLOG', built from a dialog template
    ItemList,    // 'DITL', built from a dialog template
};

ResourceKind ClassifyResourceType(uint32_t type);

// The payload of a resource with the length word: valid when the length
// is at least 1 and the resource holds it.
bool LengthWordPayload(const uint8_t* bytes, size_t size, const uint8_t*& data, uint32_t& length);

// String `index` (1-based) of a list of zero-ended strings; the last one
// may miss its zero.  False when the list has fewer strings.
bool IndexedString(const uint8_t* list, size_t size, int index, std::string& out);

// A resource name from the payload of a names resource: at most 255
// characters, up to a zero; "NoName" when empty.
std::string ResourceNameFromPayload(const uint8_t* data, size_t size);

// One entry of the list of resources to load at start.
struct PreloadEntry {
    uint8_t flags = 0;
    int16_t id = 0;
    uint32_t type = 0;
};

// The list: a 32-bit count N and N 8-byte entries.  False (and no
// entries) when the resource is shorter than its count says.
bool ParsePreloadList(const uint8_t* bytes, size_t size, std::vector<PreloadEntry>& out);

}  // namespace tbxres
