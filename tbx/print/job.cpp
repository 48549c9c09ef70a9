#include <windows.h>

#include <cstring>

#include "include/emulation.h"
#include "include/printing.h"
#include "include/resources.h"
#include "include/text.h"
#include "print/printstate.h"
#include "quickdraw/qdinternal.h"

#include "client.h"

// A print job: the printer DC behind a print port, page by page, with the
// abort dialog and the abort procedure.

using namespace tbxprint;

namespace {

constexpr int kAbortDialogTemplate = 1;

GrafPtr g_ownPort = nullptr;  // the port PrOpenDoc allocated, freed by PrCloseDoc

bool HasPalette(HDC dc) { return (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0; }

void SelectPortPalette(GrafPtr port)
{
    if (!HasPalette(port->hDC))
        return;
    if (!port->hPalette)
        port->hPalette = GetScreenDevicePalette();
    SelectPalette(port->hDC, port->hPalette, FALSE);
    RealizePalette(port->hDC);
}

// Stock objects in the DC while the driver starts or ends a page or the
// document.
void SelectDefaultObjects(HDC dc)
{
    if (HasPalette(dc))
        SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, hLargeFont ? hLargeFont : GetStockObject(SYSTEM_FONT));
}

void SelectPortObjects(GrafPtr port)
{
    SelectPortPalette(port);
    if (port->hBrush)
        SelectObject(port->hDC, port->hBrush);
    if (port->hFont)
        SelectObject(port->hDC, port->hFont);
    if (port->hPen)
        SelectObject(port->hDC, port->hPen);
}

void ApplyDrawingState(GrafPtr port)
{
    HDC dc = port->hDC;
    PenMode(port->pnMode);
    SetMapMode(dc, MM_TEXT);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE);
    SetBkColor(dc, Rgb2Cref(&port->rgbBkColor, port));
    SetTextColor(dc, Rgb2Cref(&port->rgbFgColor, port));
    if (port->clipRgn && qdi::RegionToWin32(port->clipRgn))
        SelectClipRgn(dc, (*port->clipRgn)->hRgn);
}

// The job's page numbers, read again from its record.
void ReadPageNumbers()
{
    PrintJob& job = Job();
    if (job.record && *job.record) {
        job.pages.first = (*job.record)->prJob.iFstPage;
        job.pages.last = (*job.record)->prJob.iLstPage;
    }
}

bool UserAborted(HDC dc)
{
    PrintAbortProc(dc, 0);
    if (!bUserAbort)
        return false;
    PrSetError(iPrAbort);
    return true;
}

void UndoOpenDoc(HDC dc)
{
    if (Job().abortDialog)
        DestroyWindow(Job().abortDialog);
    Job() = PrintJob();
    DeleteDC(dc);
    EnableWindow(hFrameWnd, TRUE);
    PrSetError(-17);
}

}  // namespace

namespace tbxprint {

BOOL CALLBACK PrintAbortProc(HDC, int)
{
    if (noPrnAbortDlg || bUserAbort)
        return FALSE;
    UpdatePrintAbortDialog(nullptr, false);
    MSG msg;
    while (!bUserAbort && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (Job().abortDialog && IsDialogMessageA(Job().abortDialog, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return bUserAbort ? FALSE : TRUE;
}

}  // namespace tbxprint

extern "C" GrafPtr TBXAPI PrOpenDoc(THPrint hPrint, GrafPtr port, void*)
{
    EnsureStarted();
    if (!hPrint || !*hPrint || !hPrnDevMode || !NamesSet()) {
        PrSetError(-17);
        return nullptr;
    }
    const DEVMODEA* mode = validHPrnDevMode ? LockDevMode() : nullptr;
    HDC dc = CoverCreateDC(driverName, deviceName, outputName, mode);
    if (mode)
        UnlockDevMode();
    if (!dc) {
        PrSetError(-17);
        return nullptr;
    }
    PrintJob& job = Job();
    job = PrintJob();
    job.record = hPrint;
    bUserAbort = 0;
    job.fileName = (*hPrint)->prJob.pFileName;
    job.pages.first = job.pages.current = (*hPrint)->prJob.iFstPage;
    job.pages.last = (*hPrint)->prJob.iLstPage;
    job.pages.fraction = 0;
    EnableWindow(hFrameWnd, FALSE);

    if (!noPrnAbortDlg) {
        if (SetAbortProc(dc, PrintAbortProc) < 1 ||
            !CreateDialogParamA(GetResInstance(), MAKEINTRESOURCEA(kAbortDialogTemplate), hFrameWnd,
                                PrintAbortDialogProc, 0)) {
            UndoOpenDoc(dc);
            return nullptr;
        }
    }
    char programName[256] = "";
    LoadResString(32769, programName, sizeof programName);
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = programName;
    info.lpszOutput = job.fileName;
    if (StartDocA(dc, &info) <= 0) {
        UndoOpenDoc(dc);
        return nullptr;
    }
    if (!port) {
        port = reinterpret_cast<GrafPtr>(MemNewPtr(sizeof(GrafPort), 2));
        if (!port) {
            EndDoc(dc);
            UndoOpenDoc(dc);
            return nullptr;
        }
        g_ownPort = port;
    }
    const Rect page = (*hPrint)->prInfo.rPage;
    port->portKind = kPortPrinter;
    OpenPort(port);
    port->portRect = page;
    port->portBits.bounds = page;
    if (!port->visRgn)
        port->visRgn = NewRgn();
    if (!port->clipRgn)
        port->clipRgn = NewRgn();
    RectRgn(port->visRgn, &page);
    RectRgn(port->clipRgn, &page);
    port->hDC = dc;
    qd.thePort = port;
    qd.screenBits.bounds = page;

    SelectPortPalette(port);
    qdi::SelectFont(port, port->txSize, port->txFace, port->txFont, 0);
    qdi::SelectBrush(port, port->pnPat);
    qdi::SelectPen(port, port->pnSize.h, Rgb2Cref(&port->rgbFgColor, port));
    ApplyDrawingState(port);
    PrSetError(0);
    return port;
}

extern "C" void TBXAPI PrOpenPage(GrafPtr port, Rect*)
{
    GrafPtr current = qd.thePort;
    if (!port || !port->hDC || !current || !current->hDC) {
        PrSetError(-17);
        return;
    }
    HDC dc = current->hDC;
    if (UserAborted(dc))
        return;
    SelectDefaultObjects(dc);
    int started = StartPage(dc);
    SelectPortObjects(current);
    if (bUserAbort) {
        PrSetError(iPrAbort);
        return;
    }
    ApplyDrawingState(current);
    ReadPageNumbers();
    prfmt::OpenPageProgress(&Job().pages);
    if (UserAborted(dc))
        return;
    PrSetError(started > 0 ? 0 : -17);
}

extern "C" void TBXAPI PrClosePage(GrafPtr port)
{
    if (!port || port != qd.thePort || !port->hDC) {
        PrSetError(-17);
        return;
    }
    HDC dc = port->hDC;
    if (UserAborted(dc))
        return;
    SelectDefaultObjects(dc);
    int ended = EndPage(dc);
    SelectPortObjects(port);
    if (bUserAbort) {
        PrSetError(iPrAbort);
        return;
    }
    ApplyDrawingState(port);
    prfmt::ClosePageProgress(&Job().pages);
    PrintAbortProc(dc, 0);
    if (bUserAbort || ended == SP_APPABORT || ended == SP_USERABORT)
        PrSetError(iPrAbort);
    else
        PrSetError(ended > 0 ? 0 : -17);
}

extern "C" void TBXAPI PrCloseDoc(GrafPtr port)
{
    if (!port || !port->hDC) {
        EnableWindow(hFrameWnd, TRUE);
        PrSetError(-17);
        return;
    }
    HDC dc = port->hDC;
    bool failed = Job().failed;
    int ended = -1;
    if (!failed) {
        SelectDefaultObjects(dc);
        ended = bUserAbort ? AbortDoc(dc) : EndDoc(dc);
        SelectPortObjects(port);
    }
    EnableWindow(hFrameWnd, TRUE);
    if (Job().abortDialog)
        DestroyWindow(Job().abortDialog);
    if (port == qd.thePort && TbxDeskPort()->portKind == kPortDesk)
        MSetPort(TbxDeskPort());
    ClosePort(port);
    if (port == g_ownPort) {
        Ptr storage = reinterpret_cast<Ptr>(port);
        MemDisposePtr(&storage);
        g_ownPort = nullptr;
    }
    Job() = PrintJob();
    PrSetError(ended >= 0 ? 0 : -17);
}
