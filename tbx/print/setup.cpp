#include <windows.h>
#include <winspool.h>

#include <cstring>

#include "include/dialogs.h"
#include "include/printing.h"
#include "include/windowmgr.h"
#include "print/format/printlayout.h"
#include "print/printstate.h"

#include "client.h"

// The print setup dialog and PrGeneral's resolution and orientation calls.

using namespace tbxprint;

namespace {

constexpr char kDialogId[] = "DLGID";
constexpr ULONG_PTR kSetupDialogId = 2;

UINT_PTR CALLBACK PageSetupHookProc(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowProperty(dialog, kDialogId, reinterpret_cast<HANDLE>(kSetupDialogId));
        PlaceDialogWindow(dialog, GetDesktopWindow(), 3);
        return TRUE;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
        SaveAndRestoreUnderDialog(dialog, message, lParam);
        return FALSE;
    case WM_DESTROY:
        RemoveWindowProperty(dialog, kDialogId);
        return FALSE;
    default:
        return FALSE;
    }
}

// A movable global copy of `size` bytes.
HGLOBAL GlobalCopy(const void* data, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (block && data) {
        std::memcpy(GlobalLock(block), data, size);
        GlobalUnlock(block);
    }
    return block;
}

HGLOBAL MakeDevNames()
{
    size_t driver = std::strlen(driverName) + 1, device = std::strlen(deviceName) + 1, output = std::strlen(outputName) + 1;
    HGLOBAL block = GlobalCopy(nullptr, sizeof(DEVNAMES) + driver + device + output);
    if (!block)
        return nullptr;
    auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
    char* base = reinterpret_cast<char*>(names);
    names->wDriverOffset = sizeof(DEVNAMES);
    names->wDeviceOffset = WORD(names->wDriverOffset + driver);
    names->wOutputOffset = WORD(names->wDeviceOffset + device);
    names->wDefault = 0;
    std::memcpy(base + names->wDriverOffset, driverName, driver);
    std::memcpy(base + names->wDeviceOffset, deviceName, device);
    std::memcpy(base + names->wOutputOffset, outputName, output);
    GlobalUnlock(block);
    return block;
}

}  // namespace

void PlaceDialogWindow(HWND dialog, HWND reference, int n)
{
    if (!dialog || (n < 2 && n != -1))
        return;
    RECT self, window, client;
    GetWindowRect(dialog, &self);
    GetWindowRect(reference, &window);
    GetClientRect(reference, &client);
    MapWindowPoints(reference, nullptr, reinterpret_cast<POINT*>(&client), 2);
    int32_t left, top;
    if (prfmt::PlaceDialogBox(n, {window.left, window.top, window.right, window.bottom},
                              {client.left, client.top, client.right, client.bottom}, self.right - self.left,
                              self.bottom - self.top, &left, &top))
        SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

extern "C" Boolean TBXAPI PrStlDialog(THPrint hPrint)
{
    EnsureStarted();
    if (!hPrint || !hPrnDevMode)
        return false;
    PRINTDLGA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetDialogParentWindow();
    dialog.Flags = PD_PRINTSETUP | PD_ENABLESETUPHOOK;
    dialog.lpfnSetupHook = PageSetupHookProc;
    // Wine's print setup dialog calls the print hook, never the setup hook;
    // Windows calls no print hook in setup mode, so naming it too is harmless.
    dialog.Flags |= PD_ENABLEPRINTHOOK;
    dialog.lpfnPrintHook = PageSetupHookProc;
    if (validHPrnDevMode) {
        const DEVMODEA* mode = LockDevMode();
        dialog.hDevMode = GlobalCopy(mode, size_t(mode->dmSize) + mode->dmDriverExtra);
        UnlockDevMode();
    }
    if (NamesSet())
        dialog.hDevNames = MakeDevNames();
    if (!CoverPrintDlg(&dialog)) {
        if (dialog.hDevMode)
            GlobalFree(dialog.hDevMode);
        if (dialog.hDevNames)
            GlobalFree(dialog.hDevNames);
        return false;
    }
    PrClose();
    if (const auto* names = dialog.hDevNames ? static_cast<const DEVNAMES*>(GlobalLock(dialog.hDevNames)) : nullptr) {
        const char* base = reinterpret_cast<const char*>(names);
        CopyPrinterName(deviceName, base + names->wDeviceOffset);
        CopyPrinterName(driverName, base + names->wDriverOffset);
        CopyPrinterName(outputName, base + names->wOutputOffset);
        GlobalUnlock(dialog.hDevNames);
    }
    if (dialog.hDevNames)
        GlobalFree(dialog.hDevNames);
    if (const auto* mode = dialog.hDevMode ? static_cast<const DEVMODEA*>(GlobalLock(dialog.hDevMode)) : nullptr) {
        SInt32 size = SInt32(mode->dmSize) + mode->dmDriverExtra;
        validHPrnDevMode = 1;
        if (ResizeDevMode(size))
            std::memcpy(*hPrnDevMode, mode, size);
        GlobalUnlock(dialog.hDevMode);
    } else {
        ClearDevMode();
    }
    if (dialog.hDevMode)
        GlobalFree(dialog.hDevMode);
    PrOpen();
    PrValidate(hPrint);
    return PrError() == 0;
}

namespace {

void RefuseBlock(TGnlData* block)
{
    block->iError = -1;
    PrSetError(-192);
}

void GetResolutions(TGetRslBlk* block)
{
    int count = CoverDeviceCapabilities(deviceName, outputName, DC_ENUMRESOLUTIONS, nullptr, nullptr);
    Ptr list = count > 0 ? MemNewPtr(SInt32(count) * 2 * sizeof(LONG)) : nullptr;
    if (list && CoverDeviceCapabilities(deviceName, outputName, DC_ENUMRESOLUTIONS, list, nullptr) != -1) {
        const LONG* pairs = reinterpret_cast<const LONG*>(list);
        block->iRgType = 1;
        block->xRslRg = {0, 0};
        block->yRslRg = {0, 0};
        block->iRslRecCnt = SInt16(count < 27 ? count : 27);
        for (int i = 0; i < block->iRslRecCnt; ++i)
            block->rgRslRec[i] = {SInt16(pairs[2 * i]), SInt16(pairs[2 * i + 1])};
        MemDisposePtr(&list);
        PrSetError(0);
        return;
    }
    MemDisposePtr(&list);
    const DEVMODEA* mode = validHPrnDevMode ? LockDevMode() : nullptr;
    HDC ic = CoverCreateIC(driverName, deviceName, outputName, mode);
    if (mode)
        UnlockDevMode();
    if (!ic) {
        RefuseBlock(reinterpret_cast<TGnlData*>(block));
        return;
    }
    block->iRgType = 1;
    block->xRslRg = {0, 0};
    block->yRslRg = {0, 0};
    block->iRslRecCnt = 1;
    block->rgRslRec[0] = {SInt16(GetDeviceCaps(ic, LOGPIXELSX)), SInt16(GetDeviceCaps(ic, LOGPIXELSY))};
    DeleteDC(ic);
    PrSetError(0);
}

void SetResolution(TSetRslBlk* block)
{
    if (!validHPrnDevMode) {
        RefuseBlock(reinterpret_cast<TGnlData*>(block));
        return;
    }
    DEVMODEA* mode = LockDevMode();
    mode->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
    mode->dmPrintQuality = block->iXRsl;
    mode->dmYResolution = block->iYRsl;
    bool taken = SetDevMode(mode) != 0;
    bool exact = mode->dmPrintQuality == block->iXRsl && mode->dmYResolution == block->iYRsl;
    UnlockDevMode();
    if (!taken) {
        RefuseBlock(reinterpret_cast<TGnlData*>(block));
        return;
    }
    if (exact) {
        if (block->hPrint && *block->hPrint) {
            (*block->hPrint)->prInfo.iHRes = block->iXRsl;
            (*block->hPrint)->prInfo.iVRes = block->iYRsl;
        }
    } else {
        block->iError = 1;
    }
    PrSetError(0);
}

void GetRotation(TGetRotnBlk* block)
{
    block->fLandscape = 0;
    block->bXtra = 0;
    if (validHPrnDevMode) {
        block->fLandscape = LockDevMode()->dmOrientation == DMORIENT_LANDSCAPE;
        UnlockDevMode();
        PrSetError(0);
        return;
    }
    HDC ic = CoverCreateIC(driverName, deviceName, outputName, nullptr);
    if (!ic) {
        RefuseBlock(reinterpret_cast<TGnlData*>(block));
        return;
    }
    block->fLandscape = SInt16(GetDeviceCaps(ic, HORZRES)) > SInt16(GetDeviceCaps(ic, VERTRES));
    DeleteDC(ic);
    PrSetError(0);
}

}  // namespace

extern "C" void TBXAPI PrGeneral(void* data)
{
    EnsureStarted();
    auto* block = static_cast<TGnlData*>(data);
    if (!block) {
        PrSetError(-192);
        return;
    }
    if (!hPrnDevMode || !NamesSet()) {
        RefuseBlock(block);
        return;
    }
    block->iError = 0;
    block->lReserved = 0;
    switch (block->iOpCode) {
    case getRslDataOp:
        GetResolutions(static_cast<TGetRslBlk*>(data));
        break;
    case setRslOp:
        SetResolution(static_cast<TSetRslBlk*>(data));
        break;
    case getRotnOp:
        GetRotation(static_cast<TGetRotnBlk*>(data));
        break;
    default:
        block->iError = 2;
        PrSetError(0);
        break;
    }
}
