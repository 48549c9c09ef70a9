#include "modres.h"
#include "resfile.h"

#include <cstdlib>

// Whatever a resource file holds, a file that passes the checks gives a
// valid map whose every resource lies inside the data area, and writing it
// again gives a file that passes the checks with the same resources.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tbxres;
    FileHeader header;
    std::vector<uint8_t> map;
    if (ReadResourceFile(data, size, header, map) == FileCheck::Ok) {
        if (!IsValidMap(map.data(), map.size()))
            std::abort();
        std::vector<uint8_t> again;
        bool ok = ComposeResourceFile(map, data, size, header,
                                      [](const uint8_t*, Span&) { return Compose::Keep; }, again);
        FileHeader h2;
        std::vector<uint8_t> map2;
        if (ok && ReadResourceFile(again.data(), again.size(), h2, map2) != FileCheck::Ok)
            std::abort();
        // Every resource keeps its data, in the same order.
        MapView before(map.data(), map.size()), after(map2.data(), map2.size());
        if (ok && before.typeCount() != after.typeCount())
            std::abort();
        for (int t = 0; ok && t < before.typeCount(); ++t)
            for (int r = 0; r < before.refCount(t); ++r) {
                uint32_t s1, l1, s2, l2;
                if (!DataSlot(again.data(), again.size(), h2, RefDataOffset(before.ref(t, r)), s1, l1) ||
                    !DataSlot(again.data(), again.size(), h2, RefDataOffset(after.ref(t, r)), s2, l2) ||
                    s1 != s2 || l1 != l2)
                    std::abort();
            }
    }
    UnpackedMap unpacked;
    if (UnpackMap(data, size, unpacked)) {
        std::vector<uint8_t> packed;
        if (PackMap(unpacked, packed) && !IsValidMap(packed.data(), packed.size()))
            std::abort();
    }
    std::string s;
    IndexedString(data, size, 3, s);
    std::vector<PreloadEntry> entries;
    ParsePreloadList(data, size, entries);
    const uint8_t* payload;
    uint32_t length;
    if (LengthWordPayload(data, size, payload, length) && payload + length > data + size)
        std::abort();
    return 0;
}
