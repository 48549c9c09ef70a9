// The attribute tables of the 3D model and the temporary arrays of the
// add-on environment.
#include "modelfixture.h"

#include "attrtables3d.h"
#include "tmparrays.h"

namespace {

using modeltest::Engine;

using Attributes = Engine;

TEST_F(Attributes, ANewModelHasEmptyTables)
{
    EXPECT_EQ(AttrArraysBytes3D(), 0);
    EXPECT_EQ(GetUmatCount(), 0);
    EXPECT_EQ(GetLghtCount(), 0);
}

TEST_F(Attributes, RecordsAreAppendedCountedAndCut)
{
    RTXT texture = {};
    for (int16_t w : {1, 2, 3}) {
        texture.width = w;
        EXPECT_EQ(AddRtxt(&texture), w);
    }
    RTXT* t = nullptr;
    GetRtxtPtr(&t, 0);
    EXPECT_EQ(t->width, 3);  // outside the range: the last texture
    GetRtxtPtr(&t, 4);
    EXPECT_EQ(t->width, 3);
    GetRtxtPtr(&t, 2);
    EXPECT_EQ(t->width, 2);

    EXPECT_EQ(AddFillData(0, "x"), kModelFailed);
    EXPECT_EQ(GetFillDataCount(), 0);
    EXPECT_EQ(AddFillData(5, "abcde"), 1);
    EXPECT_EQ(AddFillData(2, "fg"), 6);
    char* data = nullptr;
    GetFillDataPtr(&data, 6);
    EXPECT_EQ(data[1], 'g');
    const char longName[40] = "a name that is longer than thirty-two";
    EXPECT_EQ(AddUfil(3, longName, 1, 5), 1);
    UFIL* fill = nullptr;
    GetUfilPtr(&fill, 1);
    EXPECT_EQ(std::strlen(fill->name), 31u);  // kept terminated
    EXPECT_EQ(fill->dataLength, 5);

    LGHT light = {};
    for (int k = 0; k < 12; ++k)  // past the growth step
        ASSERT_EQ(AddLght(&light), k + 1);
    EXPECT_EQ(SetLghtCount(12), 0);
    EXPECT_EQ(SetLghtCount(13), kModelFailed);
    EXPECT_EQ(SetLghtCount(-1), kModelFailed);
    UMAT material = {};
    EXPECT_EQ(AddUmat(&material), 1);
    EXPECT_EQ(AttrArraysBytes3D(), 12 * 64 + 100 + 3 * 60 + 44 + 7);
    TruncateLights(4);
    EXPECT_EQ(GetLghtCount(), 4);
}

using TemporaryArrays = Engine;

TEST_F(TemporaryArrays, OpenedUpToTheFirstArrayWithoutASize)
{
    ASSERT_EQ(BWEnv_TmpArr_Open(10, 24, 10, 0, 10, 8, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(VISTmpArrOpenCount(), 1);
    EXPECT_EQ(BWEnv_TmpArr_Open(10, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), kModelFailed);
    EXPECT_EQ(VISTmpArrOpenCount(), 1);
    const char element[24] = "one";
    EXPECT_EQ(BWEnv_TmpArr_Append(1, element), 1);
    EXPECT_EQ(BWEnv_TmpArr_Insert(1, 3), 2);
    EXPECT_EQ(BWEnv_TmpArr_Count(1), 4);
    void* at = nullptr;
    EXPECT_STREQ(static_cast<char*>(BWEnv_TmpArr_ElemPtr(1, &at, 1)), "one");
    EXPECT_EQ(at, BWEnv_TmpArr_ElemPtr(1, nullptr, 1));
    EXPECT_EQ(BWEnv_TmpArr_SetCount(1, 4), 0);
    EXPECT_EQ(BWEnv_TmpArr_SetCount(1, 5), kModelFailed);
    EXPECT_EQ(BWEnv_TmpArr_SetRange(1, 5, 2, kModelRead), 4);  // the whole array
    // Arrays that are not open are never reached.
    EXPECT_EQ(BWEnv_TmpArr_Append(2, element), kModelFailed);
    EXPECT_EQ(BWEnv_TmpArr_ElemPtr(7, nullptr, 1), nullptr);
    EXPECT_EQ(BWEnv_TmpArr_Count(-3), 0);
    EXPECT_EQ(BWEnv_TmpArr_Reinit(2, 5, 4), kModelFailed);
    ASSERT_EQ(BWEnv_TmpArr_Reinit(1, 5, 4), 0);
    EXPECT_EQ(BWEnv_TmpArr_Count(1), 0);
    EXPECT_EQ(BWEnv_TmpArr_CloseAll(), 0);
    EXPECT_EQ(VISTmpArrOpenCount(), 0);
}

int SW_ENGINE_CALL Descending(const void* a, const void* b)
{
    const int32_t x = *static_cast<const int32_t*>(a), y = *static_cast<const int32_t*>(b);
    return x > y ? -1 : x < y;
}

TEST_F(TemporaryArrays, SortAndCopyThroughTheEnvironmentSlots)
{
    ASSERT_EQ(BWEnv_TmpArr_Open(4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    for (int32_t v : {3, 9, 1, 7, 5})
        BWEnv_TmpArr_Append(1, &v);
    ASSERT_EQ(BWEnv_TmpArr_Sort(1, Descending), 0);
    ASSERT_GE(BWEnv_TmpArr_Copy(2, 1, 2, 4), 0);
    ASSERT_EQ(BWEnv_TmpArr_Count(2), 3);
    std::vector<int32_t> copied;
    for (int32_t i = 1; i <= 3; ++i)
        copied.push_back(*static_cast<int32_t*>(BWEnv_TmpArr_ElemPtr(2, nullptr, i)));
    EXPECT_EQ(copied, (std::vector<int32_t>{7, 5, 3}));
    Handle h = MemNewHandle(3 * 4);
    int32_t first = 0, last = 0;
    ASSERT_EQ(TmpArrAppendFromHandle(2, 3, h, &first, &last), 0);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(last, 6);
    MemDisposeHandle(&h);
    BWEnv_TmpArr_CloseAll();
}

}  // namespace
