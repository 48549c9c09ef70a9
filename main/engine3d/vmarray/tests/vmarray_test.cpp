// Virtual memory blocks, memory-only and paged through a swap file.  The
// swap files are in-memory doubles of the file services, so that paging
// runs natively under the sanitizers too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "client.h"
#include "memfiles.h"
#include "reports.h"
#include "resultcodes.h"
#include "vmarray.h"

namespace {

std::vector<std::string>& Reported()
{
    static std::vector<std::string> lines;
    return lines;
}

int32_t Strings(char* buffer, int32_t list, int32_t index)
{
    const char* text = list == 2005 && index == 5 ? "bad index: " : list == 2008 && index == 1 ? "%d of %d in %s" : "";
    std::strcpy(buffer, text);
    return *text != 0;
}

class Blocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0);
        memfiles::Install();
        OUSetEnv([](const char* text) { Reported().push_back(text); }, nullptr, nullptr, nullptr, Strings,
                 Strings, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        Reported().clear();
    }
    void TearDown() override
    {
        VMFree(&vm);
        SetVMFiles(nullptr);
        ReleaseEnvironmentInterfaces();
    }
    // A paged block of n integers 0 .. n-1 whose elements live in its swap file.
    void Paged(int32_t n, int16_t pageCount = 8)
    {
        ASSERT_EQ(VMTmpInit(&vm, pageCount, sizeof(int32_t), 0, false), 0);
        int32_t first = 0;
        ASSERT_EQ(VMNspac(&vm, n, &first), 0);
        for (int32_t i = 1; i <= n; ++i)
            *static_cast<int32_t*>(VMElemPtr(&vm, i)) = i - 1;
        ASSERT_GT(VMFreeDescHdl(&vm), 0);
        ASSERT_NE(vm.fileId, 0);
        VMReadyVMDESC(&vm);
    }
    std::vector<int32_t> All()
    {
        std::vector<int32_t> out(size_t(vm.count));
        EXPECT_EQ(VMCopyToArr(out.data(), &vm, 1, vm.count), 0);
        return out;
    }
    int FilesInFolder() { return memfiles::CountIn(folder); }
    int16_t folder = 1;
    VMDESC vm = {};
};

TEST_F(Blocks, MemoryOnlyGrowth)
{
    ASSERT_EQ(VMInit(&vm, 10, 8, 0, 0, true), 0);
    int32_t first = 0;
    ASSERT_EQ(VMNspac(&vm, 10, &first), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(vm.capacity, 10);
    ASSERT_EQ(VMSpac(&vm, &first), 0);
    EXPECT_EQ(first, 11);
    EXPECT_EQ(vm.capacity, 20);
    ASSERT_EQ(VMReal(&vm, 10, 20), 0);
    ASSERT_EQ(VMNspac(&vm, 25, &first), 0);
    EXPECT_EQ(vm.capacity, 40);
    EXPECT_EQ(VMNspac(&vm, -1, &first), kErrReported);
    EXPECT_EQ(first, 35);
    ASSERT_EQ(VMReal(&vm, 12, 100), 0);
    EXPECT_EQ(vm.capacity, 100);
    ASSERT_EQ(VMRelease(&vm), 0);
    EXPECT_EQ(vm.capacity, 22);  // count + pageCount
    EXPECT_EQ(VMSwitchMode(&vm, kVMPaged), kErrReported);
    EXPECT_EQ(VMSwitchMode(&vm, kVMMemoryOnly), 0);
    EXPECT_EQ(FilesInFolder(), 0);
}

TEST_F(Blocks, BadIndexesAreReported)
{
    ASSERT_EQ(VMInit(&vm, 4, 4, 0, folder, false), 0);
    int32_t first = 0;
    VMNspac(&vm, 3, &first);
    for (int32_t index : {0, 4}) {
        Reported().clear();
        EXPECT_EQ(VMElemPtr(&vm, index), static_cast<void*>(*vm.window));
        ASSERT_EQ(Reported().size(), 1u);
        EXPECT_EQ(Reported()[0].rfind("bad index: " + std::to_string(index) + " of 3", 0), 0u);
    }
}

TEST_F(Blocks, PagedElementsLiveInTheSwapFile)
{
    Paged(100);
    EXPECT_EQ(FilesInFolder(), 1);
    VMGetDescPart(&vm, 0, -1, kVMReadOnly);
    for (int32_t i = 100; i >= 1; i -= 7)
        EXPECT_EQ(*static_cast<int32_t*>(VMElemPtr(&vm, i)), i - 1);
    std::vector<int32_t> expected(100);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(All(), expected);
    // Outside the part of interest a page-in centres the window on the
    // index, never before element 1.
    VMReadyVMDESC(&vm);
    VMFreeDescHdl(&vm);
    VMGetDescPart(&vm, 40, 47, kVMReadWrite);
    EXPECT_EQ(*static_cast<int32_t*>(VMElemPtr(&vm, 60)), 59);
    EXPECT_EQ(vm.winFirst, 56);
    EXPECT_EQ(*static_cast<int32_t*>(VMElemPtr(&vm, 2)), 1);
    EXPECT_EQ(vm.winFirst, 1);
    EXPECT_EQ(*static_cast<int32_t*>(VMElemPtr(&vm, 42)), 41);
    EXPECT_EQ(vm.winFirst, 40);
    VMReadyVMDESC(&vm);
    VMFree(&vm);
    EXPECT_EQ(FilesInFolder(), 0);  // the swap file goes with the block
}

TEST_F(Blocks, MakingAPartResident)
{
    Paged(100);
    EXPECT_EQ(VMGetHandle(&vm), 0);  // no part: nothing to do
    VMGetDescPart(&vm, 20, 69, kVMReadOnly);
    ASSERT_EQ(VMGetHandle(&vm), 0);
    EXPECT_LE(vm.winFirst, 20);
    EXPECT_GE(vm.winLast, 69);
    const int32_t* elements = reinterpret_cast<const int32_t*>(*vm.window);
    EXPECT_EQ(elements[20 - vm.winFirst], 19);
    EXPECT_EQ(elements[69 - vm.winFirst], 68);
    VMReadyVMDESC(&vm);
}

TEST_F(Blocks, SequentialWritingKeepsTheNeighbours)
{
    Paged(64);
    VMGetDescPart(&vm, 10, 12, kVMSequentialWrite);
    for (int32_t i = 10; i <= 12; ++i)
        *static_cast<int32_t*>(VMElemPtr(&vm, i)) = -i;
    VMReadyVMDESC(&vm);
    ASSERT_GT(VMFreeDescHdl(&vm), 0);
    const std::vector<int32_t> all = All();
    for (int32_t i = 1; i <= 64; ++i)
        EXPECT_EQ(all[size_t(i - 1)], i >= 10 && i <= 12 ? -i : i - 1) << i;
}

TEST_F(Blocks, Sorting)
{
    std::mt19937 random(7);
    std::vector<int32_t> values(200);
    for (int32_t& v : values)
        v = int32_t(random() % 1000);
    auto compare = [](const void* a, const void* b) {
        const int32_t x = *static_cast<const int32_t*>(a), y = *static_cast<const int32_t*>(b);
        return x < y ? -1 : x > y;
    };
    for (bool memoryOnly : {true, false}) {
        SCOPED_TRACE(memoryOnly ? "memory" : "paged");
        VMFree(&vm);
        ASSERT_EQ(VMTmpInit(&vm, 16, sizeof(int32_t), 0, memoryOnly), 0);
        int32_t first = 0;
        ASSERT_EQ(VMNspac(&vm, int32_t(values.size()), &first), 0);
        ASSERT_EQ(VMCopyFromArr(&vm, 1, values.data(), int32_t(values.size())), 0);
        if (!memoryOnly)
            VMFreeDescHdl(&vm);
        ASSERT_EQ(VMSort(&vm, compare), 0);
        std::vector<int32_t> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(All(), sorted);
    }
    VMDESC tiny;
    ASSERT_EQ(VMInit(&tiny, 4, 4, 0, 0, true), 0);
    EXPECT_EQ(VMSort(&tiny, compare), 0);
    VMFree(&tiny);
}

TEST_F(Blocks, CompressAndDuplicate)
{
    for (bool memoryOnly : {true, false}) {
        SCOPED_TRACE(memoryOnly ? "memory" : "paged");
        VMFree(&vm);
        if (memoryOnly) {
            ASSERT_EQ(VMInit(&vm, 8, sizeof(int32_t), 0, 0, true), 0);
            int32_t first = 0;
            VMNspac(&vm, 10, &first);
            for (int32_t i = 1; i <= 10; ++i)
                *static_cast<int32_t*>(VMElemPtr(&vm, i)) = i - 1;
        } else {
            Paged(10, 4);
        }
        EXPECT_EQ(VMCompress(&vm, 5, 0, 3), 0);
        EXPECT_EQ(All(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        ASSERT_EQ(VMCompress(&vm, 5, 2, 3), 0);
        EXPECT_EQ(All(), (std::vector<int32_t>{0, 1, 4, 5, 6, 5, 6, 7, 8, 9}));
        EXPECT_EQ(VMCompress(&vm, 2, 2, 3), kErrReported);  // would move before element 1
        EXPECT_EQ(VMCompress(&vm, 5, -1, 3), kErrReported);
        ASSERT_EQ(VMDuplicateRange(&vm, 2, 3), 0);
        EXPECT_EQ(All(), (std::vector<int32_t>{0, 1, 4, 5, 6, 5, 6, 7, 8, 9, 1, 4, 5}));
        EXPECT_EQ(VMDuplicateRange(&vm, 12, 5), kErrReported);
        int32_t out[2];
        EXPECT_EQ(VMCopyToArr(out, &vm, 13, 2), kErrReported);
    }
}

TEST_F(Blocks, CopyReplaceAndAdopt)
{
    Paged(50);
    VMDESC copy = {};
    ASSERT_EQ(VMCopyAll(&copy, folder, &vm, 0), 0);
    std::swap(copy, vm);
    const std::vector<int32_t> copied = All();
    std::swap(copy, vm);
    EXPECT_EQ(copied, All());
    ASSERT_EQ(VMCopyToVMEnd(&copy, &vm, 49, 2), 0);
    EXPECT_EQ(copy.count, 52);
    EXPECT_EQ(VMReplaceVM(&vm, &vm), kErrReported);
    ASSERT_EQ(VMReplaceVM(&vm, &copy), 0);
    EXPECT_EQ(vm.count, 52);
    EXPECT_EQ(copy.count, 0);
    EXPECT_EQ(copy.window, nullptr);
    EXPECT_EQ(All().back(), 49);

    DynArray array = {3, 4, 10, int32_t(sizeof(int32_t)), MemNewHandle(4 * sizeof(int32_t))};
    const int32_t values[4] = {-1, 10, 20, 30};
    std::memcpy(*array.handle, values, sizeof values);
    VMFree(&vm);
    ASSERT_EQ(VMInit(&vm, 4, sizeof(int32_t), 0, 0, true), 0);
    ASSERT_EQ(VMAdoptArray(&vm, &array), 0);
    EXPECT_EQ(array.handle, nullptr);
    EXPECT_EQ(All(), (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(vm.pageCount, 10);
}

TEST_F(Blocks, FreeFileKeepsTheElements)
{
    Paged(20);
    ASSERT_EQ(VMFreeFile(&vm), 0);
    EXPECT_EQ(vm.fileId, 0);
    EXPECT_EQ(FilesInFolder(), 0);
    EXPECT_GE(vm.capacity, 20);
    std::vector<int32_t> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(All(), expected);
}

TEST_F(Blocks, WithoutFileServicesEveryBlockStaysInMemory)
{
    SetVMFiles(nullptr);
    ASSERT_EQ(VMTmpInit(&vm, 4, sizeof(int32_t), 0, false), 0);
    EXPECT_EQ(vm.mode, kVMMemoryOnly);
    int32_t first = 0;
    ASSERT_EQ(VMNspac(&vm, 100, &first), 0);
    for (int32_t i = 1; i <= 100; ++i)
        *static_cast<int32_t*>(VMElemPtr(&vm, i)) = i;
    EXPECT_EQ(VMFreeDescHdl(&vm), 0);  // nothing to release: no other copy exists
    EXPECT_EQ(*static_cast<int32_t*>(VMElemPtr(&vm, 77)), 77);
    EXPECT_EQ(vm.fileId, 0);
}

TEST_F(Blocks, SwapFilePositionsNeverWrap)
{
    // A block whose byte figures pass 2 GB cannot be stored in a swap
    // file: the page-out fails instead of writing at a wrapped position.
    ASSERT_EQ(VMTmpInit(&vm, 4, 30000, 0, false), 0);
    EXPECT_NE(VMReal(&vm, -1, 80000), 0);
    EXPECT_EQ(vm.count, 0);
}

TEST_F(Blocks, StoredDescriptorsKeepTheirFigures)
{
    Paged(40);
    uint8_t bytes[kVMDescFileSize];
    VMDescToBytes(&vm, bytes);
    VMDESC back;
    ASSERT_TRUE(VMDescFromBytes(bytes, sizeof(int32_t), &back));
    EXPECT_EQ(back.count, 40);
    EXPECT_EQ(back.capacity, vm.capacity);
    EXPECT_EQ(back.fileId, vm.fileId);
    EXPECT_EQ(back.window, nullptr);
    EXPECT_EQ(back.partFirst, -1);
    // Another element size, a count above the room, a memory-only block.
    EXPECT_FALSE(VMDescFromBytes(bytes, 8, &back));
    VMDESC bad = vm;
    bad.count = bad.capacity + 1;
    VMDescToBytes(&bad, bytes);
    EXPECT_FALSE(VMDescFromBytes(bytes, sizeof(int32_t), &back));
    bad = vm;
    bad.mode = kVMMemoryOnly;
    VMDescToBytes(&bad, bytes);
    EXPECT_FALSE(VMDescFromBytes(bytes, sizeof(int32_t), &back));
}

}  // namespace

namespace {

TEST_F(Blocks, GrowingKeepsTheRoomThereIsAndGrowsGeometrically)
{
    ASSERT_EQ(VMInit(&vm, 10, 8, 0, 0, true), 0);
    ASSERT_EQ(VMReal(&vm, 0, 100), 0);
    ASSERT_EQ(VMGrow(&vm, 5, true), 0);
    EXPECT_EQ(vm.capacity, 100);  // not cut back to the five asked for
    // Appending one element at a time reallocates a logarithmic number of times.
    int resizes = 0;
    int32_t capacity = vm.capacity, at = 0;
    for (int i = 0; i < 100000; ++i) {
        ASSERT_EQ(VMSpac(&vm, &at), 0);
        resizes += vm.capacity != capacity;
        capacity = vm.capacity;
    }
    EXPECT_LT(resizes, 40);
}

}  // namespace
