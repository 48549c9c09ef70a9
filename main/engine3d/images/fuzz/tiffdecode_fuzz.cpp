// Decodes arbitrary bytes as a TIFF image into buffers of the size the
// directory asks for.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tiffdecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TIFFSource source = TIFFMemorySource(data, size, 0);
    TIFFDirectory dir;
    TIFFBitmapLayout layout;
    if (TIFFReadInfo(&source, &dir, &layout) || layout.pixelBytes > (64u << 20))
        return 0;
    std::vector<uint8_t> header(layout.headerBytes), pixels(layout.pixelBytes);
    source = TIFFMemorySource(data, size, 0);
    TIFFDecodeImage(&source, header.data(), header.size(), pixels.data(), pixels.size());
    return 0;
}
