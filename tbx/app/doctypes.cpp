#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/startup_internal.h"
#include "include/emulation.h"
#include "system/pure/startup_text.h"

namespace {

bool KeyExists(const std::string& key)
{
    HKEY h;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

void WriteDefault(const std::string& key, const std::string& value, bool overwrite)
{
    if (!overwrite && KeyExists(key))
        return;
    HKEY h;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, const_cast<char*>(""), REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(h);
}

void DeleteTree(const std::string& key)
{
    HKEY h;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS)
        return;
    RegDeleteTreeA(h, nullptr);
    RegCloseKey(h);
    RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str());
}

std::string ProgramString(UInt16 id)
{
    char buffer[512];
    int n = TbxProgramString(id, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? n : 0);
}

}  // namespace

void RegisterDocumentTypes(bool doRegister, bool overwrite)
{
    std::string countText = ProgramString(6500);
    if (countText.empty())
        return;
    int count = std::atoi(countText.c_str());
    std::string program = ProgramString(32769);
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    for (int i = 1; i <= count && i <= 499; ++i) {
        auto type = tbxcore::ParseDocumentType(ProgramString(static_cast<UInt16>(6500 + i)));
        if (!type)
            continue;
        for (const std::string& ext : type->extensions) {
            std::string id = program + "." + ext + "File";
            std::string dotExt = "." + ext;
            if (!doRegister) {
                if (type->kind != 2)
                    DeleteTree(id);
                DeleteTree(dotExt);
                continue;
            }
            if (type->kind != 2) {
                WriteDefault(id, type->description, overwrite);
                char icon[MAX_PATH + 16];
                std::snprintf(icon, sizeof icon, "%s,%d", path, type->icon);
                WriteDefault(id + "\\DefaultIcon", icon, overwrite);
                if (type->kind == 1)
                    WriteDefault(id + "\\shell\\open\\command", "\"" + std::string(path) + "\" \"%1\"", overwrite);
            }
            WriteDefault(dotExt, id, overwrite);
        }
    }
    RegFlushKey(HKEY_CLASSES_ROOT);
}
