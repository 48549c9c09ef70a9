#include <cstdio>
#include <cstring>
#include <string>

#include "recentfiles.h"

#include <windows.h>
#include <shlobj.h>

#include "include/files.h"
#include "include/menus.h"
#include "include/registry.h"
#include "include/resources.h"

#include "appshell.h"
#include "chstrings.h"
#include "filelayer.h"
#include "reports.h"
#include "stringlists.h"

namespace {

constexpr int kSlots = 26;
struct Slot {
    int32_t offset;
    int32_t length;
};
struct RecentTable {
    int32_t planCount;
    int32_t symbolCount;
    Slot slots[kSlots];
};
static_assert(sizeof(RecentTable) == 216);

Handle table = nullptr;
Handle aliases = nullptr;
// The leading items of the recent-files menu that are ours.
int16_t itemsShown = 0;

constexpr int16_t kRecentFilesMenu = 160;
constexpr uint32_t kOpenCommand = 514, kOpenLibPartCommand = 523, kClearRecentCommand = 531;
RecentFileSettings maxima = {kPlanMaxDefault, kSymbolMaxDefault};

RecentTable* Table() { return reinterpret_cast<RecentTable*>(*table); }
int32_t FirstSlot(bool plan) { return plan ? 0 : maxima.planMax; }
int32_t& Count(bool plan) { return plan ? Table()->planCount : Table()->symbolCount; }
int32_t Maximum(bool plan) { return plan ? maxima.planMax : maxima.symbolMax; }

// Names of the registry key and values: the program's strings, else
// their English texts.
std::string Text(UInt32 id, const char* fallback)
{
    char buffer[128];
    const int n = LoadResString(id, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, size_t(n)) : std::string(fallback);
}

std::string Key() { return Text(32002, "Recent File List"); }

std::string ValueName(UInt32 id, const char* fallback, int n)
{
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%1d.", n);
    return Text(id, fallback) + suffix;
}

bool SlotPath(int32_t slot, char* path)
{
    path[0] = 0;
    const Slot& s = Table()->slots[slot];
    if (s.length <= 0 || s.offset < 0 || s.offset + s.length > MemHandleSize(aliases))
        return false;
    Handle alias = MemNewHandle(s.length);
    if (!alias)
        return false;
    std::memcpy(*alias, *aliases + s.offset, size_t(s.length));
    const bool ok = GetAliasPath(alias, path, MAX_PATH) == 0;
    MemDisposeHandle(&alias);
    return ok;
}

// Appends the alias of a path to the store; false when it cannot be made.
bool AppendAlias(const char* path, Slot* slot)
{
    AliasHandle alias = nullptr;
    if (NewAliasMinimalFromFullPath(SInt16(std::strlen(path)), path, nullptr, nullptr, &alias) || !alias)
        return false;
    slot->offset = MemHandleSize(aliases);
    slot->length = MemHandleSize(alias);
    MemAppendBytes(aliases, *alias, slot->length);
    MemDisposeHandle(&alias);
    return MemLastError() == 0;
}

void RemoveAlias(const Slot& removed)
{
    MemRemoveBytes(aliases, removed.offset, removed.length);
    RecentTable* t = Table();
    for (Slot& s : t->slots)
        if (s.length > 0 && s.offset > removed.offset)
            s.offset -= removed.length;
}

void LoadKind(bool plan, UInt32 id, const char* base)
{
    const std::string key = Key();
    for (int n = 1; n <= Maximum(plan); ++n) {
        char path[MAX_PATH + 1] = {};
        DWORD size = MAX_PATH;
        if (!GetRegistryData(key.c_str(), nullptr, ValueName(id, base, n).c_str(), path, &size, REG_SZ))
            break;
        path[MAX_PATH] = 0;
        Slot slot;
        if (!AppendAlias(path, &slot))
            break;
        Table()->slots[FirstSlot(plan) + Count(plan)++] = slot;
    }
}

void LoadList(UInt32 id, const char* base, int32_t maximum, bool urls)
{
    const std::string key = Key();
    for (int n = 1; n <= maximum; ++n) {
        char text[1025] = {};
        DWORD size = 1024;
        if (!GetRegistryData(key.c_str(), nullptr, ValueName(id, base, n).c_str(), text, &size, REG_SZ))
            break;
        // Stored most recent first: appended at the end to keep the order.
        RememberedLists& lists = TheRememberedLists();
        Handle& list = urls ? lists.urls : lists.libraries;
        if (!list)
            list = MemNewHandle(0);
        if (list && CountStringListItems(list) < maximum && text[0])
            MemAppendBytes(list, text, int32_t(std::strlen(text) + 1));
    }
}

int32_t ReadMaximum(UInt32 id, const char* name, int32_t current, int32_t limit)
{
    DWORD value = DWORD(current), size = sizeof value;
    GetRegistryData(Key().c_str(), nullptr, Text(id, name).c_str(), &value, &size, REG_DWORD);
    return int32_t(value) < 0 ? 0 : int32_t(value) > limit ? limit : int32_t(value);
}

void WriteMaximum(UInt32 id, const char* name, int32_t value)
{
    const DWORD v = DWORD(value);
    SetRegistryData(Key().c_str(), nullptr, Text(id, name).c_str(), &v, sizeof v, REG_DWORD);
}

void SaveList(Handle list, UInt32 id, const char* base, int32_t limit)
{
    const std::string key = Key();
    const int32_t count = CountStringListItems(list);
    for (int n = 1; n <= limit; ++n) {
        const std::string name = ValueName(id, base, n);
        char text[1025] = {};
        if (n <= count) {
            int32_t length = sizeof text;
            GetStringListItem(list, n, text, &length, false, false);
        } else if (!GetRegistryData(key.c_str(), nullptr, name.c_str(), nullptr, nullptr, REG_SZ)) {
            break;
        }
        SetRegistryData(key.c_str(), nullptr, name.c_str(), text, DWORD(std::strlen(text) + 1), REG_SZ);
    }
}

// The path shortened in the middle to fit the width in the menu font.
void ItemText(const char* path, char* text)
{
    CHStringCopy(text, path, 41);
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    HDC dc = GetDC(nullptr);
    if (!dc)
        return;
    HFONT font = SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)
                     ? CreateFontIndirectA(&metrics.lfMenuFont)
                     : nullptr;
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    const int limit = GetSystemMetrics(SM_CXSCREEN) / 3;
    std::string s = path;
    auto width = [&](const std::string& t) {
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, t.c_str(), int(t.size()), &size);
        return int(size.cx);
    };
    for (size_t cut = 0; cut < s.size() && width(s) > limit; ++cut) {
        const std::string original = path;
        const size_t keep = original.size() - cut;
        s = original.substr(0, keep / 2) + "..." + original.substr(original.size() - (keep - keep / 2));
    }
    std::snprintf(text, 264, "%s", s.c_str());
    SelectObject(dc, old);
    if (font)
        DeleteObject(font);
    ReleaseDC(nullptr, dc);
}

// Puts the items in front of whatever else the menu holds.  The text is
// set after the insertion, where its characters have no menu meaning.
void ShowMenuItems()
{
    MenuHandle menu = GetMenuHandle(kRecentFilesMenu);
    if (!menu)
        return;
    for (; itemsShown > 0; --itemsShown)
        DeleteMenuItem(menu, 1);
    RecentFileItem items[kSlots + 1];
    const int32_t n = RecentFileMenuItems(items, kSlots + 1);
    for (int16_t k = 0; k < n; ++k) {
        insertmenuitem(menu, items[k].command ? "x" : "-", k);
        if (items[k].command) {
            setmenuitemtext(menu, int16_t(k + 1), items[k].text);
            SetMenuItemCommandID(menu, int16_t(k + 1), items[k].command);
        }
    }
    itemsShown = int16_t(n);
    EnableItem(menu, 0);
}

}  // namespace

RecentFileSettings& RecentFileMaxima() { return maxima; }

bool InitRecentFiles()
{
    DisposeRecentFiles();
    table = MemNewHandle(sizeof(RecentTable), 2);
    aliases = MemNewHandle(0);
    RememberedLists& lists = TheRememberedLists();
    lists.urls = MemNewHandle(0);
    lists.libraries = MemNewHandle(0);
    if (!table || !aliases || !lists.urls || !lists.libraries) {
        DisposeRecentFiles();
        return false;
    }
    LoadRecentFiles();
    ShowMenuItems();
    return true;
}

bool LoadRecentFiles()
{
    if (!table)
        return false;
    maxima.planMax = ReadMaximum(32003, "Plan Number", maxima.planMax, kPlanMaxLimit);
    maxima.symbolMax = ReadMaximum(32004, "Symbol Number", maxima.symbolMax, kSymbolMaxLimit);
    std::memset(*table, 0, sizeof(RecentTable));
    MemSetHandleSize(aliases, 0);
    LoadKind(true, 32007, "Plan File");
    LoadKind(false, 32008, "Symbol File");
    RememberedLists& lists = TheRememberedLists();
    lists.urlMax = ReadMaximum(32005, "URL Number", lists.urlMax, kURLMaxLimit);
    LoadList(32009, "URL Entry", lists.urlMax, true);
    lists.libraryMax = ReadMaximum(32006, "Library Number", lists.libraryMax, kLibraryMaxLimit);
    LoadList(32010, "Library Entry", lists.libraryMax, false);
    return true;
}

void SaveRecentFiles()
{
    if (!table)
        return;
    const std::string key = Key();
    WriteMaximum(32003, "Plan Number", maxima.planMax);
    WriteMaximum(32004, "Symbol Number", maxima.symbolMax);
    for (bool plan : {true, false})
        for (int32_t k = 0; k < Count(plan); ++k) {
            char path[MAX_PATH];
            if (SlotPath(FirstSlot(plan) + k, path))
                SetRegistryData(key.c_str(), nullptr,
                                ValueName(plan ? 32007 : 32008, plan ? "Plan File" : "Symbol File", k + 1).c_str(),
                                path, DWORD(std::strlen(path) + 1), REG_SZ);
        }
    RememberedLists& lists = TheRememberedLists();
    WriteMaximum(32005, "URL Number", lists.urlMax);
    SaveList(lists.urls, 32009, "URL Entry", kURLMaxLimit);
    WriteMaximum(32006, "Library Number", lists.libraryMax);
    SaveList(lists.libraries, 32010, "Library Entry", kLibraryMaxLimit);
}

void DisposeRecentFiles()
{
    MemDisposeHandle(&table);
    MemDisposeHandle(&aliases);
    RememberedLists& lists = TheRememberedLists();
    MemDisposeHandle(&lists.urls);
    MemDisposeHandle(&lists.libraries);
}

void UpdateRecentFilesMenu(bool plan, int16_t fileId)
{
    if (fileId == 0 || !table || Maximum(plan) == 0)
        return;
    FileDefRec record;
    if (FI2GetFileDefRec(fileId, false, kFileDefPath, &record))
        return;
    if (plan)
        SHAddToRecentDocs(SHARD_PATHA, record.path);
    const int32_t first = FirstSlot(plan);
    int32_t found = -1;
    for (int32_t k = 0; k < Count(plan) && found < 0; ++k) {
        char path[MAX_PATH];
        if (SlotPath(first + k, path) && CHEqualFileNames(path, record.path))
            found = k;
    }
    Slot top;
    if (found >= 0) {
        top = Table()->slots[first + found];
    } else {
        if (!AppendAlias(record.path, &top))
            return;
        if (Count(plan) >= Maximum(plan)) {
            const Slot last = Table()->slots[first + Count(plan) - 1];
            RemoveAlias(last);
            if (top.offset > last.offset)
                top.offset -= last.length;
            found = Count(plan) - 1;
        } else {
            found = Count(plan)++;
        }
    }
    RecentTable* t = Table();
    std::memmove(&t->slots[first + 1], &t->slots[first], size_t(found) * sizeof(Slot));
    t->slots[first] = top;
    ShowMenuItems();
}

int16_t AddRecentFile(int16_t folderId, const char* name)
{
    int16_t fileId = 0;
    const int16_t err = FI2RegisterFile(folderId, name, true, &fileId);
    if (!err)
        UpdateRecentFilesMenu(true, fileId);
    FI2ReleaseFile(&fileId);
    return err;
}

int16_t OpenRecentFile(uint16_t command, int16_t* fileId)
{
    *fileId = 0;
    if (!table)
        return kFileNotFound;
    // Plan items come first in the menu, so a command of theirs is read
    // as a plan even where the two ranges meet.
    int32_t slot = -1;
    if (command >= kPlanCommandBase && command - kPlanCommandBase < Table()->planCount)
        slot = command - kPlanCommandBase;
    else if (command >= kSymbolCommandBase && command - kSymbolCommandBase < Table()->symbolCount)
        slot = maxima.planMax + command - kSymbolCommandBase;
    FileDefRec record = {};
    record.kind = kFileDefPath;
    int16_t err = slot >= 0 && SlotPath(slot, record.path) ? FI2RegisterFileDefRec(&record, false, true, fileId)
                                                          : int16_t(kFileNotFound);
    if (err) {
        char text[kOUBufferSize] = {};
        OUGetSysErrorText(kFileNotFound, text);
        OUMessageToHost(text);
    }
    return err;
}

int32_t CountRecentFiles(bool plan) { return table ? Count(plan) : 0; }

bool GetRecentFilePath(bool plan, int32_t n, char* path)
{
    path[0] = 0;
    return table && n >= 0 && n < Count(plan) && SlotPath(FirstSlot(plan) + n, path);
}

int32_t RecentFileMenuItems(RecentFileItem* items, int32_t maximum)
{
    int32_t written = 0;
    if (!table)
        return 0;
    auto add = [&](const char* text, uint16_t command) {
        if (written < maximum) {
            std::snprintf(items[written].text, sizeof items[written].text, "%s", text);
            items[written++].command = command;
        }
    };
    for (bool plan : {true, false}) {
        if (!plan && Table()->planCount > 0 && Table()->symbolCount > 0)
            add("-", 0);
        for (int32_t k = 0; k < Count(plan); ++k) {
            char path[MAX_PATH], text[264];
            if (!SlotPath(FirstSlot(plan) + k, path))
                continue;
            ItemText(path, text);
            add(text, uint16_t((plan ? kPlanCommandBase : kSymbolCommandBase) + k));
        }
    }
    return written;
}

void EnableRecentFileItems()
{
    MenuHandle menu = GetMenuHandle(kRecentFilesMenu);
    if (menu && table) {
        const bool plans = IsCommandEnabled(kOpenCommand), symbols = IsCommandEnabled(kOpenLibPartCommand);
        for (int16_t item = 1; item <= itemsShown; ++item) {
            UInt32 command = 0;
            GetMenuItemCommandID(menu, item, &command);
            if (command == 0)
                continue;  // the separator
            // Plans come first, so the position tells the kind.
            if (item <= Table()->planCount ? plans : symbols)
                EnableItem(menu, item);
            else
                DisableItem(menu, item);
        }
    }
    EnableCommand(table && (Table()->planCount > 0 || Table()->symbolCount > 0), kClearRecentCommand);
}
