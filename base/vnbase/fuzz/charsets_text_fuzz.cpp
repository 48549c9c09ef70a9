// Texts from files of the other platform: line ends, Mac/Windows
// conversion, case and Pascal strings over arbitrary bytes.  The first
// bytes choose the script, the kind and the destination size.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "charsets_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int32_t scripts[] = {11, 12, 13, 14, 15, 16, 21, 22, 31, 32, 77};
    int32_t script = scripts[data[0] % (sizeof scripts / sizeof scripts[0])];
    int32_t kind = data[1] % 4;
    int32_t dstSize = data[2];
    std::vector<char> text(data + 3, data + size);
    int32_t length = static_cast<int32_t>(text.size());

    std::vector<char> out(dstSize);
    int32_t needed = vnbase::ConvertLineEnds(text.data(), length, nullptr, 0, kind);
    int32_t written = vnbase::ConvertLineEnds(text.data(), length, out.data(), dstSize, kind);
    if (written != 0 && written != needed)
        __builtin_trap();

    vnbase::ConvertCharSet(text.data(), length, script, vnbase::kConvertToWindows);
    vnbase::ConvertCharSet(text.data(), length, script, vnbase::kConvertToMac);
    if (!text.empty() && std::memcmp(text.data(), data + 3, text.size()) != 0)
        __builtin_trap();  // the two directions are inverse
    vnbase::CaseConvertSingleByte(text.data(), length, script, data[1] & 1);

    text.push_back(0);
    std::vector<unsigned char> pascal(256);
    std::vector<char> back(256);
    vnbase::CToP(text.data(), pascal.data());
    vnbase::PToC(pascal.data(), back.data());
    return 0;
}
