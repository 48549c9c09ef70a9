#include <windows.h>

#include <cstring>
#include <vector>

#include "include/dialogs.h"
#include "include/resources.h"

#include "client.h"
#include "dlgtemplate.h"

// The 'DLOG', 'ALRT' and 'DITL' resources that the Resource Manager hands
// out are built here from the Win32 dialog template of the same number.

namespace {

// The template bytes of `id`, searched like every other module resource.
bool FindTemplate(HMODULE module, SInt16 id, const uint8_t*& bytes, size_t& size)
{
    HRSRC found = FindLibraryResource(&module, MAKEINTRESOURCEA(UInt16(id)), MAKEINTRESOURCEA(5));  // RT_DIALOG
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    size = bytes ? SizeofResource(module, found) : 0;
    return size > 0;
}

// Puts `size` bytes into `existing` (a purged resource being reloaded) or
// into a new handle.
Handle FillData(Handle existing, const void* data, size_t size)
{
    Handle h = existing;
    if (h) {
        if (!MemSetHandleSize(h, int32_t(size)) || MemLastError() != 0)
            return nullptr;
    } else {
        h = MemNewHandle(int32_t(size));
        if (!h)
            return nullptr;
    }
    std::memcpy(*h, data, size);
    return h;
}

Handle BuildDlog(const uint8_t* bytes, size_t size, Handle existing)
{
    tbxdlg::DialogTemplate t;
    if (!tbxdlg::ParseDialogTemplate(bytes, size, t))
        return nullptr;
    Handle copy = MemNewHandle(int32_t(size));
    if (!copy)
        return nullptr;
    if (uintptr_t(copy) > 0xFFFFFFFFu) {  // the record keeps it in 32 bits
        MemDisposeHandle(&copy);
        return nullptr;
    }
    std::memcpy(*copy, bytes, size);
    tbxdlg::DlogRecord record;
    tbxdlg::FillDlogRecord(t, TbxNarrowText, record);
    record.templateHandle = UInt32(uintptr_t(copy));
    Handle h = FillData(existing, &record, sizeof record);
    if (!h)
        MemDisposeHandle(&copy);
    return h;
}

Handle BuildDitl(const uint8_t* bytes, size_t size, Handle existing)
{
    tbxdlg::DialogTemplate t;
    if (!tbxdlg::ParseDialogTemplate(bytes, size, t) || t.items.empty())
        return nullptr;
    std::vector<uint8_t> ditl = tbxdlg::BuildDitl(t, TbxNarrowText);
    return FillData(existing, ditl.data(), ditl.size());
}

}  // namespace

std::string TbxNarrowText(const std::u16string& text)
{
    std::vector<WCHAR> wide(text.begin(), text.end());
    int n = wide.empty() ? 0 : WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

Handle TbxBuildDialogResource(HMODULE module, ResType type, SInt16 id, Handle existing)
{
    const uint8_t* bytes;
    size_t size;
    if (!FindTemplate(module, id, bytes, size))
        return nullptr;
    if (type == FourCC("DLOG") || type == FourCC("ALRT"))
        return BuildDlog(bytes, size, existing);
    if (type == FourCC("DITL"))
        return BuildDitl(bytes, size, existing);
    return nullptr;
}

void TbxReleaseDialogResource(ResType type, Handle h)
{
    if ((type != FourCC("DLOG") && type != FourCC("ALRT")) || !h || !*h ||
        MemHandleSize(h) < int32_t(sizeof(tbxdlg::DlogRecord)))
        return;
    auto* record = reinterpret_cast<tbxdlg::DlogRecord*>(*h);
    Handle copy = reinterpret_cast<Handle>(uintptr_t(record->templateHandle));
    record->templateHandle = 0;
    if (copy)
        MemDisposeHandle(&copy);
}
