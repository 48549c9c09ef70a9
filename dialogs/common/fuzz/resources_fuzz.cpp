#include <cstddef>
#include <cstdint>
#include <string>

#include "layoutres.h"

// Layout extensions and help resources come from other people's add-ons.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dk::LayoutExtension x;
    if (dk::ReadLayoutExtension(data, size, x))
        for (const dk::LayoutRecord& r : x.records)
            if (r.type == 13)
                dk::ReadEditLimits(r.subtype, r.minText, r.maxText);
    dk::LayoutGrowMode(data, size);
    for (bool palette : {false, true}) {
        dk::CountItemHelp(data, size, palette, size ? data[0] : 0);
        dk::FindItemHelpText(data, size, palette, 1, 1, 79);
    }
    dk::ReadModuleId(data, size);
    return 0;
}
