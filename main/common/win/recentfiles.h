// The project files (plans) and library-part files (symbols) used last,
// kept as alias records for the recent-files menu and saved in the
// registry with the remembered web addresses and library folders.
#pragma once

#include <cstdint>

#include "client.h"

enum : int32_t { kPlanMaxDefault = 4, kPlanMaxLimit = 10, kSymbolMaxDefault = 12, kSymbolMaxLimit = 16 };
enum : uint16_t { kPlanCommandBase = 0x2101, kSymbolCommandBase = 0x2108 };

struct RecentFileSettings {
    int32_t planMax;
    int32_t symbolMax;
};
RecentFileSettings& RecentFileMaxima();

// One item of the recent-files menu: the text and the command word (0 for
// the separator "-").
struct RecentFileItem {
    char text[264];
    uint16_t command;
};

bool InitRecentFiles();
bool LoadRecentFiles();
void SaveRecentFiles();
void DisposeRecentFiles();
// Records a file as the most recent of its kind.
void UpdateRecentFilesMenu(bool plan, int16_t fileId);
// Registers the file (it must exist) and records it as a plan.
int16_t AddRecentFile(int16_t folderId, const char* name);
// The file of a recent-files command, registered under a new id; -43
// (reported) when it is gone.
int16_t OpenRecentFile(uint16_t command, int16_t* fileId);
// Enables the plan items with the open command, the symbol items with the
// open-library-part command, and the clear command when there are entries.
void EnableRecentFileItems();
int32_t CountRecentFiles(bool plan);
// The full path of entry n (from 0) of a kind.
bool GetRecentFilePath(bool plan, int32_t n, char* path);
// The menu items in order: plans, a separator when both kinds are
// present, symbols; texts shortened in the middle to a third of the
// screen width in the menu font.  Returns the number written.
int32_t RecentFileMenuItems(RecentFileItem* items, int32_t maximum);
