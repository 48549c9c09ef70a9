// Folder and file operations on registered ids.
#include "filefixture.h"

#include "../fsprimitives.h"

#include <windows.h>

#include <unistd.h>

#include <set>

using filetest::FileLayer;
using filetest::Get;
using filetest::Put;

namespace {

bool Exists(const std::string& winPath) { return GetFileAttributesA(winPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

int16_t Write(int16_t id, const std::string& text)
{
    int16_t err = FI2Open(id, fsRdWrPerm);
    if (!err)
        err = FI2Write(id, int32_t(text.size()), text.data());
    const int16_t closed = FI2Close(id);
    return err ? err : closed;
}

TEST_F(FileLayer, ScanningAnEmptyFolderEndsAtOnce)
{
    FileEntryInfo info;
    EXPECT_EQ(FI2ScanFolder(folder, &info), kFileNotFound);
    EXPECT_EQ(FI2ScanFolder(folder, &info), kFileNotFound);
    Put(tmp.file("a"), "1");
    EXPECT_EQ(FI2ScanFolder(folder, &info), kFileNotFound);  // ended until started again
    FI2InitFolderScanning(folder);
    ASSERT_EQ(FI2ScanFolder(folder, &info), 0);
    EXPECT_STREQ(info.name, "a");
    EXPECT_EQ(info.kind, kEntryFile);
}

TEST_F(FileLayer, DeletingDuringAScanVisitsEveryEntry)
{
    for (const char* name : {"a", "b", "c", "d", "e"})
        Put(tmp.file(name), name);
    CreateDirectoryA(tmp.winFile("dir").c_str(), nullptr);
    std::set<std::string> seen;
    FI2InitFolderScanning(folder);
    bool isFolder = false;
    char name[256];
    while (FI2ScanFolderG(folder, &isFolder, name) == 0) {
        seen.insert(name);
        if (isFolder) {
            EXPECT_STREQ(name, "dir");
            continue;
        }
        int16_t id = File(name, true);
        ASSERT_EQ(FI2DeleteFile(id), 0);
        EXPECT_FALSE(FI2DoesFileExists(id));
        FI2ActionWasInScan(folder, 1);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c", "d", "e", "dir"}));
    EXPECT_FALSE(Exists(tmp.winFile("c")));
}

TEST_F(FileLayer, SavingThroughAScratchFile)
{
    const int16_t plan = File("plan.pln");
    ASSERT_EQ(FI2CreateFile(plan, 0, 0), 0);
    EXPECT_TRUE(Exists(tmp.winFile("Stonewyn.SCR1")));
    ASSERT_EQ(Write(plan, "first"), 0);
    ASSERT_EQ(FI2RenameFile(plan, nullptr), 0);
    EXPECT_EQ(Get(tmp.file("plan.pln")), "first");
    EXPECT_FALSE(Exists(tmp.winFile("Stonewyn.SCR1")));
    char name[64];
    FI2GetFName(plan, name);
    EXPECT_STREQ(name, "plan.pln");

    // Saving again: the old version stays until the new one takes its place.
    ASSERT_EQ(FI2CreateFile(plan, 0, 0), 0);
    EXPECT_EQ(Get(tmp.file("plan.pln")), "first");
    ASSERT_EQ(Write(plan, "second version"), 0);
    EXPECT_EQ(Get(tmp.file("plan.pln")), "first");
    ASSERT_EQ(FI2RenameFile(plan, nullptr), 0);
    EXPECT_EQ(Get(tmp.file("plan.pln")), "second version");
    EXPECT_FALSE(Exists(tmp.winFile("Stonewyn.SCR1")));
}

TEST_F(FileLayer, ScratchNumbers)
{
    // An open scratch file is skipped; a stale one is replaced.
    Put(tmp.file("Stonewyn.SCR1"), "open");
    Str255 counted = "\x0DStonewyn.SCR1";
    int16_t v = 0;
    int32_t dir = 0;
    ASSERT_EQ(FI2GetFolderVrefDirID(folder, &v, &dir), 0);
    SInt16 ref = 0;
    ASSERT_EQ(HOpenDF(v, dir, counted, fsRdPerm, &ref), 0);
    const int16_t a = File("a.pln");
    ASSERT_EQ(FI2CreateFile(a, 0, 0), 0);
    EXPECT_TRUE(Exists(tmp.winFile("Stonewyn.SCR2")));
    EXPECT_EQ(Get(tmp.file("Stonewyn.SCR1")), "open");
    FSClose(ref);

    const int16_t b = File("b.pln");
    ASSERT_EQ(FI2CreateFile(b, 0, 0), 0);
    EXPECT_EQ(Get(tmp.file("Stonewyn.SCR1")), "");  // the stale file made anew
}

TEST_F(FileLayer, FixedAndExistingFiles)
{
    EXPECT_EQ(FI2DeleteFile(kLastFixedFileId), 0);
    EXPECT_TRUE(FI2DoesFileExists(kLastFixedFileId));
    Put(tmp.file("keep.txt"), "contents");
    const int16_t id = File("keep.txt");
    EXPECT_EQ(FI2CreateFile(id, FourCC("ttxt"), FourCC("TEXT")), 0);
    EXPECT_EQ(Get(tmp.file("keep.txt")), "contents");
}

TEST_F(FileLayer, CopyAndMove)
{
    CreateDirectoryA(tmp.winFile("to").c_str(), nullptr);
    const int16_t to = RegisterFolderPath(tmp.winFile("to"));
    Put(tmp.file("src.txt"), "new contents");
    Put(tmp.file("to/src.txt"), "old");
    int16_t id = File("src.txt", true);
    ASSERT_EQ(FI2CopyFileSimple(id, to, false), 0);
    EXPECT_EQ(Get(tmp.file("to/src.txt")), "new contents");
    EXPECT_EQ(Get(tmp.file("src.txt")), "new contents");
    FileDefRec r;
    ASSERT_EQ(FI2GetFileDefRec(id, false, kFileDefPath, &r), 0);
    EXPECT_EQ(std::string(r.path), tmp.winFile("to\\src.txt"));  // the id follows the copy

    id = File("src.txt", true);
    ASSERT_EQ(FI2CopyFile(id, to, "moved.txt", true), 0);
    EXPECT_FALSE(Exists(tmp.winFile("src.txt")));
    EXPECT_EQ(Get(tmp.file("to/moved.txt")), "new contents");
    EXPECT_TRUE(Exists(tmp.winFile("to\\src.txt")));
    EXPECT_EQ(FI2CopyFile(File("absent"), to, nullptr, false), kFileNotFound);
    Put(tmp.file("src2"), "2");
    EXPECT_EQ(FI2CopyFile(File("src2"), to, "..\\escape", false), kFileNotFound);
    EXPECT_FALSE(Exists(tmp.winFile("escape")));
}

TEST_F(FileLayer, FolderOperations)
{
    int16_t sub = 0;
    ASSERT_EQ(FI2RegisterFolder(folder, "sub", false, &sub), 0);
    EXPECT_FALSE(FI2DoesFolderExists(sub));
    ASSERT_EQ(FI2CreateFolder(sub), 0);
    EXPECT_TRUE(FI2DoesFolderExists(sub));
    EXPECT_TRUE(Exists(tmp.winFile("sub")));
    ASSERT_EQ(FI2RenameFolder(sub, "renamed"), 0);
    EXPECT_TRUE(Exists(tmp.winFile("renamed")));
    char name[64];
    FI2GetFolderName(sub, name);
    EXPECT_STREQ(name, "renamed");
    EXPECT_EQ(FI2RenameFolder(sub, "..\\up"), kFileNotFound);
    Put(tmp.file("renamed/file"), "x");
    EXPECT_NE(FI2DeleteFolder(sub), 0);  // not empty
    DeleteFileA(tmp.winFile("renamed\\file").c_str());
    ASSERT_EQ(FI2DeleteFolder(sub), 0);
    EXPECT_FALSE(FI2DoesFolderExists(sub));
    EXPECT_FALSE(Exists(tmp.winFile("renamed")));
    EXPECT_EQ(FI2RenameFolder(sub, "x"), kFileDirNotFound);
    EXPECT_EQ(FI2RenameFolder(kApplicationFolderId, "x"), 0);  // fixed folders keep their names
    EXPECT_EQ(FI2DeleteFolder(kApplicationFolderId), 0);
    EXPECT_TRUE(FI2DoesFolderExists(kApplicationFolderId));
}

TEST_F(FileLayer, EntryInformation)
{
    Put(tmp.file("f.txt"), "abc");
    CreateDirectoryA(tmp.winFile("d").c_str(), nullptr);
    FileEntryInfo info;
    ASSERT_EQ(FI2GetEntryInfo(folder, "f.txt", &info), 0);
    EXPECT_EQ(info.kind, kEntryFile);
    EXPECT_STREQ(info.name, "f.txt");
    ASSERT_EQ(FI2GetEntryInfo(folder, "d", &info), 0);
    EXPECT_EQ(info.kind, kEntryFolder);
    EXPECT_EQ(info.attributes & 0x10, 0x10);
    ASSERT_EQ(FI2GetEntryInfo(folder, "f.txt", &info), 0);
    info.modificationDate -= 86400;
    const uint32_t wanted = info.modificationDate;
    ASSERT_EQ(FI2SetEntryInfo(folder, "f.txt", &info), 0);
    ASSERT_EQ(FI2GetEntryInfo(folder, "f.txt", &info), 0);
    EXPECT_EQ(info.modificationDate, wanted);
    const int16_t id = File("f.txt", true);
    ASSERT_EQ(FI2GetFInfo(id, &info), 0);
    EXPECT_EQ(info.modificationDate, wanted);
    DeleteFileA(tmp.winFile("f.txt").c_str());
    EXPECT_EQ(FI2GetFInfo(id, &info), kFileNotFound);
    EXPECT_FALSE(FI2DoesFileExists(id));
}

TEST_F(FileLayer, CountingFiles)
{
    CreateDirectoryA(tmp.winFile("sub").c_str(), nullptr);
    Put(tmp.file("a"), "");
    Put(tmp.file("res&"), "");
    Put(tmp.file("sub/b"), "");
    Put(tmp.file(std::string(32, 'l')), "");
    EXPECT_EQ(FI2CountFilesInFolder(folder), 2);
    EXPECT_EQ(FI2CountFilesInFolder(0), 0);
}

TEST_F(FileLayer, EmptyingAFolder)
{
    CreateDirectoryA(tmp.winFile("trash").c_str(), nullptr);
    CreateDirectoryA(tmp.winFile("trash\\deep").c_str(), nullptr);
    CreateDirectoryA(tmp.winFile("outside").c_str(), nullptr);
    Put(tmp.file("trash/a"), "a");
    Put(tmp.file("trash/deep/b"), "b");
    Put(tmp.file("trash/@keep"), "k");
    Put(tmp.file("outside/precious"), "p");
    ASSERT_EQ(symlink(tmp.file("outside").c_str(), tmp.file("trash/link").c_str()), 0);
    const int16_t trash = RegisterFolderPath(tmp.winFile("trash"));
    EXPECT_EQ(FI2DeleteFolderContent(trash, true, true), 0);
    EXPECT_FALSE(Exists(tmp.winFile("trash\\a")));
    EXPECT_FALSE(Exists(tmp.winFile("trash\\deep")));
    EXPECT_TRUE(Exists(tmp.winFile("trash\\@keep")));
    EXPECT_EQ(Get(tmp.file("outside/precious")), "p");  // links are never followed
}

TEST_F(FileLayer, ProtectedFoldersAreNeverEmptied)
{
    EXPECT_EQ(FI2DeleteFolderContent(kApplicationFolderId, false, false), kFileParamErr);
    CreateDirectoryA(tmp.winFile("outer").c_str(), nullptr);
    CreateDirectoryA(tmp.winFile("outer\\inner").c_str(), nullptr);
    Put(tmp.file("outer/a"), "a");
    Put(tmp.file("outer/inner/b"), "b");
    const int16_t outer = RegisterFolderPath(tmp.winFile("outer"));
    const int16_t inner = RegisterFolderPath(tmp.winFile("outer\\inner"));
    FileLocation location = {};
    int16_t v = 0;
    int32_t dir = 0;
    ASSERT_EQ(FI2GetFolderVrefDirID(inner, &v, &dir), 0);
    location.vRefNum = v;
    location.dirID = dir;
    ASSERT_TRUE(AddProtectedFolder(location));
    EXPECT_EQ(FI2DeleteFolderContent(outer, false, false), kFileParamErr);
    EXPECT_TRUE(Exists(tmp.winFile("outer\\a")));
    EXPECT_TRUE(Exists(tmp.winFile("outer\\inner\\b")));
}

}  // namespace
