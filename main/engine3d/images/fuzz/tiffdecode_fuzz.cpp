// Decodes arbitrary bytes as a TIFF image into buffers of the size the
// directory asks for.  Inputs stay small, so a strip can also reach past the
// input's end: an input that ends in "XT" and a 16-bit count asks for that
// many kilobytes (up to 1 MB) more data, the input repeated, behind it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tiffdecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file(data, data + size);
    if (size >= 4 && data[size - 4] == 'X' && data[size - 3] == 'T') {
        size_t extra = (size_t(data[size - 2]) << 8 | data[size - 1]) % 1024 * 1024;
        file.resize(size + extra);
        for (size_t i = size; i < file.size(); ++i)
            file[i] = data[i % size];
    }
    TIFFSource source = TIFFMemorySource(file.data(), file.size(), 0);
    TIFFDirectory dir;
    TIFFBitmapLayout layout;
    if (TIFFReadInfo(&source, &dir, &layout) || layout.pixelBytes > (64u << 20))
        return 0;
    std::vector<uint8_t> header(layout.headerBytes), pixels(layout.pixelBytes);
    source = TIFFMemorySource(file.data(), file.size(), 0);
    TIFFDecodeImage(&source, header.data(), header.size(), pixels.data(), pixels.size());
    return 0;
}
