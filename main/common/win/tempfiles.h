// Temporary files and folders in the program's temporary folder, named
// from the fixed string list 10000, and the file form of the FTIo stream.
#pragma once

#include <cstdint>

#include "ftio.h"

struct FTFolderIds {
    int16_t temporary;  // set by the program once its temporary folder is known
    int16_t projectA;   // two further folders of the project-file code
    int16_t projectB;
};
FTFolderIds& FTFolders();

int16_t FTInit();
int16_t FTCreateTmpFile(int16_t folderId, int16_t number, int16_t* fileId);
int16_t FTRegisterTmpFile(int16_t folderId, int16_t number, int16_t* fileId);
int16_t FTCreateTmpFolder(int16_t number, bool clear, int16_t* folderId);
int16_t FTCreateSightfolder(int16_t number, int16_t* folderId);
// Empties a folder only when it is one of the program's temporary folders:
// its path holds the marker text (localised string 707/7) and lies within
// the temporary folder; -36 otherwise.
int16_t FTClearTmpFolder(int16_t folderId, bool keepAtNames, bool closeOpenFiles);
int16_t FTCopyFolderFiles(int16_t sourceFolderId, int16_t targetFolderId);
int32_t FTGetTmpFreeSpace();
int16_t FTCreateScratchFile(int16_t fileId);
int16_t FTRenameScratchFile(int16_t fileId, uint32_t fileType, uint32_t creator);
int16_t FTCloneFileId(int16_t folderId, int16_t fileId, int16_t* cloneId);
int16_t FTIoInitFile(FTIo* io, bool reading, int16_t fileId);
