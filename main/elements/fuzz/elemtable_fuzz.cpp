// An element table as a project file carries it: records of one kind back
// to back, in either byte order, with whatever header values the file
// holds. Counting, repairing and restamping them, and reading the
// length-prefixed blocks of a handle, must stay inside the handle.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "client.h"
#include "elemcheck.h"
#include "elemkinds.h"
#include "elemtables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool bound = BindEnvironmentInterfaces() == 0;
    if (!bound || size < 2 || size > (1u << 20))
        return 0;
    // The first byte picks the kind, the rest is the table's block.
    const ElemKindInfo* kind = ElemKindOfCountSlot(data[0] % kElemKindCount);
    int32_t bytes = int32_t(size - 1);
    Handle table = MemHandleFromBytes(data + 1, bytes);
    if (!table)
        return 0;
    int32_t count = bytes / kind->size + 1;  // one more than the block holds
    CheckElemTable(table, kind->size, 0, bytes, false);
    CheckElemTable(table, kind->size, kind->size / 2, bytes, true);
    for (int32_t i = 0; i < bytes / kind->size; ++i) {
        const char* record = *table + i * kind->size;
        CalcElemCheckIn(record, kind->size);
        CalcElemCheckSwappedIn(record, kind->size);
    }
    RepairElemTable(table, kind->size, count, kind->name, nullptr);
    RestampTable(table, kind->size, count, true);
    RestampElemBlock(table, kind->size, 8, bytes);
    char buffer[64];
    for (int32_t offset = 0; offset < bytes; offset += 7)
        ReadHandleBlock(table, offset, buffer, int32_t(sizeof buffer));
    MemDisposeHandle(&table);
    return 0;
}
