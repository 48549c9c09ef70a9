#include "nameswin.h"

#include "include/resources.h"

#include "appservices.h"
#include "chstrings.h"
#include "client.h"
#include "names.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr ResType kBadCharResource = FourCC("BADC");
constexpr UInt32 kUnknownUserString = 861;
constexpr int kNameBuffer = 256;

Handle badChars = nullptr;
bool badCharsMissing = false;

// The script code of the system's code page, as the tables are numbered.
SInt16 SystemScriptCode()
{
    switch (GetACP()) {
    case 932: return 1;    // Japanese
    case 1253: return 6;   // Greek
    case 1251: return 7;   // Russian
    case 874: return 21;   // Thai
    case 1250: return 29;  // Central European
    default: return kDefaultResourceId;  // Western European
    }
}

void LoadBadChars()
{
    if (badChars || badCharsMissing)
        return;
    Handle h = GetResource(kBadCharResource, SystemScriptCode());
    if (!h) {
        badCharsMissing = true;
        return;
    }
    // A copy of our own: a resource that is not yet written cannot be
    // detached, and the map must keep what it owns.
    if (MemCopyHandle(h, &badChars) != 0)
        badChars = nullptr;
}

}  // namespace

bool IsFileNameChar(unsigned char c)
{
    LoadBadChars();
    const int32_t count = badChars && *badChars ? MemHandleSize(badChars) : 0;
    return IsFileNameCharIn(c, count > 0 ? reinterpret_cast<const unsigned char*>(*badChars) : nullptr,
                            count > 0 ? count : 0);
}

void DisposeBadCharTable()
{
    MemDisposeHandle(&badChars);
    badCharsMissing = false;
}

void SanitizeFileName(int32_t value, char* name)
{
    SanitizeFileNameText(name, IsFileNameChar);
    MakeDocTitle(name, int16_t(value), nullptr);
}

bool IsFileNotWritable(int16_t vRefNum, int32_t dirID, const unsigned char* countedName, const char* name,
                       int32_t* out1, int32_t* out2, int32_t* out3)
{
    for (int32_t* out : {out1, out2, out3})
        if (out)
            *out = 0;
    Str255 counted = {};
    if (countedName)
        std::memcpy(counted, countedName, size_t(countedName[0]) + 1);
    else if (name)
        CHSetPstr(counted, name);
    char path[MAX_PATH];
    return !GetFilePath(vRefNum, dirID, counted, path) || !CanSaveFile(path);
}

int16_t GetFilePathC(int16_t vRefNum, int32_t dirID, const char* path, FSSpec* spec)
{
    Str255 counted;
    CHSetPstr(counted, path);
    const OSErr err = FSMakeFSSpec(vRefNum, dirID, counted, spec);
    return err == noErr || err == fnfErr ? 0 : -120;
}

void GetAliasPathC(Handle alias, char* buffer)
{
    buffer[0] = 0;
    if (alias)
        GetAliasPath(alias, buffer, MAX_PATH + 1);
}

void GetSessionNames(char* computer, char* domain, char* account, char* user)
{
    computer[0] = domain[0] = account[0] = user[0] = 0;
    DWORD size = kNameBuffer;
    if (!GetComputerNameA(computer, &size))
        computer[0] = 0;
    size = kNameBuffer;
    if (!GetUserNameA(user, &size))
        user[0] = 0;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return;
    char buffer[512];
    DWORD length = 0;
    if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &length)) {
        DWORD accountSize = kNameBuffer, domainSize = kNameBuffer;
        SID_NAME_USE use;
        if (LookupAccountSidA(nullptr, reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, account, &accountSize,
                              domain, &domainSize, &use))
            std::snprintf(user, kNameBuffer, "%s", account);
        else
            account[0] = domain[0] = 0;
    }
    CloseHandle(token);
}

void GetUserIdentityText(char* text)
{
    char computer[kNameBuffer], domain[kNameBuffer], account[kNameBuffer], user[kNameBuffer];
    GetSessionNames(computer, domain, account, user);
    char unknown[kNameBuffer] = {};
    LoadResString(kUnknownUserString, unknown, sizeof unknown);
    std::string identity;
    if (std::strcmp(domain, computer) != 0)
        identity = std::string(domain) + "\\";
    identity += user[0] ? user : unknown;
    identity += " @ ";
    identity += computer;
    if (identity.empty())
        identity = unknown;
    std::snprintf(text, 64, "%s", identity.c_str());
}

void GetLoginName(char* buffer)
{
    std::memset(buffer, 0, 32);
    char computer[kNameBuffer], domain[kNameBuffer], account[kNameBuffer], user[kNameBuffer];
    GetSessionNames(computer, domain, account, user);
    CHStringCopy(buffer, account, 32);
}
