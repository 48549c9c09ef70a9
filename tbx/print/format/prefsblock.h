#pragma once

// The print preferences block that programs keep in their settings: the
// printer's device, driver and output names, each zero-terminated, the
// DEVMODE, then the marker 1 and the validity byte.  A block may end after
// the DEVMODE (older form: valid).  Read without the platform: names and
// the DEVMODE are checked against the block's length before use.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace prfmt {

// DEVMODE fields read or written here, by byte offset (Win32 layout).
namespace dm {
constexpr size_t kDeviceName = 0, kSpecVersion = 32, kDriverVersion = 34, kSize = 36, kDriverExtra = 38,
                 kFields = 40, kOrientation = 44, kCopies = 54, kPrintQuality = 58, kYResolution = 64;
}
// The public DEVMODE, and the longest printer name a 256-byte field holds.
constexpr size_t kPublicDevModeBytes = 148;
constexpr size_t kMaxPrinterName = 255;

uint16_t ReadU16(const uint8_t* at);
int16_t ReadS16(const uint8_t* at);

// The block of the current printer; without a valid DEVMODE it carries
// 148 zero bytes in its place.
std::vector<uint8_t> BuildPrintPrefs(const std::string& device, const std::string& driver, const std::string& output,
                                     const uint8_t* devMode, size_t devModeSize, bool valid);

enum class PrefsVerdict {
    kTaken,           // names and DEVMODE below are to be taken
    kUntouched,       // refused before anything changes
    kDefaultPrinter,  // refused: the system's default printer becomes current
};
struct PrintPrefs {
    std::string device, driver, output;
    size_t devModeOffset = 0;  // into the block
    size_t devModeSize = 0;    // dmSize + dmDriverExtra
    bool valid = false;
};
PrefsVerdict ParsePrintPrefs(const uint8_t* block, int64_t length, PrintPrefs* prefs);

// Where a block's DEVMODE starts, for taking single fields from it: after
// the three names, with at least the public DEVMODE left.  False when the
// block is too short.
bool FindPrefsDevMode(const uint8_t* block, int64_t length, size_t* offset);

}  // namespace prfmt
