// The file services that the Win32-free layers of the 3D engine need of the
// common library's file layer: the virtual memory blocks' swap files, and
// the model's temporary folder and model file.  The program installs the
// file layer's functions here (InstallVMFiles in the Win32 library).
// Without them nothing is stored in files: blocks stay in memory and the
// folder and file services answer that they cannot be had.
#pragma once

#include <cstdint>

struct VMFileServices {
    // Temporary files of a folder, named by their kind (fixed string list 10000).
    int16_t (*createTmpFile)(int16_t folderId, int16_t kind, int16_t* fileId);
    int16_t (*registerTmpFile)(int16_t folderId, int16_t kind, int16_t* fileId);
    int16_t (*open)(int16_t fileId, int8_t permission);  // 1 read, 2 write, 3 read and write
    int16_t (*close)(int16_t fileId);
    int16_t (*read)(int16_t fileId, int32_t count, void* buffer);
    int16_t (*write)(int16_t fileId, int32_t count, const void* bytes);
    int16_t (*setPosition)(int16_t fileId, int32_t position);
    int16_t (*getEOF)(int16_t fileId, int32_t* length);
    int16_t (*setEOF)(int16_t fileId, int32_t length);
    int16_t (*allocate)(int16_t fileId, int32_t* count);
    int16_t (*lastError)(int16_t fileId, bool clear);
    int16_t (*deleteFile)(int16_t fileId);
    void (*releaseFile)(int16_t* fileId);
    int16_t (*getName)(int16_t fileId, char* name);  // up to 255 characters
    int16_t (*rename)(int16_t fileId, const char* name);
    // Free bytes of the volume that holds the folder; 0 or an error.
    int16_t (*freeBytes)(int16_t folderId, int64_t* bytes);
    // The program's temporary folder (0 while it has none).
    int16_t (*temporaryFolder)();
    // Folders of the 3D views' models.
    int16_t (*createSightFolder)(int16_t view, int16_t* folderId);
    int16_t (*folderLocation)(int16_t folderId, int16_t* volume, int32_t* directory);
    int16_t (*deleteFolderContent)(int16_t folderId);
    int16_t (*deleteFolder)(int16_t folderId);
    void (*releaseFolder)(int16_t* folderId);
    int16_t (*copyFolderFiles)(int16_t fromFolder, int16_t toFolder);
};

// The installed services, or null while none are installed.
const VMFileServices* VMFiles();
// Installs services (all members set); null removes them.
void SetVMFiles(const VMFileServices* services);
