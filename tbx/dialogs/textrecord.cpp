#include "dlginternal.h"

#include <algorithm>

#include "client.h"

// The dialog's own TextEdit record mirrors the current edit item: the
// item's native edit control holds the text, the record follows its
// window, place, text and selection so that the TextEdit calls and the
// programs reading the record see the item.

using namespace tbxdlgi;

bool NewDialogTextRecord(DialogRecord* d)
{
    if (d->textH)
        return true;
    Handle record = MemNewHandle(int32_t(TERecSize(1)), 2);
    Handle text = record ? MemNewHandle(1, 2) : nullptr;
    if (!text) {
        if (record)
            MemDisposeHandle(&record);
        return false;
    }
    d->textH = reinterpret_cast<TEHandle>(record);
    TERec* r = *d->textH;
    r->hText = text;
    r->inPort = &d->window.port;
    return true;
}

void BindDialogTextRecord(DialogRecord* d, HWND edit)
{
    if (!d->textH || !*d->textH)
        return;
    TERec* r = *d->textH;
    r->hEditWnd = edit;
    r->inPort = &d->window.port;
    if (!edit)
        return;
    RECT client;
    GetClientRect(edit, &client);
    MapWindowPoints(edit, WindowOf(d), reinterpret_cast<POINT*>(&client), 2);
    Rect view = {SInt16(client.top), SInt16(client.left), SInt16(client.bottom), SInt16(client.right)};
    r->viewRect = view;
    r->destRect = view;
}

void SyncEditItemRecord(HWND edit, bool withText)
{
    DialogRecord* d = DialogOfWindow(GetParent(edit));
    if (!d || !d->textH || !*d->textH || (*d->textH)->hEditWnd != edit || GetDlgCtrlID(edit) != d->editField + 1)
        return;
    if (withText) {
        Handle text = (*d->textH)->hText;
        LRESULT length = std::clamp<LRESULT>(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 0, 0x7FFF);
        if (!text || !MemSetHandleSize(text, int32_t(length + 1)) || MemLastError() != 0)
            return;
        LRESULT got = SendMessageA(edit, WM_GETTEXT, WPARAM(length + 1), reinterpret_cast<LPARAM>(*text));
        got = std::clamp<LRESULT>(got, 0, length);
        (*text)[got] = 0;
        (*d->textH)->teLength = SInt16(got);
    }
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    (*d->textH)->selStart = SInt16(std::min<DWORD>(start, 0x7FFF));
    (*d->textH)->selEnd = SInt16(std::min<DWORD>(end, 0x7FFF));
}

void DisposeDialogTextRecord(DialogRecord* d)
{
    if (!d->textH)
        return;
    if (*d->textH && (*d->textH)->hText)
        MemDisposeHandle(&(*d->textH)->hText);
    Handle record = reinterpret_cast<Handle>(d->textH);
    MemDisposeHandle(&record);
    d->textH = nullptr;
}
