#include <gtest/gtest.h>
#include <windows.h>

#include "client.h"

// The previous generation of the client: twelve codes and the "BM01"
// memory layout.

namespace {

using vnclient::interfaces;
using vnclient::useCount;

typedef void(__attribute__((ms_abi)) * FakeConfigureProc)(const char*);
typedef int(__attribute__((ms_abi)) * FakeCallsProc)();

TEST(PreviousClient, BindsTheLibraryWithTheOlderMemoryLayout)
{
    ASSERT_EQ(useCount, 1) << "the static binding";
    HMODULE module = GetModuleHandleA("VNBase");
    ASSERT_NE(module, nullptr);
    auto getInterface = reinterpret_cast<GetInterfaceProc>(GetProcAddress(module, "GetInterface"));
    EXPECT_EQ(vnclient::MemoryTable(), getInterface(vncode::BM01));
    EXPECT_NE(vnclient::MemoryTable(), getInterface(vncode::BM02));
    EXPECT_EQ(interfaces[vnclient::kRS01], nullptr);  // not asked for

    Handle h = MemNewHandle(4, 2);
    ASSERT_NE(h, nullptr);
    MemAppendBytes(h, "abc", 3);
    EXPECT_EQ(MemHandleSize(h), 7);
    MemDisposeHandle(&h);
    EXPECT_EQ(MemLastError(), 0);
}

TEST(PreviousClient, AsksTwelveCodesAndRequiresTen)
{
    ReleaseEnvironmentInterfaces();
    HMODULE fake = LoadLibraryA("VNBaseFake");
    ASSERT_NE(fake, nullptr);
    auto configure = reinterpret_cast<FakeConfigureProc>(GetProcAddress(fake, "FakeConfigure"));
    auto calls = reinterpret_cast<FakeCallsProc>(GetProcAddress(fake, "FakeCalls"));
    vnclient::SetBaseLibraryName("VNBaseFake");

    configure("PM01DB02RS01BM02");  // none of these is required here
    EXPECT_EQ(BindEnvironmentInterfaces(), 0);
    EXPECT_EQ(calls(), 12);
    EXPECT_NE(vnclient::MemoryTable(), nullptr);  // from "BM01"
    ReleaseEnvironmentInterfaces();

    static int table;
    EXPECT_EQ(AcceptBaseInterface(vncode::BM01, &table), 0);
    EXPECT_EQ(vnclient::MemoryTable(), &table);
    EXPECT_EQ(AcceptBaseInterface(vncode::BM02, &table), -3);
    EXPECT_EQ(AcceptBaseInterface(vncode::RS01, &table), -3);
    EXPECT_EQ(AcceptBaseInterface(vncode::DB01, &table), 0);
    EXPECT_EQ(interfaces[vnclient::kDB02], &table);
    AcceptBaseInterface(vncode::BM01, nullptr);
    AcceptBaseInterface(vncode::DB01, nullptr);

    FreeLibrary(fake);
    vnclient::SetBaseLibraryName(nullptr);
    EXPECT_EQ(BindEnvironmentInterfaces(), 0);
}

}  // namespace
