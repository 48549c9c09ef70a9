#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "client.h"
#include "message_box_watch.h"
#include "tempfolder.h"

namespace {

using vnclient::interfaces;
using vnclient::useCount;

typedef void(__attribute__((ms_abi)) * FakeConfigureProc)(const char*);
typedef int(__attribute__((ms_abi)) * FakeCallsProc)();

// Each test starts with the real library bound once, as the static
// binding leaves it, and leaves it so.
class Client : public ::testing::Test {
protected:
    void SetUp() override
    {
        vnclient::SetBaseLibraryName(nullptr);
        ASSERT_EQ(useCount, 1) << "the static binding";
    }
    void TearDown() override
    {
        while (useCount > 0)
            ReleaseEnvironmentInterfaces();
        vnclient::SetBaseLibraryName(nullptr);
        EXPECT_EQ(BindEnvironmentInterfaces(), 0);
    }
    // Unbinds the real library and binds the fake one with some codes
    // left unanswered.
    int BindFake(const char* library, const char* missing)
    {
        ReleaseEnvironmentInterfaces();
        EXPECT_EQ(useCount, 0);
        HMODULE fake = LoadLibraryA(library);
        if (fake) {
            auto configure = reinterpret_cast<FakeConfigureProc>(GetProcAddress(fake, "FakeConfigure"));
            configure(missing);
            calls = reinterpret_cast<FakeCallsProc>(GetProcAddress(fake, "FakeCalls"));
        }
        vnclient::SetBaseLibraryName(library);
        int result = BindEnvironmentInterfaces();
        if (fake)
            FreeLibrary(fake);  // the client's reference keeps it while bound
        return result;
    }
    FakeCallsProc calls = nullptr;
};

bool AllClear()
{
    for (const void* p : interfaces)
        if (p)
            return false;
    return true;
}

TEST_F(Client, StaticBindingTookEveryRequiredInterfaceFromTheLibrary)
{
    HMODULE module = GetModuleHandleA("VNBase");
    ASSERT_NE(module, nullptr);
    auto getInterface = reinterpret_cast<GetInterfaceProc>(GetProcAddress(module, "GetInterface"));
    ASSERT_NE(getInterface, nullptr);
    struct Case { InterfaceCode code; vnclient::Index index; } required[] = {
        {vncode::CK01, vnclient::kCK01}, {vncode::TP01, vnclient::kTP01}, {vncode::TI01, vnclient::kTI01},
        {vncode::DT01, vnclient::kDT01}, {vncode::BM02, vnclient::kBM02}, {vncode::BN01, vnclient::kBN01},
        {vncode::CH01, vnclient::kCH01}, {vncode::IV01, vnclient::kIV01}, {vncode::VA02, vnclient::kVA02},
        {vncode::RS01, vnclient::kRS01}, {vncode::VT01, vnclient::kVT01}, {vncode::DB02, vnclient::kDB02},
    };
    for (const Case& c : required) {
        EXPECT_NE(interfaces[c.index], nullptr) << c.index;
        EXPECT_EQ(interfaces[c.index], getInterface(c.code)) << c.index;
    }
    EXPECT_EQ(interfaces[vnclient::kRN01], nullptr);
    EXPECT_EQ(interfaces[vnclient::kBRR1], nullptr);
}

TEST_F(Client, UseCountKeepsTheLibraryUntilTheLastRelease)
{
    EXPECT_EQ(BindEnvironmentInterfaces(), 0);
    EXPECT_EQ(useCount, 2);
    EXPECT_EQ(ReleaseEnvironmentInterfaces(), 0);
    EXPECT_EQ(useCount, 1);
    EXPECT_NE(GetModuleHandleA("VNBase"), nullptr);
    EXPECT_NE(vnclient::MemoryTable(), nullptr);
    EXPECT_EQ(ReleaseEnvironmentInterfaces(), 0);
    EXPECT_EQ(useCount, 0);
    EXPECT_EQ(GetModuleHandleA("VNBase"), nullptr);
    EXPECT_TRUE(AllClear());
    // An unmatched release leaves the count at zero.
    EXPECT_EQ(ReleaseEnvironmentInterfaces(), 0);
    EXPECT_EQ(useCount, 0);
}

TEST_F(Client, GetInterfaceIsAskedSixteenTimesOnTheFirstBindOnly)
{
    ASSERT_EQ(BindFake("VNBaseFake", ""), 0);
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(calls(), 16);
    EXPECT_EQ(BindEnvironmentInterfaces(), 0);
    EXPECT_EQ(calls(), 16);
    EXPECT_EQ(useCount, 2);
}

TEST_F(Client, OptionalInterfacesMayBeMissing)
{
    ASSERT_EQ(BindFake("VNBaseFake", "PM01RN01DB02BRR1BRR2"), 0);
    EXPECT_EQ(useCount, 1);
    EXPECT_EQ(interfaces[vnclient::kPM01], nullptr);
    EXPECT_EQ(interfaces[vnclient::kBRR2], nullptr);
    EXPECT_NE(interfaces[vnclient::kRS01], nullptr);
    ForwardEnvironmentText("ExitToShell called");  // without BRR2: nothing happens
}

// Each failure frees the library, clears every pointer, leaves the count
// and shows the text in a message box without owner or caption.
TEST_F(Client, FailuresShowTheMessageAndLeaveTheClientUnbound)
{
    struct Case { const char* library; const char* missing; int result; } cases[] = {
        {"NoSuchBaseLibrary", "", -1},
        {"VNBaseNoExport", "", -2},
        {"VNBaseFake", "RS01", -3},
        {"VNBaseFake", "CK01", -3},
        {"VNBaseFake", "VT01PM01", -3},
    };
    for (const Case& c : cases) {
        MessageBoxWatch watch;
        EXPECT_EQ(BindFake(c.library, c.missing), c.result) << c.library << " " << c.missing;
        MessageBoxSeen seen = watch.Finish();
        EXPECT_TRUE(seen.shown);
        EXPECT_EQ(seen.text, vnclient::kBindFailureText);
        EXPECT_EQ(seen.text, "The VNBase library is not found or has incorrect version.");
        EXPECT_EQ(seen.caption, "Error");  // the system's default caption
        EXPECT_FALSE(seen.owned);
        EXPECT_EQ(seen.buttons, 1);
        EXPECT_EQ(seen.button, "OK");
        EXPECT_EQ(useCount, 0);
        EXPECT_TRUE(AllClear());
        EXPECT_EQ(GetModuleHandleA(c.library), nullptr) << "freed";
        ASSERT_EQ(BindFake("VNBaseFake", ""), 0);  // a later bind starts afresh
    }
}

// A base library left in the current folder is never bound: only the
// program's, the client module's and the system folder count.
TEST_F(Client, ABaseLibraryInTheCurrentFolderIsNotBound)
{
    swtest::TempFolder planted;
    char program[MAX_PATH];
    std::string bin(program, GetModuleFileNameA(nullptr, program, sizeof program));
    bin = bin.substr(0, bin.find_last_of("\\/") + 1);
    ASSERT_TRUE(CopyFileA((bin + "VNBaseFake.dll").c_str(), planted.winFile("PlantedBase.dll").c_str(), FALSE));
    char old[MAX_PATH];
    GetCurrentDirectoryA(sizeof old, old);
    ASSERT_TRUE(SetCurrentDirectoryA(planted.winPath().c_str()));
    MessageBoxWatch watch;
    EXPECT_EQ(BindFake("PlantedBase", ""), -1);
    watch.Finish();
    EXPECT_EQ(GetModuleHandleA("PlantedBase"), nullptr);
    SetCurrentDirectoryA(old);
}

TEST_F(Client, AcceptBaseInterfaceStoresKnownCodesOnly)
{
    static int table1, table2, table3;
    EXPECT_EQ(AcceptBaseInterface(vncode::BM01, &table1), 0);
    EXPECT_EQ(interfaces[vnclient::kBM02], &table1);
    EXPECT_EQ(AcceptBaseInterface(vncode::BM02, &table2), 0);
    EXPECT_EQ(interfaces[vnclient::kBM02], &table2);
    EXPECT_EQ(AcceptBaseInterface(vncode::VA01, &table3), 0);
    EXPECT_EQ(interfaces[vnclient::kVA02], &table3);
    const void* before[vnclient::kInterfaceCount];
    std::memcpy(before, interfaces, sizeof before);
    EXPECT_EQ(AcceptBaseInterface(MakeInterfaceCode("XX99"), &table1), -3);
    EXPECT_EQ(std::memcmp(before, interfaces, sizeof before), 0);
}

struct TextObject {
    const void* const* operations;
    std::string received;
    const TextObject* self = nullptr;
};
void __attribute__((ms_abi)) Receive(TextObject* self, const char* text)
{
    self->received = text;
    self->self = self;
}
const void* const textOperations[] = {reinterpret_cast<const void*>(&Receive)};

TEST_F(Client, ForwardEnvironmentTextCallsTheFirstOperationOfTheObject)
{
    TextObject object;
    object.operations = textOperations;
    ASSERT_EQ(AcceptBaseInterface(vncode::BRR2, &object), 0);
    ForwardEnvironmentText("ExitToShell called");
    EXPECT_EQ(object.received, "ExitToShell called");
    EXPECT_EQ(object.self, &object);
    AcceptBaseInterface(vncode::BRR2, nullptr);
}

}  // namespace
