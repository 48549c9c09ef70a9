#include <cstddef>
#include <cstdint>
#include <vector>

#include "barformat.h"

// The stored toolbar lists and placement from arbitrary bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<tbxbar::SavedButton> buttons;
    uint32_t version = size >= 8 ? uint32_t(data[4] | data[5] << 8 | data[6] << 16 | uint32_t(data[7]) << 24) : 0;
    if (tbxbar::ParseSavedList(data, size, version, buttons)) {
        std::vector<uint8_t> again = tbxbar::BuildSavedList(version, buttons);
        std::vector<tbxbar::SavedButton> reread;
        if (!tbxbar::ParseSavedList(again.data(), again.size(), version, reread) || reread.size() != buttons.size())
            __builtin_trap();
    }
    tbxbar::ParseDefaultList(data, size);
    std::vector<tbxbar::ImageEntry> table;
    tbxbar::ParseImageTable(data, size, table);
    for (size_t i = 0; i < table.size(); ++i)
        table[i].first = int(i * 4);
    tbxbar::ImageOfCommand(table, size >= 4 ? uint32_t(data[0] | data[1] << 8 | data[2] << 16) : 0);
    tbxbar::ReadPlacement(data, size);
    return 0;
}
