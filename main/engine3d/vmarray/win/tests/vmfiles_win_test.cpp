// The virtual memory blocks page through the common library's file layer
// once the program installs it.
#include "../../../../common/win/tests/filefixture.h"

#include "common/win/tempfiles.h"
#include "../vmfiles_win.h"
#include "vmarray.h"
#include "vmfiles.h"

using filetest::FileLayer;

namespace {

class SwapFiles : public FileLayer {
protected:
    void SetUp() override
    {
        FileLayer::SetUp();
        FTInit();
        FTFolders().temporary = folder;
        InstallVMFiles();
    }
    void TearDown() override
    {
        VMFree(&vm);
        SetVMFiles(nullptr);
        FileLayer::TearDown();
    }
    int FilesInFolder()
    {
        int n = 0;
        FI2InitFolderScanning(folder);
        FileEntryInfo info;
        while (FI2ScanFolder(folder, &info) == 0)
            ++n;
        return n;
    }
    VMDESC vm = {};
};

TEST_F(SwapFiles, PagedElementsLiveInTheSwapFileOfTheTemporaryFolder)
{
    ASSERT_EQ(VMTmpInit(&vm, 8, sizeof(int32_t), 0, false), 0);
    EXPECT_EQ(vm.mode, kVMPaged);
    int32_t first = 0;
    ASSERT_EQ(VMNspac(&vm, 100, &first), 0);
    for (int32_t i = 1; i <= 100; ++i)
        *static_cast<int32_t*>(VMElemPtr(&vm, i)) = 3 * i;
    ASSERT_GT(VMFreeDescHdl(&vm), 0);
    ASSERT_NE(vm.fileId, 0);
    EXPECT_EQ(FilesInFolder(), 1);
    VMGetDescPart(&vm, 0, -1, kVMReadOnly);
    for (int32_t i = 100; i >= 1; i -= 7)
        EXPECT_EQ(*static_cast<int32_t*>(VMElemPtr(&vm, i)), 3 * i);
    VMReadyVMDESC(&vm);
    VMFree(&vm);
    EXPECT_EQ(FilesInFolder(), 0);  // the swap file goes with the block
}

}  // namespace
