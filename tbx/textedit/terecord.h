#pragma once

// Inside the record side of TextEdit: the class registration, the scrap,
// undo and the clipboard messages of the edit window.

#include <windows.h>

#include "include/textedit.h"

bool TeRegisterClass();
void TeUnregisterClass();
bool TeClassRegistered();

// Undo (EM_UNDO, WM_UNDO): 1 done, 0 nothing to undo or refused.
LRESULT TeUndo(HWND window);
// WM_COPY: the selection as CF_TEXT; false when the clipboard refused it.
bool TeCopyToClipboard(HWND window);
// WM_PASTE: the clipboard's CF_TEXT replaces the selection unchanged.
void TePasteFromClipboard(HWND window);

// Redraws the part of a window inside portArea (port coordinates; null:
// the whole window) within the port's visible and clip regions.
void TeRepaintWithin(HWND window, GrafPtr port, const Rect* portArea, bool erase);

// The TextEdit scrap.
Handle& TeScrap();
SInt32& TeScrapLength();
// The record's window when it is a TEXTEDIT window (edit-window record).
HWND TeEditWindow(TEHandle hTE);
