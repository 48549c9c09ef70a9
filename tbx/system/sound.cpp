#include <windows.h>

#include <mmsystem.h>

#include <cstring>
#include <string>

#include "client.h"
#include "include/system.h"

// Named sounds: a handle holding the marker 510, then the event name, its
// label and the sound file, each zero-terminated.  SndPlay plays the event
// as an application sound; RegisterSound enters it in the user's sound
// scheme so that Windows knows its file.

namespace {

struct NamedSound {
    std::string event, label, file;
};

// Reads the strings of a named sound (the handle locked meanwhile and its
// state restored); false for any other handle, or when the strings run
// past the data.
bool ReadNamedSound(Handle sound, NamedSound& out, int strings)
{
    if (!sound || !*sound)
        return false;
    int32_t size = MemHandleSize(sound);
    if (size < 2)
        return false;
    int32_t state = MemHandleOp(sound, 0);
    MemHandleOp(sound, 1);
    const char* data = *sound;
    UInt16 marker;
    std::memcpy(&marker, data, sizeof marker);
    bool ok = marker == kNamedSoundMarker;
    std::string* fields[3] = {&out.event, &out.label, &out.file};
    int32_t at = 2;
    for (int i = 0; ok && i < strings; ++i) {
        const void* end = std::memchr(data + at, 0, static_cast<size_t>(size - at));
        ok = end != nullptr;
        if (ok) {
            size_t length = static_cast<size_t>(static_cast<const char*>(end) - (data + at));
            fields[i]->assign(data + at, length);
            at += static_cast<int32_t>(length) + 1;
        }
    }
    MemHandleOp(sound, 6, state);
    return ok;
}

const char kSchemes[] = "AppEvents\\Schemes\\Apps\\";
const char kLabels[] = "AppEvents\\EventLabels\\";

void SetDefaultValue(HKEY parent, const char* subkey, const std::string& value)
{
    HKEY key;
    if (RegCreateKeyExA(parent, subkey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

// A name from the sound handle becomes one key level, never a path.
bool IsKeyName(const std::string& name)
{
    return !name.empty() && name.find('\\') == std::string::npos;
}

}  // namespace

extern "C" OSErr TBXAPI SndPlay(void*, Handle sound, Boolean async)
{
    NamedSound named;
    if (!ReadNamedSound(sound, named, 1))
        return badFormat;
    DWORD flags = SND_ALIAS | SND_APPLICATION | SND_NOSTOP | SND_NODEFAULT;
    if (async)
        flags |= SND_ASYNC;
    return PlaySoundA(named.event.c_str(), nullptr, flags) ? noErr : badFormat;
}

extern "C" OSErr TBXAPI GetDefaultOutputVolume(SInt32* level)
{
    if (waveOutGetNumDevs() == 0)
        return notEnoughHardwareErr;
    if (level)
        *level = 1;
    return noErr;
}

extern "C" void TBXAPI SysBeep(SInt16)
{
    MessageBeep(MB_OK);
}

extern "C" void TBXAPI RegisterSound(const char* programLabel, const char* soundFolder, Handle sound, Boolean force)
{
    NamedSound named;
    if (!programLabel || !IsKeyName(programLabel) || !ReadNamedSound(sound, named, 3) || !IsKeyName(named.event))
        return;
    std::string eventKey = std::string(kSchemes) + programLabel + "\\" + named.event;
    HKEY key;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, eventKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        &disposition) != ERROR_SUCCESS)
        return;
    if (disposition == REG_CREATED_NEW_KEY || force) {
        std::string file = soundFolder ? soundFolder : "";
        if (!file.empty() && file.back() != '\\')
            file += '\\';
        file += named.file;
        SetDefaultValue(key, ".default", file);
        SetDefaultValue(key, ".current", file);
    }
    RegCloseKey(key);
    SetDefaultValue(HKEY_CURRENT_USER, (kLabels + named.event).c_str(), named.label);
}

extern "C" void TBXAPI UnregisterSound(const char* programLabel, const char*, Handle sound)
{
    NamedSound named;
    if (!programLabel || !IsKeyName(programLabel) || !ReadNamedSound(sound, named, 1) || !IsKeyName(named.event))
        return;
    std::string programKey = std::string(kSchemes) + programLabel;
    std::string eventKey = programKey + "\\" + named.event;
    RegDeleteKeyA(HKEY_CURRENT_USER, (eventKey + "\\.default").c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, (eventKey + "\\.current").c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, eventKey.c_str());
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, programKey.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD subkeys = 1;
        RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr);
        RegCloseKey(key);
        if (subkeys == 0)
            RegDeleteKeyA(HKEY_CURRENT_USER, programKey.c_str());
    }
    RegDeleteKeyA(HKEY_CURRENT_USER, (kLabels + named.event).c_str());
}
