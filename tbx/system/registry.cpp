#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "include/emulation.h"
#include "include/registry.h"
#include "include/resources.h"

namespace {

std::string g_versionKey;

std::string TbxString(UInt16 id)
{
    char buffer[128];
    int n = id ? LoadResString(id, buffer, sizeof buffer) : 0;
    return std::string(buffer, n > 0 ? n : 0);
}

// Section null: the version key; "": the program key; else a key below it.
bool KeyPath(const char* section, const char* subsection, std::string& path)
{
    char program[512];
    if (!TbxProgramKeyName(program, sizeof program))
        return false;
    path = program;
    if (!section)
        path += "\\" + g_versionKey;
    else if (*section)
        path += std::string("\\") + section;
    if (subsection && *subsection)
        path += std::string("\\") + subsection;
    return true;
}

bool IdSection(UInt16 sectionId, std::string& section)
{
    if (sectionId == 0)
        return true;
    section = TbxString(sectionId);
    return !section.empty();
}

}  // namespace

bool TbxProgramKeyName(char* buffer, size_t size)
{
    std::string software = TbxString(kStrSoftware), company = TbxString(kStrCompany);
    char name[80];
    int n = TbxProgramString(32769, name, sizeof name);
    if (software.empty() || company.empty() || n <= 0)
        return false;
    return std::snprintf(buffer, size, "%s\\%s\\%s", software.c_str(), company.c_str(), name) < int(size);
}

void TbxSetVersionKeyName(const char* name)
{
    g_versionKey = name ? name : "";
}

const char* TbxVersionKeyName()
{
    return g_versionKey.c_str();
}

extern "C" int TBXAPI GetRegistryData(const char* section, const char* subsection, const char* valueName,
                                       void* buffer, DWORD* size, DWORD type)
{
    std::string path;
    HKEY key;
    if (!KeyPath(section, subsection, path) ||
        RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return 0;
    int result = 1;
    if (valueName) {
        DWORD storedType = 0, storedSize = 0;
        if (RegQueryValueExA(key, valueName, nullptr, &storedType, nullptr, &storedSize) != ERROR_SUCCESS ||
            storedType != type) {
            result = 0;
        } else {
            DWORD room = size ? *size : storedSize;
            if (size)
                *size = storedSize;
            if (buffer) {
                if (storedSize == 0 || storedSize > room)
                    result = 0;
                else
                    result = RegQueryValueExA(key, valueName, nullptr, nullptr, static_cast<BYTE*>(buffer),
                                              &storedSize) == ERROR_SUCCESS;
            }
        }
    }
    RegCloseKey(key);
    return result;
}

extern "C" int TBXAPI SetRegistryData(const char* section, const char* subsection, const char* valueName,
                                       const void* data, DWORD size, DWORD type)
{
    std::string path;
    HKEY key;
    if (!KeyPath(section, subsection, path) ||
        RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, const_cast<char*>(""), REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return 0;
    int result = 1;
    if ((valueName && data) || (!valueName && type == REG_SZ && data))
        result = RegSetValueExA(key, valueName, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    RegCloseKey(key);
    RegFlushKey(HKEY_CURRENT_USER);
    return result;
}

extern "C" DWORD TBXAPI GetRegistryDword(UInt16 sectionId, UInt16 valueId, DWORD defaultValue, Boolean writeDefault)
{
    std::string section, value = TbxString(valueId);
    if (!IdSection(sectionId, section) || value.empty())
        return defaultValue;
    const char* sectionName = sectionId ? section.c_str() : nullptr;
    DWORD data = 0, size = sizeof data;
    if (GetRegistryData(sectionName, nullptr, value.c_str(), &data, &size, REG_DWORD))
        return data;
    if (writeDefault)
        SetRegistryData(sectionName, nullptr, value.c_str(), &defaultValue, sizeof defaultValue, REG_DWORD);
    return defaultValue;
}

extern "C" int TBXAPI SetRegistryDword(UInt16 sectionId, UInt16 valueId, DWORD value)
{
    std::string section, name = TbxString(valueId);
    if (!IdSection(sectionId, section) || name.empty())
        return 0;
    return SetRegistryData(sectionId ? section.c_str() : nullptr, nullptr, name.c_str(), &value, sizeof value,
                           REG_DWORD);
}

extern "C" int TBXAPI GetRegistryString(UInt16 sectionId, UInt16 valueId, char* buffer, DWORD bufferSize,
                                         Boolean writeDefault)
{
    std::string section, name = TbxString(valueId);
    if (!buffer || bufferSize == 0 || !IdSection(sectionId, section) || name.empty())
        return 0;
    const char* sectionName = sectionId ? section.c_str() : nullptr;
    DWORD size = bufferSize;
    if (GetRegistryData(sectionName, nullptr, name.c_str(), buffer, &size, REG_SZ)) {
        buffer[bufferSize - 1] = 0;
        return static_cast<int>(std::strlen(buffer));
    }
    if (!writeDefault)
        return 0;
    buffer[bufferSize - 1] = 0;
    SetRegistryData(sectionName, nullptr, name.c_str(), buffer, static_cast<DWORD>(std::strlen(buffer) + 1), REG_SZ);
    return static_cast<int>(std::strlen(buffer));
}

extern "C" void TBXAPI SetRegistryString(UInt16 sectionId, UInt16 valueId, const char* text)
{
    std::string section, name = TbxString(valueId);
    if (!text || !IdSection(sectionId, section) || name.empty())
        return;
    SetRegistryData(sectionId ? section.c_str() : nullptr, nullptr, name.c_str(), text,
                    static_cast<DWORD>(std::strlen(text) + 1), REG_SZ);
}

extern "C" LONG TBXAPI DeleteProgKey()
{
    char program[512];
    if (!TbxProgramKeyName(program, sizeof program) || g_versionKey.empty())
        return 0;
    HKEY key;
    LONG r = RegOpenKeyExA(HKEY_CURRENT_USER, program, 0, KEY_ALL_ACCESS, &key);
    if (r != ERROR_SUCCESS)
        return r;
    r = RegDeleteTreeA(key, g_versionKey.c_str());
    RegCloseKey(key);
    return r;
}

extern "C" void TBXAPI GetIOPortNum(UInt16* comMask, UInt16* lptMask)
{
    static const char* const kPorts[7] = {"COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
    static DWORD enabled = 0;
    if (!comMask && !lptMask) {
        enabled = 0;
        std::string section = TbxString(kStrPlotterDigitizer), suffix = TbxString(kStrEnabled);
        for (int i = 0; i < 7 && !section.empty(); ++i) {
            std::string name = kPorts[i] + suffix;
            DWORD value = 1, size = sizeof value;
            if (!GetRegistryData(section.c_str(), nullptr, name.c_str(), &value, &size, REG_DWORD)) {
                value = 1;
                SetRegistryData(section.c_str(), nullptr, name.c_str(), &value, sizeof value, REG_DWORD);
            }
            if (value)
                enabled |= 1u << i;
        }
        return;
    }
    UInt16 com = 0, lpt = 0;
    for (int i = 0; i < 7; ++i) {
        if (!(enabled & (1u << i)))
            continue;
        HANDLE port = CreateFileA(kPorts[i], 0, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        if (port == INVALID_HANDLE_VALUE)
            continue;
        CloseHandle(port);
        if (i < 4)
            com |= static_cast<UInt16>(1 << i);
        else
            lpt |= static_cast<UInt16>(1 << (i - 4));
    }
    if (comMask)
        *comMask = com;
    if (lptMask)
        *lptMask = lpt;
}

extern "C" Boolean TBXAPI DirectPlotting()
{
    return GetRegistryDword(kStrPlotterDigitizer, kStrDirectPlotting, 0, 1) ? 1 : 0;
}
