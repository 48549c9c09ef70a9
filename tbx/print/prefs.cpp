#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "include/printing.h"
#include "print/format/prefsblock.h"
#include "print/format/printlayout.h"
#include "print/printstate.h"

#include "client.h"

// The print preferences block, the driver's capabilities and the check
// that the printable page fits QuickDraw's coordinates.

using namespace tbxprint;

namespace {

static_assert(offsetof(DEVMODEA, dmSpecVersion) == prfmt::dm::kSpecVersion);
static_assert(offsetof(DEVMODEA, dmDriverVersion) == prfmt::dm::kDriverVersion);
static_assert(offsetof(DEVMODEA, dmSize) == prfmt::dm::kSize);
static_assert(offsetof(DEVMODEA, dmDriverExtra) == prfmt::dm::kDriverExtra);
static_assert(offsetof(DEVMODEA, dmFields) == prfmt::dm::kFields);
static_assert(offsetof(DEVMODEA, dmOrientation) == prfmt::dm::kOrientation);
static_assert(offsetof(DEVMODEA, dmCopies) == prfmt::dm::kCopies);
static_assert(offsetof(DEVMODEA, dmPrintQuality) == prfmt::dm::kPrintQuality);
static_assert(offsetof(DEVMODEA, dmYResolution) == prfmt::dm::kYResolution);
static_assert(prfmt::kPublicDevModeBytes == size_t(kPublicDevModeSize));

// Steps of lowering one check may take: more than any printer has
// resolutions and qualities.
constexpr int kMaxPaperSizeSteps = 64;

// Whether the driver still knows the stored DEVMODE's versions: opens its
// own printer handle, the one in use set aside.
void RecheckDriverVersions()
{
    HANDLE inUse = TbxPrinterHandle();
    validHPrnDevMode = 0;
    HANDLE printer = nullptr;
    if (OpenPrinterA(deviceName, &printer, nullptr)) {
        TbxSetPrinterHandle(printer);
        SInt32 size = 0;
        Ptr driverMode = GetDriverDevMode(&size);
        if (driverMode) {
            const auto* theirs = reinterpret_cast<const DEVMODEA*>(driverMode);
            const auto* ours = reinterpret_cast<const DEVMODEA*>(*hPrnDevMode);
            validHPrnDevMode = theirs->dmSpecVersion == ours->dmSpecVersion &&
                               theirs->dmDriverVersion == ours->dmDriverVersion;
            MemDisposePtr(&driverMode);
        }
        ClosePrinter(printer);
    }
    TbxSetPrinterHandle(inUse);
}

}  // namespace

extern "C" Boolean TBXAPI GetPrintPrefs(SInt32* length, Ptr* block)
{
    EnsureStarted();
    if (!length)
        return false;
    *length = 0;
    if (block)
        *block = nullptr;
    if (!hPrnDevMode || !block)
        return false;
    bool valid = validHPrnDevMode == 1;
    const uint8_t* mode = valid ? reinterpret_cast<const uint8_t*>(LockDevMode()) : nullptr;
    std::vector<uint8_t> bytes =
        prfmt::BuildPrintPrefs(deviceName, driverName, outputName, mode, size_t(DevModeSize()), valid);
    if (mode)
        UnlockDevMode();
    Ptr made = MemNewPtr(SInt32(bytes.size()), 2);
    if (!made)
        return false;
    std::memcpy(made, bytes.data(), bytes.size());
    *length = SInt32(bytes.size());
    *block = made;
    return true;
}

extern "C" Boolean TBXAPI SetPrintPrefs(SInt32 length, const void* block)
{
    EnsureStarted();
    const auto* bytes = static_cast<const uint8_t*>(block);
    prfmt::PrintPrefs prefs;
    switch (prfmt::ParsePrintPrefs(bytes, length, &prefs)) {
    case prfmt::PrefsVerdict::kUntouched:
        return false;
    case prfmt::PrefsVerdict::kDefaultPrinter:
        UseDefaultPrinter();
        return false;
    case prfmt::PrefsVerdict::kTaken:
        break;
    }
    if (!hPrnDevMode || !ResizeDevMode(SInt32(prefs.devModeSize))) {
        UseDefaultPrinter();
        return false;
    }
    CopyPrinterName(deviceName, prefs.device.c_str());
    CopyPrinterName(driverName, prefs.driver.c_str());
    CopyPrinterName(outputName, prefs.output.c_str());
    std::memcpy(*hPrnDevMode, bytes + prefs.devModeOffset, prefs.devModeSize);
    validHPrnDevMode = prefs.valid ? 1 : 0;
    if (CheckCurrentPrinter() == 1 && validHPrnDevMode == 1)
        RecheckDriverVersions();
    return true;
}

extern "C" UInt8 TBXAPI MergePrintPrefs(SInt32 length, const void* block)
{
    EnsureStarted();
    const auto* bytes = static_cast<const uint8_t*>(block);
    size_t offset = 0;
    if (!prfmt::FindPrefsDevMode(bytes, length, &offset) || DevModeSize() < kPublicDevModeSize)
        return 0;
    SInt16 orientation = prfmt::ReadS16(bytes + offset + prfmt::dm::kOrientation);
    DEVMODEA* mode = LockDevMode();
    UInt8 result = 1;
    if (mode->dmOrientation != orientation) {
        mode->dmFields |= DM_ORIENTATION;
        mode->dmOrientation = orientation;
        result = UInt8(SetDevMode(mode));
    }
    UnlockDevMode();
    return result;
}

extern "C" SInt32 TBXAPI GetDevCaps(SInt32 capability, char* output, const DEVMODEA* devMode)
{
    EnsureStarted();
    return CoverDeviceCapabilities(deviceName, outputName, WORD(capability), output, devMode);
}

extern "C" SInt32 TBXAPI SetDevMode(DEVMODEA* devMode)
{
    EnsureStarted();
    if (!TbxPrinterHandle() || !devMode)
        return 0;
    return CoverDocumentProperties(nullptr, TbxPrinterHandle(), deviceName, devMode, devMode,
                                   DM_IN_BUFFER | DM_OUT_BUFFER) >= 0;
}

extern "C" UInt8 TBXAPI NeedAllColorsToBlack()
{
    return allColorsToBlack;
}

namespace {

using prfmt::kCannotFit;
using prfmt::kCheckFailed;
using prfmt::kLowered;
using prfmt::kPageFits;

// Applies the lowered setting through the driver.  A driver that answers
// IDOK but keeps the setting it had would have the check lower it again and
// again: that counts as no lower setting.
UInt8 ApplyLowered(SInt16 quality, SInt16 yResolution)
{
    DEVMODEA* mode = LockDevMode();
    LONG answer =
        CoverDocumentProperties(nullptr, TbxPrinterHandle(), deviceName, mode, mode, DM_IN_BUFFER | DM_OUT_BUFFER);
    bool unchanged = mode->dmPrintQuality == quality && mode->dmYResolution == yResolution;
    UnlockDevMode();
    if (answer != IDOK)
        return kCheckFailed;
    return unchanged ? kCannotFit : kLowered;
}

UInt8 LowerResolution()
{
    DEVMODEA* mode = LockDevMode();
    SInt16 quality = mode->dmPrintQuality;
    SInt16 yResolution = mode->dmYResolution;
    UnlockDevMode();
    if (quality == DMRES_DRAFT)
        return kCannotFit;
    if (quality < DMRES_DRAFT) {
        mode = LockDevMode();
        mode->dmPrintQuality = SInt16(quality + 1);
        mode->dmFields |= DM_PRINTQUALITY;
        UnlockDevMode();
        return ApplyLowered(quality, yResolution);
    }
    int count = CoverDeviceCapabilities(deviceName, outputName, DC_ENUMRESOLUTIONS, nullptr, nullptr);
    if (count < 1)
        return kCheckFailed;
    std::vector<LONG> list(size_t(count) * 2);
    int again = CoverDeviceCapabilities(deviceName, outputName, DC_ENUMRESOLUTIONS, reinterpret_cast<char*>(list.data()),
                                        nullptr);
    if (again < 1)
        return kCheckFailed;
    std::vector<int32_t> pairs(list.begin(), list.begin() + 2 * std::min(count, again));
    int32_t x = 0, y = 0;
    if (!prfmt::ChooseLowerResolution(pairs, quality, yResolution, &x, &y))
        return kCannotFit;
    mode = LockDevMode();
    mode->dmPrintQuality = SInt16(x);
    mode->dmYResolution = SInt16(y);
    mode->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
    UnlockDevMode();
    return ApplyLowered(quality, yResolution);
}

UInt8 CheckPaperSizeOnce(THPrint hPrint)
{
    if (!hPrint || !hPrnDevMode || !TbxPrinterHandle() || !NamesSet() || DevModeSize() < kPublicDevModeSize) {
        PrSetError(-17);
        return kCheckFailed;
    }
    HDC ic = CoverCreateIC(driverName, deviceName, outputName, LockDevMode());
    UnlockDevMode();
    if (!ic) {
        PrSetError(-17);
        return kCheckFailed;
    }
    PrSetError(0);
    UInt8 result = kPageFits;
    if (GetDeviceCaps(ic, HORZRES) > 32767 || GetDeviceCaps(ic, VERTRES) > 32767)
        result = LowerResolution();
    DeleteDC(ic);
    return result;
}

}  // namespace

extern "C" UInt8 TBXAPI CheckPaperSize(THPrint hPrint)
{
    EnsureStarted();
    return prfmt::RepeatPaperSizeCheck([hPrint] { return CheckPaperSizeOnce(hPrint); }, kMaxPaperSizeSteps);
}
