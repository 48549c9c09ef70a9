#include <windows.h>
#include <winspool.h>

#include <cstring>

#include "include/emulation.h"
#include "include/printing.h"
#include "print/printstate.h"

#include "client.h"

// The current printer, the print record's defaults and the print error.

extern "C" {
char deviceName[256];
char driverName[256];
char outputName[256];
Handle hPrnDevMode;
UInt8 validHPrnDevMode;
SInt32 noPrnAbortDlg;
SInt32 bUserAbort;
UInt8 allColorsToBlack;
}

namespace tbxprint {

namespace {

SInt16 g_error = 0;
HANDLE g_printer = nullptr;
bool g_started = false;

}  // namespace

PrintJob& Job()
{
    static PrintJob job;
    return job;
}

void EnsureStarted()
{
    if (!g_started)
        TbxPrintStart();
}

DEVMODEA* LockDevMode()
{
    MemHandleOp(hPrnDevMode, 1);
    return reinterpret_cast<DEVMODEA*>(*hPrnDevMode);
}

void UnlockDevMode() { MemHandleOp(hPrnDevMode, 3); }

SInt32 DevModeSize() { return hPrnDevMode ? MemHandleSize(hPrnDevMode) : 0; }

bool ResizeDevMode(SInt32 size)
{
    return DevModeSize() == size || MemSetHandleSize(hPrnDevMode, size) != nullptr;
}

void ClearDevMode()
{
    if (ResizeDevMode(kPublicDevModeSize))
        std::memset(*hPrnDevMode, 0, kPublicDevModeSize);
}

bool NamesSet() { return deviceName[0] && driverName[0] && outputName[0]; }

void CopyPrinterName(char (&field)[256], const char* name)
{
    std::memset(field, 0, sizeof field);
    std::strncpy(field, name, sizeof field - 1);
}

}  // namespace tbxprint

using namespace tbxprint;

HANDLE TbxPrinterHandle() { return g_printer; }
void TbxSetPrinterHandle(HANDLE printer) { g_printer = printer; }

void TbxPrintStart()
{
    g_started = true;
    g_error = 0;
    g_printer = nullptr;
    Job() = PrintJob();
    bUserAbort = 0;
    if (!hPrnDevMode)
        hPrnDevMode = MemNewHandle(kPublicDevModeSize, 2);
    validHPrnDevMode = 0;
    UseDefaultPrinter();
}

void TbxPrintEnd()
{
    PrClose();
    if (Job().abortDialog)
        DestroyWindow(Job().abortDialog);
    Job() = PrintJob();
    if (hPrnDevMode)
        MemDisposeHandle(&hPrnDevMode);
    hPrnDevMode = nullptr;
    validHPrnDevMode = 0;
    g_started = false;
}

void UseDefaultPrinter()
{
    if (!hPrnDevMode)
        return;
    PRINTDLGA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.Flags = PD_RETURNDEFAULT;
    CoverPrintDlg(&dialog);
    DEVNAMES* names = dialog.hDevNames ? static_cast<DEVNAMES*>(GlobalLock(dialog.hDevNames)) : nullptr;
    if (names) {
        const char* base = reinterpret_cast<const char*>(names);
        CopyPrinterName(deviceName, base + names->wDeviceOffset);
        CopyPrinterName(driverName, base + names->wDriverOffset);
        CopyPrinterName(outputName, base + names->wOutputOffset);
        GlobalUnlock(dialog.hDevNames);
    } else {
        std::memset(deviceName, 0, sizeof deviceName);
        std::memset(driverName, 0, sizeof driverName);
        std::memset(outputName, 0, sizeof outputName);
    }
    if (dialog.hDevNames)
        GlobalFree(dialog.hDevNames);
    const DEVMODEA* mode = dialog.hDevMode ? static_cast<const DEVMODEA*>(GlobalLock(dialog.hDevMode)) : nullptr;
    if (mode) {
        SInt32 size = SInt32(mode->dmSize) + mode->dmDriverExtra;
        if (ResizeDevMode(size)) {
            validHPrnDevMode = 1;
            std::memcpy(*hPrnDevMode, mode, size);
        }
        GlobalUnlock(dialog.hDevMode);
    } else {
        ClearDevMode();
    }
    if (dialog.hDevMode)
        GlobalFree(dialog.hDevMode);
}

int CheckCurrentPrinter()
{
    if (!NamesSet()) {
        UseDefaultPrinter();
        return 0;
    }
    DWORD flags, level;
    switch (TbxWindowsGeneration()) {
    case 0:
    case 4:
        flags = PRINTER_ENUM_CONNECTIONS | PRINTER_ENUM_LOCAL;
        level = 4;
        break;
    case 3:
        flags = PRINTER_ENUM_LOCAL;
        level = 5;
        break;
    default:
        UseDefaultPrinter();
        return 0;
    }
    DWORD needed = 0, count = 0;
    EnumPrintersA(flags, nullptr, level, nullptr, 0, &needed, &count);
    Ptr list = needed ? MemNewPtr(SInt32(needed)) : nullptr;
    if (!list || !EnumPrintersA(flags, nullptr, level, reinterpret_cast<BYTE*>(list), needed, &needed, &count)) {
        MemDisposePtr(&list);
        UseDefaultPrinter();
        return 0;
    }
    bool found = false;
    for (DWORD i = 0; i < count && !found; ++i) {
        const char* name = level == 4 ? reinterpret_cast<PRINTER_INFO_4A*>(list)[i].pPrinterName
                                      : reinterpret_cast<PRINTER_INFO_5A*>(list)[i].pPrinterName;
        found = name && std::strcmp(name, deviceName) == 0;
    }
    MemDisposePtr(&list);
    if (!found)
        UseDefaultPrinter();
    return found ? 1 : 0;
}

Ptr GetDriverDevMode(SInt32* size)
{
    *size = 0;
    if (!g_printer)
        return nullptr;
    LONG needed = CoverDocumentProperties(nullptr, g_printer, deviceName, nullptr, nullptr, 0);
    if (needed < kPublicDevModeSize)
        return nullptr;
    Ptr block = MemNewPtr(needed);
    if (!block)
        return nullptr;
    if (CoverDocumentProperties(nullptr, g_printer, deviceName, reinterpret_cast<DEVMODEA*>(block), nullptr,
                                DM_OUT_BUFFER) < 0) {
        MemDisposePtr(&block);
        return nullptr;
    }
    *size = needed;
    return block;
}

void FillPrintRecord(THPrint hPrint, HDC infoContext)
{
    if (!hPrint || !*hPrint || !infoContext)
        return;
    prfmt::PrinterMetrics m = {GetDeviceCaps(infoContext, HORZRES),        GetDeviceCaps(infoContext, VERTRES),
                               GetDeviceCaps(infoContext, LOGPIXELSX),     GetDeviceCaps(infoContext, LOGPIXELSY),
                               GetDeviceCaps(infoContext, PHYSICALOFFSETX), GetDeviceCaps(infoContext, PHYSICALOFFSETY),
                               GetDeviceCaps(infoContext, PHYSICALWIDTH),  GetDeviceCaps(infoContext, PHYSICALHEIGHT)};
    SInt16 version = 0, copies = 0;
    if (DevModeSize() >= kPublicDevModeSize) {
        const DEVMODEA* mode = reinterpret_cast<const DEVMODEA*>(*hPrnDevMode);
        version = SInt16(mode->dmDriverVersion);
        copies = mode->dmCopies;
    }
    prfmt::FillRecordFromMetrics(*hPrint, m, version, copies);
}

extern "C" Boolean TBXAPI PrOpen()
{
    EnsureStarted();
    CheckCurrentPrinter();
    HANDLE printer = nullptr;
    if (NamesSet() && OpenPrinterA(deviceName, &printer, nullptr)) {
        PrClose();  // a second PrOpen would otherwise lose the first handle
        g_printer = printer;
        g_error = 0;
        return true;
    }
    PrSetError(-17);
    return false;
}

extern "C" void TBXAPI PrClose()
{
    if (g_printer)
        ClosePrinter(g_printer);
    g_printer = nullptr;
}

namespace {

// An information context of the current printer, with hPrnDevMode's DEVMODE
// when `withDevMode`.
HDC CurrentInfoContext(bool withDevMode)
{
    const DEVMODEA* mode = withDevMode ? LockDevMode() : nullptr;
    HDC ic = CoverCreateIC(driverName, deviceName, outputName, mode);
    if (withDevMode)
        UnlockDevMode();
    return ic;
}

void ZeroRecord(THPrint hPrint) { std::memset(*hPrint, 0, sizeof(TPrint)); }

}  // namespace

extern "C" void TBXAPI PrintDefault(THPrint hPrint)
{
    EnsureStarted();
    if (!hPrint || !*hPrint || !hPrnDevMode) {
        PrSetError(-17);
        return;
    }
    if (!NamesSet()) {
        ZeroRecord(hPrint);
        PrSetError(-17);
        return;
    }
    SInt32 size = 0;
    Ptr driverMode = GetDriverDevMode(&size);
    bool fromDriver = driverMode != nullptr;
    if (fromDriver) {
        if (!ResizeDevMode(size)) {
            MemDisposePtr(&driverMode);
            PrSetError(-17);
            return;
        }
        std::memcpy(*hPrnDevMode, driverMode, size);
        MemDisposePtr(&driverMode);
        validHPrnDevMode = 1;
    } else {
        ClearDevMode();
        validHPrnDevMode = 0;
    }
    HDC ic = CurrentInfoContext(fromDriver);
    if (!ic) {
        PrSetError(-17);
        return;
    }
    ZeroRecord(hPrint);
    FillPrintRecord(hPrint, ic);
    (*hPrint)->prJob.iCopies = 1;
    DeleteDC(ic);
    g_error = 0;
}

extern "C" Boolean TBXAPI PrValidate(THPrint hPrint)
{
    EnsureStarted();
    if (!hPrint || !*hPrint || !hPrnDevMode) {
        PrSetError(-17);
        return false;
    }
    if (!NamesSet()) {
        ZeroRecord(hPrint);
        PrSetError(-17);
        return false;
    }
    SInt32 size = 0;
    Ptr driverMode = GetDriverDevMode(&size);
    bool sameDevice = false;
    if (driverMode && DevModeSize() >= kPublicDevModeSize) {
        const DEVMODEA* ours = reinterpret_cast<const DEVMODEA*>(*hPrnDevMode);
        const DEVMODEA* theirs = reinterpret_cast<const DEVMODEA*>(driverMode);
        sameDevice = strncmp(reinterpret_cast<const char*>(ours->dmDeviceName),
                             reinterpret_cast<const char*>(theirs->dmDeviceName), CCHDEVICENAME) == 0;
    }
    MemDisposePtr(&driverMode);
    if (sameDevice) {
        HDC ic = CurrentInfoContext(true);
        if (!ic) {
            PrSetError(-17);
            return false;
        }
        FillPrintRecord(hPrint, ic);
        DeleteDC(ic);
        g_error = 0;
        return false;
    }
    PrintDefault(hPrint);
    return PrError() == 0;
}

extern "C" void TBXAPI PrSetError(SInt16 error)
{
    g_error = error;
    if (error != 0 && error != iPrAbort)
        Job().failed = true;
}

extern "C" SInt16 TBXAPI PrError()
{
    SInt16 error = g_error;
    g_error = 0;
    return error;
}

extern "C" void TBXAPI PrPicFile(THPrint, void*, void*, void*, void*)
{
    g_error = 0;
}
