#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "menutext.h"

// Item text, resource titles and attribute tables from arbitrary bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    menufmt::ParseItemText(text.c_str(), [](uint8_t b) { return b >= 0x81 && b <= 0x9F; });
    std::string title;
    int16_t id;
    bool disabled;
    menufmt::ParseMenuTitle(text, 1, title, id, disabled);
    std::vector<menufmt::ItemAttributes> attrs;
    menufmt::ReadItemAttributes(data, size, size / 11, attrs);
    return 0;
}
