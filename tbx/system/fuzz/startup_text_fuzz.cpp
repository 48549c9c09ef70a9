#include <cstddef>
#include <cstdint>
#include <string>

#include "system/pure/macstrings.h"
#include "system/pure/startup_text.h"

// Command lines and document-type descriptions come from outside the
// program; list strings come from resource data.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    tbxcore::ParseCommandLine(text, [](unsigned char c) { return c >= 0x81 && c <= 0x9F; });
    tbxcore::ParseDocumentType(text);
    char out[256];
    for (int16_t i = 0; i < 4; ++i)
        tbxcore::ListString(data, size, i, out, sizeof out);
    tbxcore::ParseDigits(data, size);
    return 0;
}
