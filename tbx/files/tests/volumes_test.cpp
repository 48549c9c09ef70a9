// Volumes, shortcuts, the program's own file and the application's file-kind
// table: the File Manager calls that reach past the plain file calls.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "include/appinterface.h"
#include "include/files.h"

#include "countedtext.h"

#include "client.h"
#include "tempfolder.h"

namespace {

using filestest::PStr;
using filestest::Put;
using filestest::Str;

class Volumes : public ::testing::Test {
protected:
    void SetUp() override
    {
        SInt32 parent = 0;
        ASSERT_TRUE(InsertDirectory(dir.winPath().c_str(), &vol, &dirID, &parent, nullptr));
    }
    swtest::TempFolder dir;
    SInt16 vol = 0;
    SInt32 dirID = 0;
};

TEST_F(Volumes, VolumeInfoNamesTheRootAndCountsBlocks)
{
    Str255 name = {};
    HParamBlockRec pb = {};
    pb.volumeParam.ioVRefNum = vol;
    pb.volumeParam.ioNamePtr = name;
    ASSERT_EQ(PBHGetVInfoSync(&pb), noErr);
    EXPECT_EQ(pb.volumeParam.ioResult, noErr);
    EXPECT_EQ(Str(name), dir.winPath().substr(0, 3));  // "Z:\"
    EXPECT_EQ(pb.volumeParam.ioVRefNum, dir.winPath()[0] - 'A' + 1);
    EXPECT_GT(pb.volumeParam.ioVNmAlBlks, 0);
    EXPECT_GT(pb.volumeParam.ioVAlBlkSiz, 0);
    EXPECT_LE(pb.volumeParam.ioVFrBlk, pb.volumeParam.ioVNmAlBlks);

    SInt32 freeBytes = -1;
    SInt16 asked = -1;
    Str255 again = {};
    ASSERT_EQ(GetVInfo(vol, again, &asked, &freeBytes), noErr);
    EXPECT_EQ(Str(again), Str(name));
    EXPECT_EQ(asked, vol);
    EXPECT_GT(freeBytes, 0);

    // Indexed: the first volume is a drive; an index past the last is no volume.
    HParamBlockRec first = {};
    first.volumeParam.ioVolIndex = 1;
    EXPECT_EQ(PBHGetVInfoSync(&first), noErr);
    HParamBlockRec past = {};
    past.volumeParam.ioVolIndex = 27;
    EXPECT_EQ(PBHGetVInfoSync(&past), nsvErr);
    EXPECT_EQ(PBHGetVInfoSync(nullptr), paramErr);
}

TEST_F(Volumes, OnlyNetworkDrivesHaveAUniversalName)
{
    char out[MAX_PATH];
    DWORD length = sizeof out;
    std::string local = dir.winFile("a.txt");
    // No network connection here: a local path has none, and the length says so.
    EXPECT_EQ(GetUniversalName(out, local.c_str(), &length), 0);
    EXPECT_EQ(length, 0u);
    length = sizeof out;
    EXPECT_EQ(GetUniversalName(out, "relative\\a.txt", &length), 0);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(GetUniversalName(out, local.c_str(), nullptr), 0);
}

TEST_F(Volumes, ShortcutsLeadToTheirTarget)
{
    ASSERT_EQ(BindEnvironmentInterfaces(), 0);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    Put(dir.file("target.txt"), "t");
    IShellLinkA* link = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                           reinterpret_cast<void**>(&link))));
    IPersistFile* file = nullptr;
    ASSERT_TRUE(SUCCEEDED(link->SetPath(dir.winFile("target.txt").c_str())));
    ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))));
    std::string lnk = dir.winFile("shortcut.lnk");
    std::wstring wide(lnk.begin(), lnk.end());
    ASSERT_TRUE(SUCCEEDED(file->Save(wide.c_str(), TRUE)));
    file->Release();
    link->Release();

    FInfo info;
    ASSERT_EQ(HGetFInfo(vol, dirID, PStr("shortcut.lnk"), &info), noErr);
    EXPECT_EQ(info.fdFlags & kIsAlias, kIsAlias);

    FSSpec spec;
    ASSERT_EQ(FSMakeFSSpec(vol, dirID, PStr("shortcut.lnk"), &spec), noErr);
    Boolean folder = true, aliased = false;
    ASSERT_EQ(ResolveAliasFile(&spec, true, &folder, &aliased), noErr);
    EXPECT_TRUE(aliased);
    EXPECT_FALSE(folder);
    EXPECT_EQ(spec.parID, dirID);
    EXPECT_EQ(Str(spec.name), "target.txt");

    // A shortcut whose target went away is reported, not followed blindly.
    DeleteFileA(dir.winFile("target.txt").c_str());
    ASSERT_EQ(FSMakeFSSpec(vol, dirID, PStr("shortcut.lnk"), &spec), noErr);
    EXPECT_NE(ResolveAliasFile(&spec, true, &folder, &aliased), noErr);
    CoUninitialize();
}

TEST(ProgramFile, OpensTheRunningProgramForReading)
{
    SInt16 ref = 0;
    ASSERT_EQ(HopenWinAppFile(&ref, fsRdPerm), noErr);
    char head[16] = {};
    SInt32 count = sizeof head;
    ASSERT_EQ(FSRead(ref, &count, head), noErr);
    EXPECT_EQ(count, SInt32(sizeof head));
    // The same bytes as the module file read directly.
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, path, MAX_PATH), 0u);
    HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    char direct[16] = {};
    DWORD got = 0;
    ReadFile(f, direct, sizeof direct, &got, nullptr);
    CloseHandle(f);
    EXPECT_EQ(std::string(head, sizeof head), std::string(direct, got));
    EXPECT_EQ(FSClose(ref), noErr);
    EXPECT_EQ(HopenWinAppFile(nullptr, fsRdPerm), fnfErr);
}

// The application's table of file kinds: asked once for its size, then entry
// by entry; extensions decide before any file header is read.
Boolean TBXAPI KindTable(const char* path, SInt16* index, char* extension, OSType* type, OSType* creator)
{
    static const struct { const char* ext; OSType type; } kinds[] = {{".pln", FourCC("PLAN")}, {".txt", FourCC("TEXT")}};
    if (path || !index)
        return false;
    if (*index < 0) {
        *index = 2;
        return true;
    }
    if (*index >= 2)
        return false;
    strcpy(extension, kinds[*index].ext);
    *type = kinds[*index].type;
    *creator = FourCC("TEST");
    return true;
}

TEST_F(Volumes, TheApplicationsKindTableNamesTypesByExtension)
{
    SetApplicationInterface(KindTable, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
    Put(dir.file("house.PLN"), "p");
    Put(dir.file("notes.txt"), "n");
    Put(dir.file("other.dat"), "o");
    struct Case { const char* name; OSType type; OSType creator; } cases[] = {
        {"house.PLN", FourCC("PLAN"), FourCC("TEST")},
        {"notes.txt", FourCC("TEXT"), FourCC("TEST")},
        {"other.dat", kUnknownFileCode, kUnknownFileCode},
    };
    for (const Case& c : cases) {
        FInfo info;
        ASSERT_EQ(HGetFInfo(vol, dirID, PStr(c.name), &info), noErr) << c.name;
        EXPECT_EQ(info.fdType, c.type) << c.name;
        EXPECT_EQ(info.fdCreator, c.creator) << c.name;
    }
}

}  // namespace
