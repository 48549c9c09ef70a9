// File-kind records from the national resource library: any bytes must be
// refused or give terminated texts.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "filekindrecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FileKindRecord record;
    if (ReadFileKindRecord(data, size, &record)) {
        if (strnlen(record.name, sizeof record.name) == sizeof record.name ||
            strnlen(record.firstExtension, sizeof record.firstExtension) == sizeof record.firstExtension ||
            strnlen(record.secondExtension, sizeof record.secondExtension) == sizeof record.secondExtension)
            __builtin_trap();
    }
    return 0;
}
