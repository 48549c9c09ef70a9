#pragma once

// The application's callbacks, registered once before the emulation
// starts.  Every slot may be empty; each call site uses its default then.

#include <windows.h>

#include "include/tbx_types.h"

extern "C" {
typedef Boolean(TBXAPI* FileKindProcPtr)(const char* fullPath, SInt16* index, char* extension, OSType* type, OSType* creator);
typedef SInt32(TBXAPI* TabWidthProcPtr)(const TEXTMETRICA* metrics);
typedef SInt16(TBXAPI* WindowIconProcPtr)(void* window, SInt32 refCon, SInt16 smallIcon);
typedef Boolean(TBXAPI* QuitProcPtr)(SInt32 reserved);
typedef Boolean(TBXAPI* PaletteWindowProcPtr)(void* window, void* colourWindow);
typedef void(TBXAPI* DrawWindowNowProcPtr)(void* window, SInt16 savedScreen);
typedef void(TBXAPI* LiveResizeProcPtr)(void* window);
typedef void(TBXAPI* MaxTrackProcPtr)(void* window, MINMAXINFO* info);
// widthHeight points to two values, width then height.
typedef Boolean(TBXAPI* ZoomSizeProcPtr)(void* window, SInt32* widthHeight);
typedef void(TBXAPI* ActivationProcPtr)(SInt16 code);
typedef void(TBXAPI* MenuHelpProcPtr)(SInt16 kind, SInt16 menuId, SInt16 item, char* text);
typedef void(TBXAPI* RegisterServerProcPtr)(SInt16 doRegister);
typedef Boolean(TBXAPI* MessageHookProcPtr)(MSG* message, Boolean onlyUpdate);
typedef Boolean(TBXAPI* MenuShortcutProcPtr)(EventRecord* keyEvent);
typedef Boolean(TBXAPI* KeyFilterProcPtr)(EventRecord* keyEvent, void* dialog, Boolean onlyUpdate);
typedef void(TBXAPI* ModalStateProcPtr)(SInt16 begins);
typedef Boolean(TBXAPI* ToolbarImagesProcPtr)(SInt16* groups, SInt16* counts, HBITMAP* bitmaps, SInt16* count);
typedef Boolean(TBXAPI* SubmenuParentProcPtr)(SInt32 command, SInt32* parentMenu, SInt32* item);
typedef Boolean(TBXAPI* CommandToMenuProcPtr)(SInt32 command, SInt32* menuId, SInt32* item);
typedef SInt32(TBXAPI* CommandTranslateProcPtr)(SInt32 command);
typedef SInt32(TBXAPI* StoredButtonToCommandProcPtr)(SInt32 a, SInt32 b, SInt16 c, SInt16 d);
typedef Boolean(TBXAPI* CommandToStoredButtonProcPtr)(SInt32 command, SInt32* a, SInt32* b, SInt16* c, SInt16* d);
}

struct TbxAppInterface {
    FileKindProcPtr fileKind;                        // 0
    TabWidthProcPtr tabWidth;                        // 1
    WindowIconProcPtr windowIcon;                    // 2
    QuitProcPtr quit;                                // 3
    PaletteWindowProcPtr paletteWindow;              // 4
    DrawWindowNowProcPtr drawWindowNow;              // 5
    LiveResizeProcPtr liveResize;                    // 6
    MaxTrackProcPtr maxTrack;                        // 7
    ZoomSizeProcPtr zoomSize;                        // 8
    ActivationProcPtr activation;                    // 9
    MenuHelpProcPtr menuHelp;                        // 10
    RegisterServerProcPtr registerServer;            // 11
    MessageHookProcPtr messageHook;                  // 12
    MenuShortcutProcPtr menuShortcut;                // 13
    KeyFilterProcPtr keyFilter;                      // 14
    ModalStateProcPtr modalState;                    // 15
    ToolbarImagesProcPtr toolbarImages;              // 16
    SubmenuParentProcPtr submenuParent;              // 17
    CommandToMenuProcPtr commandToMenu;              // 18
    CommandTranslateProcPtr commandTranslate;        // 19
    StoredButtonToCommandProcPtr storedButtonToCommand;  // 20
    CommandToStoredButtonProcPtr commandToStoredButton;  // 21
};
static_assert(sizeof(TbxAppInterface) == 22 * sizeof(void*));

// Never null; empty slots are null pointers.
const TbxAppInterface* TbxApplicationInterface();

// Calls that report the defaults of empty slots.
Boolean TbxAskQuit();
void TbxTellActivation(SInt16 code);

extern "C" {
void TBXAPI SetApplicationInterface(
    FileKindProcPtr, TabWidthProcPtr, WindowIconProcPtr, QuitProcPtr, PaletteWindowProcPtr,
    DrawWindowNowProcPtr, LiveResizeProcPtr, MaxTrackProcPtr, ZoomSizeProcPtr, ActivationProcPtr,
    MenuHelpProcPtr, RegisterServerProcPtr, MessageHookProcPtr, MenuShortcutProcPtr, KeyFilterProcPtr,
    ModalStateProcPtr, ToolbarImagesProcPtr, SubmenuParentProcPtr, CommandToMenuProcPtr,
    CommandTranslateProcPtr, StoredButtonToCommandProcPtr, CommandToStoredButtonProcPtr);
int TBXAPI MapCommandIDToMenuPos(SInt32 command, SInt16* menuId, SInt16* item, Boolean translate);
}
