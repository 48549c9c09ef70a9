#include <cstddef>
#include <cstdint>

#include "clipformat.h"

// Clipboard blocks of other programs: a registered format's block and the
// picture head within it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    scrapfmt::BlockView block;
    if (!scrapfmt::ReadFormatBlock(data, size, size > 0 && (data[0] & 1), block))
        return 0;
    picfmt::PictureHeader header;
    scrapfmt::CheckPictureHead(block.data, block.length, header);
    return 0;
}
