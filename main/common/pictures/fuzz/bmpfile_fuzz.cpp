// Bitmap files from outside: any input must be refused or give a DIB whose
// sizes agree with its header.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bmpfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> dib;
    if (bmpfile::ReadBitmapFile(data, size, &dib, 64u << 20) == bmpfile::ReadStatus::Ok) {
        bmpfile::DibSizes sizes;
        if (!bmpfile::GetDibSizes(dib.data(), &sizes) || 40 + 4ull * sizes.colours + sizes.imageBytes != dib.size())
            __builtin_trap();
    }
    if (size >= 22) {
        bmpfile::PlaceableHeader header;
        bmpfile::ReadPlaceableHeader(data, &header);
    }
    return 0;
}
