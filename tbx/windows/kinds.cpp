#include "windows/windows_internal.h"

#include "include/emulation.h"

// Window kinds by procID: Win32 styles and the kinds whose frame TBX draws.

namespace tbxwin {

WindowState& State()
{
    static WindowState s;
    return s;
}

bool IsDialogFramed(SInt16 procID)
{
    return procID == 1 || procID == 5 || procID == 6;
}

bool IsTopStrip(SInt16 procID)
{
    return procID == 1057 || procID == 1059 || procID == 1984 || procID == 1986;
}

bool IsSideStrip(SInt16 procID)
{
    return procID == 1073 || procID == 1075 || procID == 1992 || procID == 1994;
}

bool IsTbxFramed(SInt16 procID)
{
    return IsDialogFramed(procID) || IsTopStrip(procID) || IsSideStrip(procID);
}

bool IsDocumentKind(SInt16 procID)
{
    switch (procID) {
    case 0: case 4: case 7: case 8: case 9: case 12: case 1024: case 1025: case 1031:
        return true;
    default:
        return false;
    }
}

DWORD StyleFor(SInt16 procID, DWORD* exStyle)
{
    *exStyle = WS_EX_DLGMODALFRAME;
    switch (procID) {
    case 0: case 8: case 1031:
        *exStyle = WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE;
        return 0x44CF0000;
    case 1:
        return 0x80000080;
    case 4: case 1024:
        return 0x44CA0000;
    case 5: case 1043: case 1045:
        return 0x80C00080;
    case 6: case 1042: case 1044:
        return 0x80C80080;
    case 7: case 1040:
        return 0x44C00000;
    case 9: case 1025:
        return 0x44CE0000;
    case 12:
        return 0x44CB0000;
    case 1059: case 1075: case 2037: case 2045:
        return 0x44840000;
    default:
        return 0x44800000;
    }
}

bool IsDialogClass(HWND window)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    return lstrcmpA(name, "EMUDIALOG") == 0;
}

WindowRecord* Live(WindowPtr w)
{
    WindowRecord* r = Peek(w);
    return r && r->port.hWnd && IsWindow(r->port.hWnd) ? r : nullptr;
}

void ScreenToGlobal(RECT* r)
{
    POINT origin = {0, 0};
    ClientToScreen(hMainWnd, &origin);
    OffsetRect(r, -origin.x, -origin.y);
}

void GlobalToScreen(RECT* r)
{
    POINT origin = {0, 0};
    ClientToScreen(hMainWnd, &origin);
    OffsetRect(r, origin.x, origin.y);
}

}  // namespace tbxwin

int TbxSmallCaptionHeight()
{
    return tbxwin::State().smallCaption;
}

bool TbxDragTracking()
{
    return tbxwin::State().dragTracking;
}

bool TbxGrowTracking()
{
    return tbxwin::State().growTracking;
}

void TbxSetZOrderGuard(bool on)
{
    tbxwin::State().zOrderGuard = on;
}

void TbxSetNoErase(bool on)
{
    tbxwin::State().noErase = on;
}

void TbxSetDialogRecordLayout(size_t size, size_t editFieldOffset)
{
    if (size >= sizeof(WindowRecord) && editFieldOffset + sizeof(SInt16) <= size) {
        tbxwin::State().dialogSize = size;
        tbxwin::State().editFieldOffset = editFieldOffset;
    }
}

void TbxSetFreshFront(bool on)
{
    tbxwin::State().freshFront = on;
}

bool TbxFreshFront()
{
    return tbxwin::State().freshFront;
}
