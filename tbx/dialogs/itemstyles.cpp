#include "include/dialogs.h"

#include "dlgtemplate.h"

extern "C" DWORD TBXAPI GetDialogItemWindowStyle(SInt16 code)
{
    return tbxdlg::ItemWindowStyle(code);
}
