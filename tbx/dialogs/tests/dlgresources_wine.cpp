#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "include/dialogs.h"
#include "include/resources.h"

#include "client.h"
#include "dlgtemplate.h"

namespace {

class DialogResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryA("TbxDlgTestModule");
        ASSERT_NE(module, nullptr);
        refnum = OpenModuleRes(module);
        ASSERT_GT(refnum, 0);
    }
    void TearDown() override
    {
        CloseModuleRes(refnum);
        FreeLibrary(module);
    }
    HMODULE module = nullptr;
    SInt16 refnum = 0;
};

const tbxdlg::DlogRecord& Record(Handle h) { return *reinterpret_cast<const tbxdlg::DlogRecord*>(*h); }

TEST_F(DialogResources, DlogAndAlrtComeFromTheTemplate)
{
    for (ResType type : {FourCC("DLOG"), FourCC("ALRT")}) {
        Handle h = GetResource(type, 128);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(ResError(), noErr);
        ASSERT_EQ(MemHandleSize(h), int32_t(sizeof(tbxdlg::DlogRecord)));
        const tbxdlg::DlogRecord& r = Record(h);
        EXPECT_EQ(r.top, 20);
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.bottom, 140);
        EXPECT_EQ(r.right, 310);
        EXPECT_EQ(r.kind, 40);
        EXPECT_EQ(r.procID, 6);
        EXPECT_EQ(r.goAwayFlag, 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.title + 1), r.title[0]), "Find#L3#R4");
        Handle copy = reinterpret_cast<Handle>(uintptr_t(r.templateHandle));
        ASSERT_NE(copy, nullptr);
        tbxdlg::DialogTemplate t;
        ASSERT_TRUE(tbxdlg::ParseDialogTemplate(reinterpret_cast<uint8_t*>(*copy), size_t(MemHandleSize(copy)), t));
        EXPECT_EQ(t.items.size(), 5u);
        EXPECT_EQ(t.className.name, u"EMUDIALOG");
        ReleaseResource(h);
        EXPECT_EQ(ResError(), noErr);
    }

    Handle palette = GetResource(FourCC("DLOG"), 129);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(Record(palette).procID, 1057);
    EXPECT_EQ(Record(palette).goAwayFlag, 1);
}

TEST_F(DialogResources, ReleasedRecordsAreBuiltAgain)
{
    // Releasing disposes of the record's template copy with it; the next
    // request builds both again.
    for (int round = 0; round < 3; ++round) {
        Handle h = GetResource(FourCC("ALRT"), 128);
        ASSERT_NE(h, nullptr) << round;
        Handle copy = reinterpret_cast<Handle>(uintptr_t(Record(h).templateHandle));
        ASSERT_NE(copy, nullptr);
        tbxdlg::DialogTemplate t;
        EXPECT_TRUE(tbxdlg::ParseDialogTemplate(reinterpret_cast<uint8_t*>(*copy), size_t(MemHandleSize(copy)), t));
        ReleaseResource(h);
        EXPECT_EQ(ResError(), noErr);
    }
}

TEST_F(DialogResources, DitlListsEveryItem)
{
    Handle h = GetResource(FourCC("DITL"), 128);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(MemHandleSize(h), int32_t(2 + 5 * tbxdlg::kDitlEntrySize));
    const uint8_t* d = reinterpret_cast<const uint8_t*>(*h);
    EXPECT_EQ(d[0] | d[1] << 8, 4);
    const uint8_t* last = d + 2 + 4 * tbxdlg::kDitlEntrySize;  // "C130" at 10,90 40 x 16
    EXPECT_EQ(std::vector<uint8_t>(last, last + 16),
              (std::vector<uint8_t>{0, 0, 0, 0, 90, 0, 10, 0, 106, 0, 50, 0, 7, 2, 130, 0}));
}

TEST_F(DialogResources, MissingTemplatesAreNotFound)
{
    for (ResType type : {FourCC("DLOG"), FourCC("ALRT"), FourCC("DITL")}) {
        EXPECT_EQ(GetResource(type, 4242), nullptr);
        EXPECT_EQ(ResError(), resNotFound);
    }
}

}  // namespace
