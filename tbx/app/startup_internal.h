#pragma once

// Pieces of start-up and shut-down that live in other files of TBX.

#include <string>
#include <vector>

#include "include/tbx_types.h"

void TbxSetFloatRepairOff(bool off);

// The frame (class = program name), "MAIN_WINDOW" and "GENERAL_WINDOW".
bool TbxRegisterWindowClasses(const char* programName);
void TbxUnregisterWindowClasses();

// The document types of the program's strings 6500 ff. under HKEY_CLASSES_ROOT.
void RegisterDocumentTypes(bool doRegister, bool overwrite);

// Windows 95/98 only.
void TbxStartWin16Service();
void TbxStopWin16Service();

// The Apple-event emulation: its registered messages, and the document
// list made from the command line (true when every argument became a
// document of the list).
void TbxRegisterAppleEventMessages();
bool TbxTakeCommandLineDocuments(const std::vector<std::string>& documents);
void TbxDisposeDocuments();
// The document list event (class and list handle), false when none.
bool TbxDocumentListEvent(OSType* eventClass, Handle* list);
