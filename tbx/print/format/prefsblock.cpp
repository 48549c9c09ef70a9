#include "prefsblock.h"

#include <cstring>

namespace prfmt {

uint16_t ReadU16(const uint8_t* at) { return uint16_t(at[0] | (at[1] << 8)); }
int16_t ReadS16(const uint8_t* at) { return int16_t(ReadU16(at)); }

std::vector<uint8_t> BuildPrintPrefs(const std::string& device, const std::string& driver, const std::string& output,
                                     const uint8_t* devMode, size_t devModeSize, bool valid)
{
    std::vector<uint8_t> block;
    for (const std::string* name : {&device, &driver, &output}) {
        block.insert(block.end(), name->begin(), name->end());
        block.push_back(0);
    }
    if (valid && devMode)
        block.insert(block.end(), devMode, devMode + devModeSize);
    else
        block.resize(block.size() + kPublicDevModeBytes, 0);
    block.push_back(1);
    block.push_back(valid && devMode ? 1 : 0);
    return block;
}

namespace {

// The zero-terminated name at `at`, when its zero lies inside the block and
// the name fits a printer name field.
bool TakeName(const uint8_t* block, size_t length, size_t* at, std::string* name)
{
    const void* zero = *at < length ? std::memchr(block + *at, 0, length - *at) : nullptr;
    if (!zero)
        return false;
    size_t size = static_cast<const uint8_t*>(zero) - (block + *at);
    if (size > kMaxPrinterName)
        return false;
    if (name)
        name->assign(reinterpret_cast<const char*>(block + *at), size);
    *at += size + 1;
    return true;
}

}  // namespace

PrefsVerdict ParsePrintPrefs(const uint8_t* block, int64_t length, PrintPrefs* prefs)
{
    if (!block || length <= 0 || !prefs)
        return PrefsVerdict::kUntouched;
    size_t size = size_t(length);
    size_t at = 0;
    if (!TakeName(block, size, &at, &prefs->device))
        return PrefsVerdict::kUntouched;
    if (!TakeName(block, size, &at, &prefs->driver) || !TakeName(block, size, &at, &prefs->output))
        return PrefsVerdict::kDefaultPrinter;
    size_t rest = size - at;
    if (rest < kPublicDevModeBytes)
        return PrefsVerdict::kDefaultPrinter;
    const uint8_t* devMode = block + at;
    uint16_t publicSize = ReadU16(devMode + dm::kSize);
    size_t full = size_t(publicSize) + ReadU16(devMode + dm::kDriverExtra);
    // A DEVMODE without its public part, or shorter than that part, is damaged.
    if (publicSize == 0 || full < kPublicDevModeBytes)
        return PrefsVerdict::kDefaultPrinter;
    if (rest == full) {
        prefs->valid = true;
    } else if (rest == full + 2 && devMode[full] == 1 && devMode[full + 1] <= 1) {
        prefs->valid = devMode[full + 1] == 1;
    } else {
        return PrefsVerdict::kDefaultPrinter;
    }
    prefs->devModeOffset = at;
    prefs->devModeSize = full;
    return PrefsVerdict::kTaken;
}

bool FindPrefsDevMode(const uint8_t* block, int64_t length, size_t* offset)
{
    if (!block || length <= 0 || !offset)
        return false;
    size_t size = size_t(length);
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        if (!TakeName(block, size, &at, nullptr))
            return false;
    }
    if (size - at < kPublicDevModeBytes)
        return false;
    *offset = at;
    return true;
}

}  // namespace prfmt
