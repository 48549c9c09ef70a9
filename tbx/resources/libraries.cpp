#include "resourcemanager.h"

#include <algorithm>

#include "include/emulation.h"

using namespace tbxres;

namespace {

struct Libraries {
    HMODULE national = nullptr, dialogs = nullptr, help = nullptr, custom = nullptr;
    UInt8 assertMode = 1;
} libs;

HMODULE OwnModule()
{
    HMODULE m = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&OwnModule), &m);
    return m;
}

HMODULE SetLibrary(HMODULE& slot, const char* path)
{
    if (slot || !path)
        return nullptr;
    slot = LoadLibraryA(path);
    return slot;
}

// The modules searched after a given one, in order.
int SearchOrder(HMODULE modules[6])
{
    modules[0] = libs.national;
    modules[1] = libs.dialogs;
    modules[2] = libs.help;
    modules[3] = libs.custom;
    modules[4] = tbxrm::AppInstance();
    modules[5] = OwnModule();
    return 6;
}

}  // namespace

bool IsOwnResourceModule(HMODULE module)
{
    return !module || module == libs.national || module == libs.dialogs || module == libs.help ||
           module == tbxrm::AppInstance() || module == OwnModule();
}

HRSRC FindLibraryResource(HMODULE* module, const char* name, const char* type)
{
    if (!name || !type || !module)
        return nullptr;
    HMODULE given = *module;
    if (given) {
        if (HRSRC r = FindResourceA(given, name, type))
            return r;
    }
    *module = nullptr;
    if (!IsOwnResourceModule(given))
        return nullptr;
    HMODULE order[6];
    for (int i = 0, n = SearchOrder(order); i < n; ++i) {
        if (!order[i] || order[i] == given)
            continue;
        if (HRSRC r = FindResourceA(order[i], name, type)) {
            *module = order[i];
            return r;
        }
    }
    return nullptr;
}

HMENU LoadLibraryMenu(HMODULE module, const char* name)
{
    HRSRC r = FindLibraryResource(&module, name, MAKEINTRESOURCEA(4) /* RT_MENU */);
    return r ? LoadMenuA(module, name) : nullptr;
}

void FreeResourceLibraries()
{
    for (HMODULE* slot : {&libs.help, &libs.dialogs, &libs.national}) {
        if (*slot)
            FreeLibrary(*slot);
        *slot = nullptr;
    }
}

extern "C" {

HMODULE TBXAPI SetResLibrary(const char* path) { return SetLibrary(libs.national, path); }
HMODULE TBXAPI SetDlgResLibrary(const char* path) { return SetLibrary(libs.dialogs, path); }
HMODULE TBXAPI SetHelpResLibrary(const char* path) { return SetLibrary(libs.help, path); }

void TBXAPI SetCustomExtResModule(HMODULE module, Boolean on)
{
    if (on)
        libs.custom = module;
    else if (libs.custom == module)
        libs.custom = nullptr;
}

HINSTANCE TBXAPI GetResInstance() { return libs.national ? libs.national : tbxrm::AppInstance(); }

UInt8 TBXAPI SetResAssertMode(UInt8 mode)
{
    UInt8 old = libs.assertMode;
    libs.assertMode = mode;
    return old;
}

int TBXAPI LoadResString(UInt32 id, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = 0;
    HMODULE order[6];
    for (int i = 0, n = SearchOrder(order); i < n; ++i)
        if (order[i])
            if (int len = LoadStringA(order[i], id, buffer, size))
                return len;
    return 0;
}

HMENU TBXAPI LoadResMenu(const char* name) { return LoadLibraryMenu(nullptr, name); }

Boolean TBXAPI GetModuleResource(HMODULE module, const char* name, const char* type, UInt32 flags, Handle handle,
                                 Handle* outHandle, SInt32* size)
{
    const SInt32 asked = size ? *size : 0;  // with flag 0x10: the most to copy
    if (size)
        *size = 0;
    HRSRC found = FindLibraryResource(&module, name, type);
    DWORD bytes = found ? SizeofResource(module, found) : 0;
    bool lengthWord = flags & 0x04;
    if (!found || bytes <= (lengthWord ? 4u : 0u))
        return false;
    if (!(flags & 0x01)) {
        if (!(flags & 0x02) || !outHandle || (flags & 0x10))
            return false;
        *outHandle = handle ? handle : tbxrm::NewEmptyResourceHandle();
        return *outHandle != nullptr;
    }
    HGLOBAL loaded = LoadResource(module, found);
    const uint8_t* raw = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
    if (!raw)
        return false;
    const uint8_t* data = raw;
    uint32_t length = bytes;
    if (lengthWord && !LengthWordPayload(raw, bytes, data, length)) {
        if (size)
            *size = SInt32(Get32(raw));
        return false;
    }
    if (flags & 0x10) {
        // The caller's size is the most that is copied; its block bounds
        // it too, so that a size larger than the block writes nothing past it.
        SInt32 room = handle && *handle ? MemHandleSize(handle) : 0;
        if (room < 1 || asked < 1)
            return false;
        SInt32 n = std::min({SInt32(length), asked, room});
        memcpy(*handle, data, size_t(n));
        if (size)
            *size = n;
        if (outHandle)
            *outHandle = handle;
        return true;
    }
    Handle h = tbxrm::FillHandle(handle, data, length);
    if (!h)
        return false;
    if (outHandle)
        *outHandle = h;
    if (size)
        *size = SInt32(length);
    return true;
}

Handle TBXAPI GetTbxResource(HMODULE module, SInt16 id, const char* typeName)
{
    Handle h = nullptr;
    return GetModuleResource(module, MAKEINTRESOURCEA(UInt16(id)), typeName, 7, nullptr, &h, nullptr) ? h : nullptr;
}

Handle TBXAPI GetWinResource(HMODULE module, const char* name, const char* type)
{
    Handle h = nullptr;
    return GetModuleResource(module, name, type, 11, nullptr, &h, nullptr) ? h : nullptr;
}

HMODULE TBXAPI SearchWinResource(const char* name, const char* type, HRSRC* resource)
{
    if (resource)
        *resource = nullptr;
    if (!name || !type)
        return nullptr;
    for (Handle map = tbxrm::CurrentMap(); map; map = tbxrm::NextMap(map)) {
        HMODULE module;
        if (!tbxrm::MapModule(map, module))
            continue;  // file maps hold no Windows resources
        HMODULE order[4] = {libs.national, libs.dialogs, libs.help, module};
        int first = module == tbxrm::AppInstance() ? 0 : 3;
        for (int i = first; i < 4; ++i)
            if (order[i])
                if (HRSRC r = FindResourceA(order[i], name, type)) {
                    if (resource)
                        *resource = r;
                    return order[i];
                }
    }
    return nullptr;
}

HANDLE TBXAPI LoadWinResource(const char* name, const char* type, DWORD* size)
{
    HRSRC r;
    HMODULE m = SearchWinResource(name, type, &r);
    if (size)
        *size = m ? SizeofResource(m, r) : 0;
    if (!m)
        return nullptr;
    if (type == RT_CURSOR || type == RT_GROUP_CURSOR)
        return LoadImageA(m, name, IMAGE_CURSOR, 0, 0, LR_SHARED);
    if (type == RT_BITMAP)
        return LoadImageA(m, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
    if (type == RT_ICON || type == RT_GROUP_ICON)
        return LoadImageA(m, name, IMAGE_ICON, 0, 0, LR_SHARED);
    if (type == RT_MENU)
        return LoadMenuA(m, name);
    return LoadResource(m, r);
}

HICON TBXAPI LoadWinIcon(SInt16 id)
{
    switch (id) {
    case 0: return LoadIconA(nullptr, IDI_HAND);
    case 1: return LoadIconA(nullptr, IDI_ASTERISK);
    case 2: return LoadIconA(nullptr, IDI_EXCLAMATION);
    case -1: return nullptr;
    default:
        return static_cast<HICON>(LoadWinResource(MAKEINTRESOURCEA(UInt16(id)), RT_GROUP_ICON, nullptr));
    }
}

}  // extern "C"
