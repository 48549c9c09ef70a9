#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "array_interface.h"
#include "byteorder_interface.h"
#include "class_registry.h"
#include "debug_objects.h"
#include "memory_interface.h"

namespace {

std::vector<std::string> texts;
void VN_STDCALL Collect(const char* text) { texts.push_back(text); }

class RootLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryA("VNRoot");
        ASSERT_NE(module, nullptr);
        texts.clear();
    }
    void TearDown() override { FreeLibrary(module); }
    template <typename T>
    T* Data(const char* name)
    {
        return reinterpret_cast<T*>(GetProcAddress(module, name));
    }
    HMODULE module = nullptr;
};

TEST_F(RootLibrary, ExportsItsManagersAndTheReportWriter)
{
    for (const char* name : {"bmManager", "bnManager", "dbManager", "dbChannel", "pPerfMonManager", "vaManager",
                             "vatManager", "classManager", "classInfoManager", "_BugRep_ReportError@4"})
        EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
    // No performance monitor on this host.
    EXPECT_EQ(*Data<const void*>("pPerfMonManager"), nullptr);
}

// The tables are VNRoot's own working instances of the services.
TEST_F(RootLibrary, MemoryBlocksAndArraysWork)
{
    const void* bm = Data<const void*>("bmManager");
    Handle h = bm::SlotProc<bm::AllocateHandleProc>(bm, bm::AllocateHandle)(1000, bm::kFlagClear, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_LT(reinterpret_cast<uintptr_t>(h), uintptr_t(1) << 32);
    EXPECT_EQ(bm::SlotProc<bm::GetHandleSizeProc>(bm, bm::GetHandleSize)(h), 1000);

    auto bn = Data<BNInterface>("bnManager");
    bn->BNFill(*h, 1000, 0x5A);
    EXPECT_EQ((*h)[999], 0x5A);
    bm::SlotProc<bm::KillHandleProc>(bm, bm::KillHandle)(&h);
    EXPECT_EQ(h, nullptr);

    auto va = Data<VAInterface>("vaManager");
    DynArray array = {};
    ASSERT_EQ(va->VAInit(&array, 10, sizeof(int32_t)), 0);
    for (int i = 0; i < 25; ++i)
        va->VAAppend(&array);
    EXPECT_EQ(array.count, 25);
    va->VADispose(&array);
    auto vt = Data<VTInterface>("vatManager");
    SlotTable slots = {};
    ASSERT_EQ(vt->VTInit(&slots, 4, 8), 0);
    EXPECT_GE(vt->VTNew(&slots), 0);
    EXPECT_EQ(vt->VTCount(&slots), 1);
    vt->VTDispose(&slots);
}

TEST_F(RootLibrary, DebugManagerForwardsToTheChannel)
{
    auto manager = Data<DBManager>("dbManager");
    ASSERT_NE(manager->textBuffer, nullptr);
    manager->operations->SetOutputHandler(manager, Collect);
    manager->operations->Printf(manager, "%d walls in %s", 12, "plan");
    EXPECT_EQ(texts, std::vector<std::string>{"12 walls in plan"});
    EXPECT_EQ(manager->operations->GetFlags(manager, 0) & db::kFlagLoaded, db::kFlagLoaded);
    manager->operations->SetFlags(manager, 1, 0xFF);
    EXPECT_EQ(manager->operations->GetFlags(manager, 1), 0u);
    manager->operations->SetOutputHandler(manager, nullptr);
}

// The sink cuts long blocks into pieces that the channel passes on whole.
TEST_F(RootLibrary, ChannelWritesBlocksAndFormatsValues)
{
    auto manager = Data<DBManager>("dbManager");
    auto channel = Data<DBChannel>("dbChannel");
    manager->operations->SetOutputHandler(manager, Collect);
    std::string block;
    for (int i = 0; i < 1200; ++i)
        block += char('a' + i % 26);
    int32_t count = 0;
    auto sink = reinterpret_cast<OutputSink*>(channel);
    EXPECT_EQ(channel->operations[0](sink, block.data(), int32_t(block.size()), &count), 0);
    EXPECT_EQ(count, 1200);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].size(), 511u);
    EXPECT_EQ(texts[0] + texts[1] + texts[2], block);
    EXPECT_EQ(channel->operations[0](sink, nullptr, 5, &count), vnroot::kNotSupported);

    // Further sink operations: 2nd, 6th and 7th are not supported.
    typedef int32_t(VN_STDCALL * SinkOp)(DBChannel*);
    auto op = [&](int i) { return reinterpret_cast<const SinkOp*>(channel->operations)[i](channel); };
    EXPECT_EQ(op(1), vnroot::kNotSupported);
    EXPECT_EQ(op(5), vnroot::kNotSupported);
    EXPECT_EQ(op(6), vnroot::kNotSupported);
    EXPECT_EQ(op(2), 0);
    EXPECT_EQ(op(10), 0);

    texts.clear();
    const void* const* f = channel->formatter->operations;
    typedef int32_t(VN_STDCALL * PutString)(DBChannel*, const char*);
    typedef int32_t(VN_STDCALL * PutPointer)(DBChannel*, const void*);
    typedef int32_t(VN_STDCALL * PutDouble)(DBChannel*, double);
    typedef int32_t(VN_STDCALL * PutInt)(DBChannel*, int32_t);
    typedef int32_t(VN_STDCALL * PutShort)(DBChannel*, int16_t);
    typedef int32_t(VN_STDCALL * PutBool)(DBChannel*, bool);
    typedef int32_t(VN_STDCALL * PutChar)(DBChannel*, char);
    EXPECT_EQ(reinterpret_cast<PutString>(f[2])(channel, nullptr), vnroot::kNotSupported);
    reinterpret_cast<PutString>(f[2])(channel, "wall");
    reinterpret_cast<PutPointer>(f[3])(channel, nullptr);
    reinterpret_cast<PutPointer>(f[3])(channel, reinterpret_cast<const void*>(0x1234ABCD));
    reinterpret_cast<PutDouble>(f[5])(channel, 0.1);
    reinterpret_cast<PutInt>(f[8])(channel, -5);
    reinterpret_cast<PutShort>(f[12])(channel, -7);
    reinterpret_cast<PutBool>(f[13])(channel, true);
    reinterpret_cast<PutChar>(f[15])(channel, 'W');
    EXPECT_EQ(texts, (std::vector<std::string>{"wall", "NULL", "0x1234ABCD", "0.1", "-5", "-7", "true", "W"}));
    manager->operations->SetOutputHandler(manager, nullptr);
}

TEST_F(RootLibrary, ClassRegistryThroughTheExportedTables)
{
    auto classes = Data<ClassManager>("classManager");
    auto info = Data<ClassInfoManager>("classInfoManager");
    static ClassRecord wall;
    EXPECT_EQ(info->Init(&wall, "AB", 3, nullptr, nullptr), 4264001u);
    EXPECT_EQ(classes->FindByName("AB"), &wall);
    EXPECT_EQ(classes->FindById(4264001u), &wall);
    EXPECT_EQ(classes->Check(), 0u);
    EXPECT_EQ(info->StreamVersion(&wall), 3);
}

}  // namespace
