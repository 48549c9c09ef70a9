#pragma once

// The Print Manager over Win32 printing, the print preferences block and
// the printer's device capabilities.

#include <windows.h>

#include <cstddef>

#include "include/quickdraw.h"
#include "include/tbx_types.h"
#include "print/format/printrecord.h"


// PrGeneral blocks.
enum : SInt16 { getRslDataOp = 4, setRslOp = 5, getRotnOp = 8 };
// The job was cancelled by the user.
constexpr SInt16 iPrAbort = 128;
struct TRslRg {
    SInt16 iMin;
    SInt16 iMax;
};
struct TRslRec {
    SInt16 iXRsl;
    SInt16 iYRsl;
};
struct TGnlData {
    SInt16 iOpCode;
    SInt16 iError;
    SInt32 lReserved;
};
struct TGetRslBlk {
    SInt16 iOpCode;
    SInt16 iError;
    SInt32 lReserved;
    SInt16 iRgType;
    TRslRg xRslRg;
    TRslRg yRslRg;
    SInt16 iRslRecCnt;
    TRslRec rgRslRec[27];
};
struct TSetRslBlk {
    SInt16 iOpCode;
    SInt16 iError;
    SInt32 lReserved;
    THPrint hPrint;
    SInt16 iXRsl;
    SInt16 iYRsl;
};
struct TGetRotnBlk {
    SInt16 iOpCode;
    SInt16 iError;
    SInt32 lReserved;
    THPrint hPrint;
    Boolean fLandscape;
    SInt8 bXtra;
};
static_assert(sizeof(TGetRslBlk) == 128 && offsetof(TGetRslBlk, rgRslRec) == 20);

// The public DEVMODE's size: what stands in for a DEVMODE nobody gave.
constexpr SInt32 kPublicDevModeSize = 148;

extern "C" {

// Printer state and switches, exported data.
extern char deviceName[256];
extern char driverName[256];
extern char outputName[256];
extern Handle hPrnDevMode;
extern UInt8 validHPrnDevMode;
extern SInt32 noPrnAbortDlg;
extern SInt32 bUserAbort;
extern UInt8 allColorsToBlack;

Boolean TBXAPI PrOpen();
void TBXAPI PrClose();
void TBXAPI PrintDefault(THPrint hPrint);
Boolean TBXAPI PrValidate(THPrint hPrint);
Boolean TBXAPI PrStlDialog(THPrint hPrint);
void TBXAPI PrGeneral(void* block);
GrafPtr TBXAPI PrOpenDoc(THPrint hPrint, GrafPtr port, void* buffer);
void TBXAPI PrOpenPage(GrafPtr port, Rect* pageFrame);
void TBXAPI PrClosePage(GrafPtr port);
void TBXAPI PrCloseDoc(GrafPtr port);
void TBXAPI PrPicFile(THPrint hPrint, void* port, void* buffer, void* device, void* status);
void TBXAPI PrSetError(SInt16 error);
SInt16 TBXAPI PrError();
HDC TBXAPI CoverCreateIC(const char* driver, const char* device, const char* output, const DEVMODEA* devMode);
BOOL TBXAPI CoverPrintDlg(PRINTDLGA* dialog);

// Print preferences and device capabilities.
Boolean TBXAPI GetPrintPrefs(SInt32* length, Ptr* block);
Boolean TBXAPI SetPrintPrefs(SInt32 length, const void* block);
UInt8 TBXAPI MergePrintPrefs(SInt32 length, const void* block);
SInt32 TBXAPI GetDevCaps(SInt32 capability, char* output, const DEVMODEA* devMode);
SInt32 TBXAPI SetDevMode(DEVMODEA* devMode);
UInt8 TBXAPI NeedAllColorsToBlack();
UInt8 TBXAPI CheckPaperSize(THPrint hPrint);

}  // extern "C"

// Inside TBX.
// The print start and end: QuickDraw's InitGraf and CloseGraf run them.
void TbxPrintStart();
void TbxPrintEnd();
HDC CoverCreateDC(const char* driver, const char* device, const char* output, const DEVMODEA* devMode);
int CoverDeviceCapabilities(const char* device, const char* port, WORD capability, char* output, const DEVMODEA* devMode);
LONG CoverDocumentProperties(HWND window, HANDLE printer, const char* device, DEVMODEA* output, DEVMODEA* input, DWORD mode);
void UseDefaultPrinter();
int CheckCurrentPrinter();
// The driver's DEVMODE in a new pointer block (size in *size), or null.
Ptr GetDriverDevMode(SInt32* size);
void FillPrintRecord(THPrint hPrint, HDC infoContext);
// The printer handle open between PrOpen and PrClose, or null.
HANDLE TbxPrinterHandle();
void TbxSetPrinterHandle(HANDLE printer);
// Moves a dialog relative to a reference window (n = -1: top-right corner
// of its client area; n >= 2: centred, a 1/n of the free height down).
void PlaceDialogWindow(HWND dialog, HWND reference, int n);
