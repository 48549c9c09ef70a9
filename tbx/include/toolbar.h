#pragma once

// The toolbar: a common-controls toolbar whose buttons stand for menu
// commands, docked along an edge of the frame or floating, customised
// with the system's dialog, its state kept in the program's registry key.

#include <windows.h>

#include "include/tbx_types.h"

extern "C" {
void TBXAPI InitToolControls();
void TBXAPI DisposeToolControls();
void TBXAPI SaveToolBtns();
void TBXAPI SetToolBtnState();
SInt16 TBXAPI ToolBarGetCommandPos(SInt32 command);
SInt16 TBXAPI RemoveCommandFromToolbar(SInt32 command);
void TBXAPI ReInitToolBarExtBitmaps();
}

// Inside TBX.
// The Menu Manager checked or unchecked an item: its button follows.
void TbxToolbarCheckItem(SInt16 menuId, SInt16 item, bool checked);
HWND TbxToolbarWindow();
