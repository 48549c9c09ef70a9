#include <cstddef>
#include <cstdint>

#include "prefsblock.h"
#include "printrecord.h"

// Print preferences blocks and stored print records from program settings.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prfmt::PrintPrefs prefs;
    if (prfmt::ParsePrintPrefs(data, int64_t(size), &prefs) == prfmt::PrefsVerdict::kTaken) {
        // What SetPrintPrefs copies must lie inside the block.
        if (prefs.devModeOffset + prefs.devModeSize > size)
            __builtin_trap();
        volatile uint8_t last = data[prefs.devModeOffset + prefs.devModeSize - 1];
        (void)last;
    }
    size_t offset = 0;
    if (prfmt::FindPrefsDevMode(data, int64_t(size), &offset))
        (void)prfmt::ReadS16(data + offset + prfmt::dm::kOrientation);
    TPrint record;
    prfmt::LoadPrintRecord(data, size, &record);
    return 0;
}
