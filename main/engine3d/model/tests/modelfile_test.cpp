// Model storage: arrays in swap files, the model file, memory release,
// copies of models, putting a model aside and taking it up again.
#include "modelfixture.h"

#include "modelcopy.h"
#include "modelfile.h"

#include <functional>

namespace {

using modeltest::BuildPrism;
using modeltest::Engine;
using modeltest::Rect;

std::vector<char>& StoredFile(int16_t folder, int16_t kind) { return memfiles::S().stored[{folder, kind}]; }

int64_t ListBlockBytes(Model3D* m)
{
    DynArray* lists[kModelFileLists];
    ModelFileLists(m, lists);
    int64_t bytes = 0;
    for (DynArray* list : lists)
        if (list && list->handle)
            bytes += int64_t(list->capacity) * list->elementSize;
    return bytes;
}

class Storage : public Engine {
protected:
    void SetUp() override
    {
        Start(false);
        SetModelStoreModes(false, true);
        ASSERT_EQ(SelectModel(1, true), 0);
        ASSERT_NE(CurModel()->modelFile, 0);
    }
    void Fill()
    {
        for (int k = 0; k < 30; ++k)
            ASSERT_GT(BuildPrism(Rect(k, 0, k + 1 + 0.1 * k, 1), Rect(k + 0.2, 0.2, k + 0.4, 0.4), 0, 3), 0);
    }
    void PutAside()
    {
        ASSERT_EQ(FlushModelArrays(), 0);
        ReadyModelArrays();
        int64_t released = 0;
        ReleaseModelMemory(-1, &released);
        CloseModelSwapFiles();
        ASSERT_EQ(WriteModelFile(), 0);
    }
    // The vertices' coordinates, in order.
    std::vector<double> Verts()
    {
        std::vector<double> out;
        for (int32_t i = 1; i <= GetVertCount(); ++i) {
            VERT* v = nullptr;
            GetVertPtr(&v, i);
            out.insert(out.end(), {v->x, v->y, v->z});
        }
        return out;
    }
};


TEST_F(Engine, InMemoryModelsHaveNoFolderAndNoFile)
{
    SetModelStoreModes(true, true);
    EXPECT_EQ(CreateModelFolder(3), 0);
    EXPECT_EQ(CurModel()->tempFolder, 0);
    EXPECT_EQ(WriteModelFile(), 0);
    EXPECT_EQ(ReadModelFile(), 0);
    EXPECT_EQ(DeleteModelFolder(), 0);
    EXPECT_EQ(ModelArrayDesc(kArrBody)->mode, kVMMemoryOnly);
    EXPECT_EQ(memfiles::S().stored.size(), 0u);
}

TEST_F(Engine, ArraysOfAZeroScaleHoldTwoElements)
{
    ASSERT_EQ(InitModelArrays(0), 0);
    for (int k = 0; k < kModelArrays; ++k)
        EXPECT_EQ(ModelArrayDesc(ModelArray(k))->capacity, 2) << k;
}

TEST_F(Storage, TheModelFileHoldsTheRecordDescriptorsAndLists)
{
    Fill();
    PutAside();
    Model3D* m = CurModel();
    EXPECT_EQ(int64_t(StoredFile(m->tempFolder, 33).size()), kModelFileHead + kModelFileFirstSet + ListBlockBytes(m));
    ASSERT_EQ(CreateBody2Set(), 0);
    PutAside();
    EXPECT_EQ(int64_t(StoredFile(m->tempFolder, 33).size()),
              kModelFileHead + kModelFileFirstSet + kModelFileSecondSet + ListBlockBytes(m));
    EXPECT_EQ(1892 + 920 + 644, kModelFileHead + kModelFileFirstSet + kModelFileSecondSet);
}

TEST_F(Storage, AModelReadBackFromItsFilesHasItsBodies)
{
    Fill();
    SetModelPartState(7, 8);
    SetModelText("view", 4);
    const std::vector<double> before = Verts();
    PutAside();
    // The arrays' memory is gone: the swap files hold every element.
    EXPECT_EQ(ModelArrayDesc(kArrVert)->window, nullptr);
    ASSERT_EQ(ReadModelFile(), 0);
    EXPECT_EQ(GetBodyCount(), 30);
    EXPECT_EQ(GetModelPartState(7), 8);
    EXPECT_EQ(Verts(), before);
    EXPECT_EQ(ModelArrayDesc2(kArrPgon), ModelArrayDesc(kArrPgon));  // no second set in the file
    EXPECT_EQ(CurModel()->curHpgon, &CurModel()->hpgonA);
    BODY* b = nullptr;
    GetBodyPtr(&b, 30);
    EXPECT_EQ(b->lvert - b->fvert + 1, 16);
}

TEST_F(Storage, ADamagedModelFileLeavesTheModelAsItWas)
{
    Fill();
    PutAside();
    Model3D* m = CurModel();
    std::vector<char>& file = StoredFile(m->tempFolder, 33);
    const std::vector<char> good = file;
    const int32_t bodies = GetBodyCount();
    VMDESC* const vertsBefore = ModelArrayDesc(kArrVert);
    const VMDESC copy = *vertsBefore;
    // Wrong version, cut short, a descriptor of the wrong element size, a
    // count above the room, a list larger than the file.
    auto put32 = [&](size_t at, int32_t v) { std::memcpy(file.data() + at, &v, 4); };
    const std::vector<std::function<void()>> damages = {
        [&] { put32(0, 1004); },
        [&] { file.resize(2000); },
        [&] { put32(kModelFileHead + 2 * kVMDescFileSize + 10, 33); },
        [&] { put32(kModelFileHead + 5 * kVMDescFileSize, 1 << 30); },
        [&] { put32(4 + 556, 1 << 28); },
    };
    for (size_t d = 0; d < damages.size(); ++d) {
        SCOPED_TRACE(d);
        file = good;
        damages[d]();
        EXPECT_EQ(ReadModelFile(), kModelFailed);
        EXPECT_EQ(GetBodyCount(), bodies);
        EXPECT_EQ(ModelArrayDesc(kArrVert), vertsBefore);
        EXPECT_EQ(std::memcmp(vertsBefore, &copy, sizeof copy), 0);
    }
    file = good;
    EXPECT_EQ(ReadModelFile(), 0);
}

TEST_F(Storage, AnArrayWhoseSwapFileIsGoneIsEmptyAfterReading)
{
    Fill();
    PutAside();
    memfiles::S().stored.erase({CurModel()->tempFolder, 7});  // "Pgon"
    ASSERT_EQ(ReadModelFile(), 0);
    EXPECT_EQ(ModelArrayDesc(kArrPgon)->fileId, 0);
    EXPECT_EQ(GetPgonCount(), 0);
    EXPECT_EQ(GetBodyCount(), 30);
}

TEST_F(Storage, MemoryReleaseStopsAtItsTarget)
{
    Fill();
    ReadyModelArrays();
    int64_t released = 0;
    ReleaseModelMemory(0, &released);
    EXPECT_GT(released, 0);
    EXPECT_EQ(ModelArrayDesc(kArrPgon)->window, nullptr);  // the first eligible array
    EXPECT_NE(ModelArrayDesc(kArrPedg)->window, nullptr);
    // A selected range keeps its array resident.
    SetVertPart(1, 5, kModelRead);
    ReleaseModelMemory(-1, &released);
    EXPECT_NE(ModelArrayDesc(kArrVert)->window, nullptr);
    EXPECT_EQ(ModelArrayDesc(kArrPedg)->window, nullptr);
    EXPECT_EQ(ModelArrayDesc(kArrBody)->window, nullptr);
    ReadyVertDesc();
    // Bodies appended while part 15 is active lie beyond the stored limit.
    StoreBodyLimit();
    SetModelPartState(15, 4);
    BuildPrism(Rect(0, 0, 1, 1), {}, 0, 1);
    SelectBodiesFrom(1, kModelRead, true);
    EXPECT_EQ(ModelArrayDesc(kArrBody)->partLast, 30);
    ReadyBodyDesc();

}

TEST_F(Storage, PutAsideAndTakenUpAgain)
{
    Fill();
    const std::vector<double> before = Verts();
    int16_t aside = 0;
    ASSERT_EQ(memfiles::CreateSight(0, &aside), 0);
    ASSERT_EQ(PutModelAside(aside), 0);
    EXPECT_GT(memfiles::CountIn(aside), 3);
    ASSERT_EQ(SelectModel(2, true), 0);
    const int16_t ownFolder = CurModel()->tempFolder;
    EXPECT_EQ(TakeModelUp(ownFolder), 0);  // its own folder: nothing happens
    EXPECT_EQ(TakeModelUp(0), 0);
    ASSERT_EQ(TakeModelUp(aside), 0);
    EXPECT_EQ(GetCurModelNumber(), 2);
    EXPECT_EQ(GetBodyCount(), 30);
    EXPECT_EQ(Verts(), before);
    ASSERT_EQ(SelectModel(0, false), 0);
    ASSERT_EQ(SelectModel(2, false), 0);
    EXPECT_EQ(GetBodyCount(), 30);
}

TEST_F(Storage, ADamagedFolderLeavesAnEmptyModelInItsSlot)
{
    Fill();
    int16_t aside = 0;
    ASSERT_EQ(memfiles::CreateSight(0, &aside), 0);
    ASSERT_EQ(PutModelAside(aside), 0);
    std::vector<char>& file = StoredFile(aside, 33);
    const int32_t wrong = 999;
    std::memcpy(file.data(), &wrong, 4);
    ASSERT_EQ(TakeModelUp(aside), 0);
    ASSERT_NE(CurModel(), nullptr);
    EXPECT_EQ(GetBodyCount(), 0);
    ASSERT_EQ(SelectModel(0, false), 0);
    ASSERT_EQ(SelectModel(1, false), 0);  // the empty model is in the table
    EXPECT_EQ(GetBodyCount(), 0);
}

TEST_F(Storage, CopiesOfAModel)
{
    Fill();
    EXPECT_EQ(CopyModelTo(1, false), kModelFailed);
    EXPECT_EQ(CopyModelTo(3, false), kModelFailed);
    EXPECT_EQ(CopyModelTo(40, false), kModelFailed);
    ASSERT_EQ(SelectModel(3, true), 0);
    ASSERT_EQ(SelectModel(1, false), 0);
    const std::vector<double> before = Verts();
    SetModelPartState(5, 8);
    CurModel()->curHpgon = &CurModel()->hpgonB;
    ASSERT_EQ(CopyModelTo(3, true), 0);
    EXPECT_EQ(GetCurModelNumber(), 1);
    ASSERT_EQ(SelectModel(3, false), 0);
    EXPECT_EQ(GetBodyCount(), 30);
    EXPECT_EQ(Verts(), before);
    EXPECT_EQ(GetModelPartState(5), 8);
    EXPECT_FALSE(HasOwnSecondSet());
    EXPECT_EQ(ModelArrayDesc2(kArrTran), ModelArrayDesc(kArrTran));
    EXPECT_EQ(CurModel()->curHpgon, &CurModel()->hpgonA);
    EXPECT_EQ(ModelArrayDesc(kArrVert)->fileNumber, 10);
    // A source with its own second set gives the target one.
    ASSERT_EQ(SelectModel(1, false), 0);
    ASSERT_EQ(CreateBody2Set(), 0);
    ASSERT_EQ(CopyModelTo(3, false), 0);
    ASSERT_EQ(SelectModel(3, false), 0);
    EXPECT_TRUE(HasOwnSecondSet());
    EXPECT_EQ(GetBody2Count(), 30);
    EXPECT_NE(ModelArrayDesc2(kArrBody), ModelArrayDesc(kArrBody));
}

TEST_F(Storage, TheFirstSwapFileErrorIsReported)
{
    Fill();
    memfiles::S().writeFailAfter = 0;
    EXPECT_NE(FlushModelArrays(), 0);
    int16_t aside = 0;
    memfiles::S().writeFailAfter = -1;
    ASSERT_EQ(memfiles::CreateSight(0, &aside), 0);
    memfiles::S().writeFailAfter = 0;
    ASSERT_EQ(SelectModel(3, true), 0);
    ASSERT_EQ(SelectModel(1, false), 0);
    EXPECT_NE(PutModelAside(aside), 0);
    EXPECT_EQ(memfiles::CountIn(aside), 0);
    EXPECT_NE(CopyModelTo(3, true), 0);
    memfiles::S().writeFailAfter = -1;
}

}  // namespace
