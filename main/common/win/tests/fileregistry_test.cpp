// Registered file and folder ids and file definition records.
#include "filefixture.h"

#include "../fsprimitives.h"

#include <windows.h>

using filetest::FileLayer;
using filetest::Put;

namespace {

TEST_F(FileLayer, FixedIdsArePermanent)
{
    for (int id : {1, 2, 3, 4, 87})
        EXPECT_TRUE(FI2DoesFolderExists(int16_t(id))) << id;
    EXPECT_TRUE(FI2SameFolders(kSystemFolderId, kPreferencesFolderId));  // no folder of its own here
    EXPECT_TRUE(FI2SameFolders(kApplicationFolderId, 50));
    char name[256];
    EXPECT_GT(FI2GetFName(kApplicationFileId, name), 1);
    EXPECT_TRUE(FI2DoesFileExists(kApplicationFileId));
    FI2GetFName(kAuxFileId, name);
    EXPECT_STREQ(name, "AUXFILE");

    int16_t fixedFolder = 87, fixedFile = 4;
    FI2ReleaseFolder(&fixedFolder);
    FI2ReleaseFile(&fixedFile);
    EXPECT_EQ(fixedFolder, 0);
    EXPECT_EQ(fixedFile, 0);
    EXPECT_TRUE(FI2DoesFolderExists(87));
    EXPECT_TRUE(FI2DoesFileExists(4));

    // Slots a project points elsewhere go back to the application folder,
    // except the ones that keep their folders.
    int16_t v = 0;
    int32_t dir = 0;
    ASSERT_EQ(FI2GetFolderVrefDirID(folder, &v, &dir), 0);
    ASSERT_EQ(FI2SetFolderVrefDirID(5, v, dir), 0);
    ASSERT_EQ(FI2SetFolderVrefDirID(21, v, dir), 0);
    EXPECT_TRUE(FI2SameFolders(5, folder));
    FI2ResetFolderSlots();
    EXPECT_TRUE(FI2SameFolders(5, kApplicationFolderId));
    EXPECT_TRUE(FI2SameFolders(21, folder));
}

TEST_F(FileLayer, MissingItemsAndCreation)
{
    const int16_t id = File("new.txt");
    ASSERT_GT(id, kLastFixedFileId);
    EXPECT_FALSE(FI2DoesFileExists(id));
    ASSERT_EQ(FI2CreateFile(id, FourCC("ttxt"), FourCC("TEXT")), 0);
    EXPECT_TRUE(FI2DoesFileExists(id));
    EXPECT_EQ(GetFileAttributesA(tmp.winFile("new.txt").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);

    int16_t mustExist = 7;
    EXPECT_EQ(FI2RegisterFile(folder, "absent.txt", true, &mustExist), kFileNotFound);
    EXPECT_EQ(mustExist, 0);
    // Operations on id 0 report the failure until it is cleared.
    EXPECT_EQ(FI2Open(0, fsRdPerm), kFileNotFound);
    char byte;
    EXPECT_EQ(FI2Read(0, 1, &byte), kFileNotFound);
    EXPECT_EQ(FI2LastError(0, false), kFileNotFound);
    // A folder is not a file.
    CreateDirectoryA(tmp.winFile("sub").c_str(), nullptr);
    int16_t wrong = 0;
    EXPECT_EQ(FI2RegisterFile(folder, "sub", false, &wrong), kFileNotFound);
    EXPECT_EQ(wrong, 0);
}

TEST_F(FileLayer, ReleasedIndexesAreReusedAndTablesGrow)
{
    int16_t ids[30];
    for (int i = 0; i < 30; ++i) {
        char name[16];
        std::sprintf(name, "f%02d", i);
        ids[i] = File(name);
        ASSERT_GT(ids[i], 0);
        for (int j = 0; j < i; ++j)
            ASSERT_NE(ids[i], ids[j]);
    }
    char name[256];
    FI2GetFName(ids[0], name);
    EXPECT_STREQ(name, "f00");
    FI2GetFName(ids[29], name);
    EXPECT_STREQ(name, "f29");
    int16_t second = ids[1], third = ids[2];
    FI2ReleaseFile(&third);
    FI2ReleaseFile(&second);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(File("again"), ids[1]);
    EXPECT_EQ(File("again2"), ids[2]);

    int16_t sub = 0;
    ASSERT_EQ(FI2RegisterFolder(folder, "x", false, &sub), 0);
    int16_t kept = sub;
    FI2ReleaseFolder(&sub);
    ASSERT_EQ(FI2RegisterFolder(folder, "y", false, &sub), 0);
    EXPECT_EQ(sub, kept);
}

TEST_F(FileLayer, NamesNeverLeaveTheirFolder)
{
    CreateDirectoryA(tmp.winFile("inner").c_str(), nullptr);
    const int16_t inner = RegisterFolderPath(tmp.winFile("inner"));
    Put(tmp.file("outside.txt"), "x");
    const std::string tooLong(300, 'n');
    for (const char* name : {"..\\outside.txt", "../outside.txt", "sub\\x", "C:\\x", "..", ".", "", tooLong.c_str()}) {
        int16_t id = 5;
        EXPECT_EQ(FI2RegisterFile(inner, name, false, &id), kFileNotFound) << name;
        EXPECT_EQ(id, 0);
        EXPECT_EQ(FI2RegisterFolder(inner, name, false, &id), kFileNotFound) << name;
    }
    FileEntryInfo info;
    EXPECT_EQ(FI2GetEntryInfo(inner, "..\\outside.txt", &info), kFileNotFound);
    FileDefRec found;
    EXPECT_FALSE(FI2SearchEntryInFolder(inner, "..\\outside.txt", false, kFileDefPath, &found));
}

TEST_F(FileLayer, DefinitionKinds)
{
    CreateDirectoryA(tmp.winFile("sub").c_str(), nullptr);
    Put(tmp.file("sub/Plan.pln"), "plan");
    int16_t sub = 0;
    ASSERT_EQ(FI2RegisterFolder(folder, "sub", true, &sub), 0);
    FileDefRec r;
    ASSERT_EQ(FI2GetFileDefRec(sub, true, kFileDefFolderPath, &r), 0);
    EXPECT_EQ(std::string(r.path), tmp.winFile("sub") + "\\");
    ASSERT_EQ(FI2GetFileDefRec(sub, true, kFileDefPath, &r), 0);
    EXPECT_EQ(std::string(r.path), tmp.winFile("sub"));
    ASSERT_EQ(FI2GetFileDefRec(sub, true, kFileDefItem, &r), 0);
    EXPECT_STREQ(r.name, "sub");
    ASSERT_EQ(FI2GetFileDefRec(sub, true, kFileDefFolder, &r), 0);
    EXPECT_STREQ(r.name, "");
    int16_t v = 0;
    int32_t dir = 0;
    ASSERT_EQ(FI2GetFolderVrefDirID(sub, &v, &dir), 0);
    EXPECT_EQ(r.dirID, dir);

    FileDefRec path = {};
    path.kind = kFileDefPath;
    std::snprintf(path.path, sizeof path.path, "%s", tmp.winFile("sub\\Plan.pln").c_str());
    int16_t byPath = 0, byName = 0;
    ASSERT_EQ(FI2RegisterFileDefRec(&path, false, true, &byPath), 0);
    ASSERT_EQ(FI2RegisterFile(sub, "PLAN.PLN", true, &byName), 0);
    EXPECT_TRUE(FI2SameFiles(byPath, byName));  // names compared as file names
    FileDefRec item = path;
    ASSERT_EQ(FI2ConvertFileDefRec(&item, false, kFileDefItem), 0);
    EXPECT_EQ(item.dirID, dir);
    EXPECT_STREQ(item.name, "Plan.pln");
    EXPECT_EQ(FI1Different(&item, &path), 7);
    char name[64];
    EXPECT_EQ(FI2GetFileDefRecName(&path, false, name), 0);
    EXPECT_STREQ(name, "Plan.pln");

    int16_t parent = 0;
    ASSERT_EQ(FI2RegisterParentFolder(byPath, false, &parent), 0);
    EXPECT_TRUE(FI2SameFolders(parent, sub));
    ASSERT_EQ(FI2RegisterParentFolder(sub, true, &parent), 0);
    EXPECT_TRUE(FI2SameFolders(parent, folder));

    FileDefRec missing = path;
    std::strcat(missing.path, "x");
    EXPECT_EQ(FI2ConvertFileDefRec(&missing, false, kFileDefItem), kFileNotFound);
    EXPECT_EQ(missing.kind, kFileDefPath);
}

TEST_F(FileLayer, FileSpecifications)
{
    Put(tmp.file("spec.txt"), "x");
    FileDefRec path = {};
    path.kind = kFileDefPath;
    std::snprintf(path.path, sizeof path.path, "%s", tmp.winFile("spec.txt").c_str());
    FSSpec spec;
    ASSERT_EQ(FI1MakeFSSpec(&path, &spec), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(spec.name + 1), spec.name[0]), "spec.txt");
    FileDefRec back;
    FI1FileDefRecFromSpec(&spec, &back);
    int16_t id = 0;
    ASSERT_EQ(FI2RegisterFileDefRec(&back, false, true, &id), 0);
    EXPECT_TRUE(FI2SameFiles(id, File("spec.txt", true)));
    int16_t v = 0;
    int32_t dir = 0;
    Str255 name;
    std::snprintf(path.path, sizeof path.path, "%s", tmp.winFile("new.txt").c_str());
    ASSERT_EQ(FI1GetFileDefRec(&path, &v, &dir, name), 0);  // a file still to be made
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "new.txt");
    int16_t fv = 0;
    int32_t fdir = 0;
    FI2GetFolderVrefDirID(folder, &fv, &fdir);
    EXPECT_EQ(dir, fdir);
    EXPECT_EQ(FI1MakeFSSpec(&path, &spec), kFileNotFound);
}

TEST_F(FileLayer, PathsStopAtTheirLimit)
{
    std::string dir = tmp.winPath();
    while (dir.size() < 200) {
        const std::string part(40, 'd');
        dir += "\\" + part;
        ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
    }
    const int16_t deep = RegisterFolderPath(dir);
    FileLocation location = {};
    int16_t v = 0;
    int32_t dirID = 0;
    ASSERT_EQ(FI2GetFolderVrefDirID(deep, &v, &dirID), 0);
    location.vRefNum = v;
    location.dirID = dirID;
    const size_t room = 259 - dir.size() - 1;
    std::snprintf(location.name, sizeof location.name, "%s", std::string(room, 'n').c_str());
    FileDefRec r;
    ASSERT_EQ(FileDefFromLocation(&location, false, kFileDefPath, &r), 0);
    EXPECT_EQ(std::strlen(r.path), 259u);
    std::snprintf(location.name, sizeof location.name, "%s", (std::string(room - 3, 'n') + ".TXT").c_str());
    EXPECT_EQ(FileDefFromLocation(&location, false, kFileDefPath, &r), kFileIOErr);
    const std::string cut = r.path;
    EXPECT_EQ(cut.substr(0, 3), "...");
    EXPECT_LE(cut.size(), 259u);
    EXPECT_EQ(cut.substr(cut.size() - 5), "n.TXT") << "the file name keeps its end";
}

TEST(FileLayerUnstarted, EveryIdIsInvalid)
{
    char byte;
    EXPECT_EQ(FI2Read(5, 1, &byte), kFileNotFound);
    EXPECT_EQ(FI2Close(0), kFileNotFound);
    EXPECT_FALSE(FI2DoesFolderExists(3));
    int16_t id = 9;
    EXPECT_EQ(FI2RegisterFile(3, "a", false, &id), kFileNotFound);
    EXPECT_EQ(id, 0);
}

TEST(FileLayerSlots, EnvironmentRecordSlots)
{
    EXPECT_EQ(FileLayerEnvSlot(40), reinterpret_cast<void*>(FI2GetFileDefRecInfo));
    EXPECT_EQ(FileLayerEnvSlot(75), reinterpret_cast<void*>(FI2Read));
    EXPECT_EQ(FileLayerEnvSlot(90), reinterpret_cast<void*>(FI2CloseResFork));
    EXPECT_EQ(FileLayerEnvSlot(165), reinterpret_cast<void*>(FI2RenameFolder));
    EXPECT_NE(FileLayerEnvSlot(131), nullptr);
    EXPECT_EQ(FileLayerEnvSlot(39), nullptr);
    EXPECT_EQ(FileLayerEnvSlot(91), nullptr);
    int filled = 0;
    for (int slot = 0; slot < 200; ++slot)
        filled += FileLayerEnvSlot(slot) != nullptr;
    EXPECT_EQ(filled, 53);
}

}  // namespace
