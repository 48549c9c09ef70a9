#pragma once

// State the Print Manager's files share: the print error, the job and its
// abort dialog.

#include "include/printing.h"
#include "include/system.h"

#include "format/printrecord.h"

namespace tbxprint {

struct PrintJob {
    THPrint record = nullptr;
    const char* fileName = nullptr;
    prfmt::JobPages pages = {1, 1, 1, 0.0};
    HWND abortDialog = nullptr;
    bool failed = false;  // an error other than 0 and 128 was set during the job
};
PrintJob& Job();

// Starts the printer state when InitGraf has not yet done so.
void EnsureStarted();

// Locks hPrnDevMode and gives its DEVMODE; Unlock after use.
DEVMODEA* LockDevMode();
void UnlockDevMode();
SInt32 DevModeSize();
// Resizes hPrnDevMode; false leaves it as it was.
bool ResizeDevMode(SInt32 size);
// hPrnDevMode back to 148 zero bytes.
void ClearDevMode();
bool NamesSet();
// Copies a printer name into one of the 256-byte name fields, cut to fit.
void CopyPrinterName(char (&field)[256], const char* name);

// The abort dialog: template 1 of the resource libraries.
INT_PTR CALLBACK PrintAbortDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void UpdatePrintAbortDialog(HDC dc, bool forced);
void DrawPrintProgressBar(HDC dc, const RECT& bar, SInt32 filled);
void FitPathToControl(HWND control, char* text, size_t capacity);
BOOL CALLBACK PrintAbortProc(HDC dc, int code);

}  // namespace tbxprint
