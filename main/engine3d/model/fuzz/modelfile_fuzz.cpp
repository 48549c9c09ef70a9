// The model file reader over arbitrary bytes: a damaged file is refused,
// never read past.
#include <cstddef>
#include <cstdint>

#include "modelfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ModelFileImage image;
    ParseModelFile(data, size, &image);
    return 0;
}
