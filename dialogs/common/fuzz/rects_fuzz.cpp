#include <cstddef>
#include <cstdint>
#include <vector>

#include "layoutres.h"
#include "placement.h"

// The remembered rectangles come back from the registry, where anyone can
// change them: any count and bytes, then the placement of what was read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    uint32_t count = uint32_t(data[0]) | uint32_t(data[1]) << 8;
    std::vector<dk::DialogRectRecord> table;
    if (dk::ReadDialogRects(data + 4, size - 4, count, table)) {
        for (const dk::DialogRectRecord& r : table) {
            dk::FindDialogRect(table, r.dialogId, r.moduleId1, r.moduleId2);
            dk::Box b{r.left, r.top, r.right, r.bottom};
            dk::PullIntoArea(b, {0, 0, 1024, 768}, data[2] & 1);
        }
        dk::WriteDialogRects(table);
    }
    std::vector<dk::MonitorRect> monitors;
    dk::ReadMonitorRects(data + 4, size - 4, count, monitors);
    return 0;
}
