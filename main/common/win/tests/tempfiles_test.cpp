// Temporary files and folders and the file form of the stream.
#include "filefixture.h"

#include "../fsprimitives.h"
#include "../tempfiles.h"

#include <windows.h>

using filetest::FileLayer;
using filetest::Get;
using filetest::Put;

namespace {

bool Exists(const std::string& winPath) { return GetFileAttributesA(winPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

class TempFiles : public FileLayer {
protected:
    void SetUp() override
    {
        FileLayer::SetUp();
        FTInit();
        CreateDirectoryA(tmp.winFile(filetest::kMarker).c_str(), nullptr);
        temporary = RegisterFolderPath(tmp.winFile(filetest::kMarker));
        FTFolders().temporary = temporary;
    }
    int16_t temporary = 0;
};

TEST_F(TempFiles, NumberedNames)
{
    Put(tmp.file(std::string(filetest::kMarker) + "/swtmp1"), "1");
    Put(tmp.file(std::string(filetest::kMarker) + "/swtmp2"), "2");
    int16_t id = 0;
    ASSERT_EQ(FTCreateTmpFile(temporary, 0, &id), 0);
    char name[64];
    FI2GetFName(id, name);
    EXPECT_STREQ(name, "swtmp3");
    EXPECT_EQ(Get(tmp.file(std::string(filetest::kMarker) + "/swtmp1")), "1");
}

TEST_F(TempFiles, NamedFilesStartEmpty)
{
    const std::string path = tmp.file(std::string(filetest::kMarker) + "/Undo.tmp");
    Put(path, "old data");
    int16_t id = 0;
    ASSERT_EQ(FTCreateTmpFile(temporary, 5, &id), 0);
    EXPECT_TRUE(FI2DoesFileExists(id));
    EXPECT_EQ(Get(path), "");
    int16_t registered = 0;
    EXPECT_EQ(FTRegisterTmpFile(temporary, 5, &registered), 0);
    EXPECT_TRUE(FI2SameFiles(id, registered));
    EXPECT_EQ(FTRegisterTmpFile(temporary, 0, &registered), -1);
    EXPECT_EQ(FTCreateTmpFile(temporary, 99, &registered), kFileMemFull);  // no such name
}

TEST_F(TempFiles, OnlyMarkedFoldersInsideTheTemporaryFolderAreEmptied)
{
    Put(tmp.file("keep.txt"), "k");
    EXPECT_EQ(FTClearTmpFolder(folder, false, true), kFileIOErr);
    EXPECT_TRUE(Exists(tmp.winFile("keep.txt")));

    // A marked folder of another instance, beside ours.
    CreateDirectoryA(tmp.winFile(std::string(filetest::kMarker) + "-other").c_str(), nullptr);
    Put(tmp.file(std::string(filetest::kMarker) + "-other/theirs"), "t");
    const int16_t other = RegisterFolderPath(tmp.winFile(std::string(filetest::kMarker) + "-other"));
    EXPECT_EQ(FTClearTmpFolder(other, false, true), kFileIOErr);
    EXPECT_TRUE(Exists(tmp.winFile(std::string(filetest::kMarker) + "-other\\theirs")));

    int16_t stage = 0;
    ASSERT_EQ(FTCreateTmpFolder(6, false, &stage), 0);
    const std::string stagePath = std::string(filetest::kMarker) + "/Stage";
    EXPECT_TRUE(FI2DoesFolderExists(stage));
    Put(tmp.file(stagePath + "/x"), "x");
    ASSERT_EQ(FTCreateTmpFolder(6, true, &stage), 0);
    EXPECT_FALSE(Exists(tmp.winFile(std::string(filetest::kMarker) + "\\Stage\\x")));

    int16_t view = 0;
    ASSERT_EQ(FTCreateSightfolder(3, &view), 0);
    char name[64];
    FI2GetFolderName(view, name);
    EXPECT_STREQ(name, "View3");
}

TEST_F(TempFiles, CopyFolderFiles)
{
    Put(tmp.file("a"), "A");
    Put(tmp.file("b"), "B");
    CreateDirectoryA(tmp.winFile("sub").c_str(), nullptr);
    EXPECT_EQ(FTCopyFolderFiles(folder, temporary), 0);
    EXPECT_EQ(Get(tmp.file(std::string(filetest::kMarker) + "/a")), "A");
    EXPECT_EQ(Get(tmp.file(std::string(filetest::kMarker) + "/b")), "B");
    EXPECT_FALSE(Exists(tmp.winFile(std::string(filetest::kMarker) + "\\sub")));
    EXPECT_EQ(FTCopyFolderFiles(folder, folder), 0);
}

TEST_F(TempFiles, FileStreams)
{
    Put(tmp.file("s"), "abc");
    const int16_t id = File("s", true);
    ASSERT_EQ(FI2Open(id, fsRdWrPerm), 0);
    FTIo io;
    EXPECT_EQ(FTIoInitFile(&io, false, id), id);
    char out[4] = {};
    EXPECT_EQ(FTIoRead(&io, 1, out), -1);
    EXPECT_EQ(FTIoSetPos(&io, 0), -1);
    EXPECT_EQ(FTIoWrite(&io, 2, "XY"), 0);
    FTIoInitFile(&io, true, id);
    EXPECT_EQ(FTIoWrite(&io, 1, "Z"), -1);
    ASSERT_EQ(FTIoSetPos(&io, 0), 0);
    ASSERT_EQ(FTIoRead(&io, 3, out), 0);
    EXPECT_STREQ(out, "XYc");
    ASSERT_EQ(FTIoSetPos(&io, 10), 0);  // beyond the end: the file grows
    int32_t length = 0;
    FTIoGetEOF(&io, &length);
    EXPECT_EQ(length, 10);
    FI2Close(id);
}

TEST_F(TempFiles, Volumes)
{
    EXPECT_GT(FTGetTmpFreeSpace(), 0);
    VolumeRecord volume;
    ASSERT_EQ(FI2GetVolumeInfo(temporary, true, &volume), 0);
    EXPECT_EQ(volume.one, 1);
    EXPECT_EQ(volume.driveNumber, 26);  // Z:
    EXPECT_STREQ(volume.name, "Z:\\");
    Handle list = nullptr;
    int16_t count = 0;
    ListVolumes(&list, &count);
    ASSERT_GE(count, 1);
    EXPECT_EQ(MemHandleSize(list), count * int32_t(sizeof(VolumeRecord)));
    bool found = false;
    for (int16_t i = 0; i < count; ++i)
        found = found || reinterpret_cast<VolumeRecord*>(*list)[i].driveNumber == 26;
    EXPECT_TRUE(found);
    MemDisposeHandle(&list);
}

TEST_F(TempFiles, ScratchFileTakesItsType)
{
    const int16_t id = File("doc.txt");
    ASSERT_EQ(FTCreateScratchFile(id), 0);
    ASSERT_EQ(FI2Open(id, fsRdWrPerm), 0);
    ASSERT_EQ(FI2Write(id, 4, "text"), 0);
    ASSERT_EQ(FI2Close(id), 0);
    ASSERT_EQ(FTRenameScratchFile(id, FourCC("TEXT"), FourCC("ttxt")), 0);
    EXPECT_EQ(Get(tmp.file("doc.txt")), "text");
    int16_t clone = 0;
    ASSERT_EQ(FTCloneFileId(folder, id, &clone), 0);
    EXPECT_NE(clone, id);
    EXPECT_TRUE(FI2SameFiles(clone, id));
}

}  // namespace
