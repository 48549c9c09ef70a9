#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "dktables.h"

using namespace dk;

// The slot numbers are the binary interface of every module that calls a
// dialog manager: spot checks across each table and no name twice.
TEST(SlotNames, NumbersAndNamesAgree)
{
    EXPECT_EQ(DkFtSlot("DKModalDialog"), 18);
    EXPECT_EQ(DkFtSlot("DKGetDialogResFile"), 248);
    EXPECT_EQ(DkFtSlot("DKReservedSlot104"), 104);
    EXPECT_EQ(DkFtSlot("DKGetUserItemColor"), 256);
    EXPECT_EQ(DkFtSlot("DKFormatRealWithFormat"), 138);
    EXPECT_EQ(DkTbxFtSlot("DKFilterMessage"), 7);
    EXPECT_EQ(DkTbxFtSlot("DKRestoreDialogPort"), 10);
    EXPECT_EQ(WmFtSlot("WMFrontWindow"), 17);
    EXPECT_EQ(DkFtSlot("WMFrontWindow"), -1);
    EXPECT_EQ(DkFtSlot(nullptr), -1);
    std::set<std::string> names;
    for (const char* n : kDkFtNames)
        names.insert(n);
    EXPECT_EQ(names.size(), size_t(kDkFtSlots));
}
