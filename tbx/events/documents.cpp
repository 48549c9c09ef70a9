#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "app/startup_internal.h"
#include "client.h"
#include "events/documents.h"
#include "include/events.h"
#include "include/managers.h"

// The document list: built from the command line at start and from files
// dropped on the frame, handed to the 'odoc' handler as its event.

namespace {

Handle g_event = nullptr;  // the entry table; its third entry holds the list

void DisposeEvent()
{
    if (!g_event)
        return;
    SInt32 size = MemHandleSize(g_event);
    if (size >= SInt32(3 * sizeof(aedoc::EventEntry))) {
        aedoc::EventEntry list;
        std::memcpy(&list, *g_event + 2 * sizeof list, sizeof list);
        aedoc::DisposeList(aedoc::HandleOf(list.value));
    }
    MemDisposeHandle(&g_event);
    g_event = nullptr;
}

// Keeps the list as the process's document list event; false (and the
// list freed) when the table cannot be made.
bool KeepList(Handle list)
{
    UInt32 word = 0;
    const aedoc::EventEntry entries[3] = {
        {FourCC("evcl"), FourCC("type"), FourCC("aevt")},
        {FourCC("evid"), FourCC("type"), FourCC("odoc")},
        {FourCC("----"), FourCC("list"), 0},
    };
    Handle table = aedoc::WordOf(list, word) ? aedoc::NewDataHandle(entries, sizeof entries) : nullptr;
    if (!table) {
        aedoc::DisposeList(list);
        return false;
    }
    std::memcpy(*table + 2 * sizeof(aedoc::EventEntry) + 8, &word, 4);
    g_event = table;
    return true;
}

// Files dropped on the frame become the document list and an 'odoc' event.
void TakeDroppedFiles(HDROP drop)
{
    DisposeEvent();
    std::vector<std::string> paths;
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = DragQueryFileA(drop, i, nullptr, 0);
        if (length == 0 || length >= MAX_PATH)
            continue;  // unreadable or too long: refused
        char path[MAX_PATH];
        if (DragQueryFileA(drop, i, path, MAX_PATH) == length)
            paths.emplace_back(path, length);
    }
    DragFinish(drop);
    size_t taken = 0;
    Handle list = paths.empty() ? nullptr : aedoc::NewDocumentList(paths, &taken);
    if (list && taken == 0)
        aedoc::DisposeList(list);
    else if (list && KeepList(list))
        TbxQueueHighLevel(FourCC("aevt"), FourCC("odoc"));
}

TbxHookLink g_frameLink;
bool (*g_previousRegisterClasses)() = nullptr;

bool FrameMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    if (msg == WM_DROPFILES) {
        TakeDroppedFiles(reinterpret_cast<HDROP>(wp));
        *result = 0;
        return true;
    }
    return g_frameLink.CallPrevious(w, msg, wp, lp, result);
}

// The window manager sets the frame hook when TBX loads, in an order we do
// not choose; ours is chained in front of it at the first start, before the
// frame exists.
bool RegisterClasses()
{
    bool ok = !g_previousRegisterClasses || g_previousRegisterClasses();
    g_frameLink.Chain(TbxHooks().frameMessage, FrameMessage);
    return ok;
}

[[maybe_unused]] const bool g_chained = [] {
    g_previousRegisterClasses = TbxHooks().registerControlClasses;
    TbxHooks().registerControlClasses = RegisterClasses;
    return true;
}();

}  // namespace

namespace aedoc {

Handle NewDataHandle(const void* bytes, SInt32 size)
{
    Handle h = MemNewHandle(size, 0);
    UInt32 word;
    if (!h || !WordOf(h, word)) {
        if (h)
            MemDisposeHandle(&h);
        return nullptr;
    }
    if (size)
        std::memcpy(*h, bytes, size_t(size));
    return h;
}

void DisposeList(Handle list)
{
    if (!list)
        return;
    SInt32 size = MemHandleSize(list);
    for (SInt32 at = 0; size > 0 && at + SInt32(sizeof(ListItem)) <= size; at += sizeof(ListItem)) {
        ListItem item;
        std::memcpy(&item, *list + at, sizeof item);
        if (Handle data = HandleOf(item.data))
            MemDisposeHandle(&data);
    }
    MemDisposeHandle(&list);
}

Handle NewDocumentList(const std::vector<std::string>& paths, size_t* taken)
{
    *taken = 0;
    Handle list = MemNewHandle(0, 0);
    if (!list)
        return nullptr;
    for (const std::string& path : paths) {
        if (path.empty() || path.size() >= MAX_PATH || path.find('\0') != std::string::npos)
            continue;
        Handle data = NewDataHandle(path.c_str(), SInt32(path.size() + 1));
        ListItem item = {FourCC("alis"), 0};
        if (!data || !WordOf(data, item.data)) {
            if (data)
                MemDisposeHandle(&data);
            DisposeList(list);
            return nullptr;
        }
        MemAppendBytes(list, &item, sizeof item);
        if (MemLastError() != 0) {
            MemDisposeHandle(&data);
            DisposeList(list);
            return nullptr;
        }
        ++*taken;
    }
    return list;
}

Handle DocumentEvent()
{
    return g_event;
}

}  // namespace aedoc

bool TbxTakeCommandLineDocuments(const std::vector<std::string>& documents)
{
    DisposeEvent();
    size_t taken = 0;
    Handle list = aedoc::NewDocumentList(documents, &taken);
    // Kept only when every argument became a document.
    if (!list || taken == 0 || taken != documents.size()) {
        aedoc::DisposeList(list);
        return false;
    }
    return KeepList(list);
}

void TbxDisposeDocuments()
{
    DisposeEvent();
}

bool TbxDocumentListEvent(OSType* eventClass, Handle* list)
{
    if (!g_event)
        return false;
    *eventClass = FourCC("aevt");
    *list = g_event;
    return true;
}
