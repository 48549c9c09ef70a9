#include <windows.h>

#include <cstring>
#include <string>

#include "client.h"
#include "events/documents.h"
#include "include/appleevents.h"
#include "include/emulation.h"
#include "include/files.h"

// Reading the descriptors of the open-documents event: its entries, its
// document list, and each document as a path or an FSSpec.

namespace {

constexpr OSType kAnyType = FourCC("****");
constexpr SInt32 kSpecSize = sizeof(FSSpec);
constexpr size_t kMaxSpecName = 63;

// The event's entry with the keyword, false when it has none.
bool FindEntry(const AppleEvent* event, AEKeyword keyword, aedoc::EventEntry& entry)
{
    if (!event || !event->dataHandle)
        return false;
    SInt32 size = MemHandleSize(event->dataHandle);
    for (SInt32 at = 0; size > 0 && at + SInt32(sizeof entry) <= size; at += sizeof entry) {
        std::memcpy(&entry, *event->dataHandle + at, sizeof entry);
        if (entry.keyword == keyword)
            return true;
    }
    return false;
}

// The number of items of a list descriptor, -1 when its size cannot be read.
SInt32 ItemCount(const AEDescList* list)
{
    if (!list || !list->dataHandle)
        return -1;
    SInt32 size = MemHandleSize(list->dataHandle);
    return size < 0 ? -1 : size / SInt32(sizeof(aedoc::ListItem));
}

aedoc::ListItem ItemAt(const AEDescList* list, SInt32 index)
{
    aedoc::ListItem item;
    std::memcpy(&item, *list->dataHandle + (index - 1) * sizeof item, sizeof item);
    return item;
}

void SetItemType(const AEDescList* list, SInt32 index, OSType type)
{
    std::memcpy(*list->dataHandle + (index - 1) * sizeof(aedoc::ListItem), &type, sizeof type);
}

// A copy of the list and of every item's data; null when memory fails.
Handle CopyList(Handle list)
{
    SInt32 size = MemHandleSize(list);
    SInt32 count = size < 0 ? 0 : size / SInt32(sizeof(aedoc::ListItem));
    Handle copy = aedoc::NewDataHandle(nullptr, 0);
    if (!copy)
        return nullptr;
    for (SInt32 i = 0; i < count; ++i) {
        aedoc::ListItem item;
        std::memcpy(&item, *list + i * sizeof item, sizeof item);
        Handle data = aedoc::HandleOf(item.data);
        SInt32 length = data ? MemHandleSize(data) : 0;
        Handle dataCopy = length >= 0 ? aedoc::NewDataHandle(data ? *data : nullptr, length) : nullptr;
        if (!dataCopy || !aedoc::WordOf(dataCopy, item.data)) {
            aedoc::DisposeList(copy);
            return nullptr;
        }
        MemAppendBytes(copy, &item, sizeof item);
        if (MemLastError() != 0) {
            MemDisposeHandle(&dataCopy);
            aedoc::DisposeList(copy);
            return nullptr;
        }
    }
    return copy;
}

// The item's path as an FSSpec: absolute, a shortcut followed, the letter
// case of the name as stored.  -1700 when the file cannot be named so;
// `refuse` is set when the item must be marked unusable.
OSErr PathToSpec(Handle data, FSSpec& spec, bool& refuse)
{
    refuse = false;
    SInt32 size = MemHandleSize(data);
    if (size <= 0)
        return errAENotAEDesc;
    std::string stored(*data, strnlen(*data, size_t(size)));
    if (stored.size() >= MAX_PATH)
        return errAECoercionFail;
    char path[MAX_PATH];
    DWORD length = GetFullPathNameA(stored.c_str(), MAX_PATH, path, nullptr);
    if (length == 0 || length >= MAX_PATH)
        return errAECoercionFail;
    int followed = ResolveShortCut(TbxFrameWindow(), path);
    if (followed < 0) {
        refuse = true;
        return errAECoercionFail;
    }
    if (followed == 1 && stored != path) {
        SInt32 bytes = SInt32(strlen(path) + 1);
        MemSetHandleSize(data, bytes);
        if (MemLastError() == 0 && MemHandleSize(data) == bytes)
            std::memcpy(*data, path, size_t(bytes));
    }
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return errAECoercionFail;
    FindClose(search);
    char* leaf = std::strrchr(path, '\\');
    leaf = leaf ? leaf + 1 : path;
    size_t room = MAX_PATH - size_t(leaf - path);
    if (strlen(found.cFileName) >= room)
        return errAECoercionFail;
    std::strcpy(leaf, found.cFileName);
    if (strlen(leaf) > kMaxSpecName) {
        refuse = true;
        return errAECoercionFail;
    }
    Str255 name = {};
    if (!InsertFile(path, &spec.vRefNum, &spec.parID, name) || name[0] > kMaxSpecName)
        return errAECoercionFail;
    std::memcpy(spec.name, name, size_t(name[0]) + 1);
    return noErr;
}

}  // namespace

extern "C" OSErr TBXAPI AEGetParamDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType,
                                       AEDesc* result)
{
    if (!result)
        return paramErr;
    *result = {FourCC("null"), nullptr};
    aedoc::EventEntry entry;
    if (!FindEntry(event, keyword, entry))
        return errAEDescNotFound;
    if (desiredType != entry.type && desiredType != kAnyType)
        return errAECoercionFail;
    // Only the document list is a descriptor of its own; the other entries
    // hold plain codes.
    if (entry.type != FourCC("list") || desiredType != FourCC("list") || !entry.value)
        return errAENotAEDesc;
    Handle copy = CopyList(aedoc::HandleOf(entry.value));
    if (!copy)
        return memFullErr;
    *result = {entry.type, copy};
    return noErr;
}

extern "C" OSErr TBXAPI AEGetAttributePtr(const AppleEvent* event, AEKeyword keyword, DescType desiredType,
                                          DescType*, void*, SInt32, SInt32*)
{
    aedoc::EventEntry entry;
    if (FindEntry(event, keyword, entry) && (desiredType == entry.type || desiredType == kAnyType))
        return noErr;
    return errAEDescNotFound;
}

extern "C" OSErr TBXAPI AECountItems(const AEDescList* list, SInt32* count)
{
    SInt32 items = ItemCount(list);
    if (items < 0 || !count)
        return errAENotAEDesc;
    *count = items;
    return noErr;
}

extern "C" OSErr TBXAPI AEGetNthPtr(const AEDescList* list, SInt32 index, DescType desiredType, AEKeyword* keyword,
                                    DescType* typeCode, void* buffer, SInt32 maximumSize, SInt32* actualSize)
{
    if (keyword)
        *keyword = kAnyType;
    if (typeCode)
        *typeCode = FourCC("null");
    if (actualSize)
        *actualSize = 0;
    SInt32 count = ItemCount(list);
    if (count < 0)
        return errAENotAEDesc;
    if (index < 1 || index > count)
        return errAEDescNotFound;
    aedoc::ListItem item = ItemAt(list, index);
    Handle data = aedoc::HandleOf(item.data);
    SInt32 size = data ? MemHandleSize(data) : -1;
    if (size < 0)
        return errAENotAEDesc;
    if (actualSize)
        *actualSize = size;
    if (desiredType == kAnyType || desiredType == item.type) {
        if (typeCode)
            *typeCode = item.type;
        if (buffer && maximumSize > 0 && size > 0)
            std::memcpy(buffer, *data, size_t(size < maximumSize ? size : maximumSize));
        return noErr;
    }
    if (desiredType != FourCC("fss ") || item.type != FourCC("alis"))
        return errAECoercionFail;
    FSSpec spec = {};
    bool refuse = false;
    OSErr err = PathToSpec(data, spec, refuse);
    if (refuse)
        SetItemType(list, index, FourCC("flas"));
    if (err != noErr)
        return err;
    if (typeCode)
        *typeCode = FourCC("fss ");
    if (buffer && maximumSize > 0)
        std::memcpy(buffer, &spec, size_t(maximumSize < kSpecSize ? maximumSize : kSpecSize));
    if (actualSize)
        *actualSize = kSpecSize;
    return noErr;
}

extern "C" OSErr TBXAPI AEDisposeDesc(AEDesc* desc)
{
    if (!desc)
        return noErr;
    // The document list event belongs to TBX, which frees it itself.
    if (desc->dataHandle && desc->dataHandle != aedoc::DocumentEvent()) {
        if (desc->descriptorType == FourCC("list"))
            aedoc::DisposeList(desc->dataHandle);
        else
            MemDisposeHandle(&desc->dataHandle);
    }
    *desc = {FourCC("null"), nullptr};
    return noErr;
}
