#include <gtest/gtest.h>

#include <set>

#include "placement.h"

using namespace dk;

TEST(Placement, PullsRememberedRectanglesIn)
{
    const Box area{0, 0, 1000, 800};
    Box b{900, 100, 1300, 400};
    EXPECT_TRUE(PullIntoArea(b, area, false));
    EXPECT_EQ(b, (Box{600, 100, 1000, 400}));
    b = {-410, 100, -10, 400};
    EXPECT_TRUE(PullIntoArea(b, area, false));
    EXPECT_EQ(b.left, 0);
    b = {100, -50, 500, 250};
    EXPECT_TRUE(PullIntoArea(b, area, false));
    EXPECT_EQ(b.top, 0);
    // A side-title palette may keep its place above the area while its
    // bottom lies at least my below the top.
    b = {100, -50, 300, 250};
    EXPECT_FALSE(PullIntoArea(b, area, true));
    b = {100, -250, 300, 50};  // bottom 50 < 0 + min(150, 90)
    EXPECT_TRUE(PullIntoArea(b, area, true));
    EXPECT_EQ(b.top, 0);
    b = {100, 100, 500, 400};
    EXPECT_FALSE(PullIntoArea(b, area, false));
}

TEST(Placement, CentresAThirdDown)
{
    Box b = CentredBox({0, 0, 1024, 738}, 300, 200);
    EXPECT_EQ(b, (Box{362, 179, 662, 379}));
    b = CentredBox({100, 50, 201, 151}, 300, 200);  // larger than the area: truncating toward zero
    EXPECT_EQ(b.left, 100 + (101 - 300) / 2);
    EXPECT_EQ(b.top, 50 + (101 - 200) / 3);
}

TEST(Placement, LayersFromProcIDs)
{
    EXPECT_EQ(LayerFromProcID(1041), kModalLayer);
    EXPECT_EQ(LayerFromProcID(1057), kFloatingLayer);
    EXPECT_EQ(LayerFromProcID(1087), kFloatingLayer);
    EXPECT_EQ(LayerFromProcID(1990), kFloatingLayer);
    EXPECT_EQ(LayerFromProcID(4), kDocumentLayer);
    EXPECT_EQ(LayerFromProcID(5), kModalLayer);
    EXPECT_EQ(LayerFromProcID(1), kModalLayer);
    EXPECT_EQ(LayerFromProcID(-1), kDocumentLayer);
    EXPECT_EQ(LayerFromProcID(-15), kDocumentLayer);
    EXPECT_TRUE(IsSideTitleProcID(1073));
}

TEST(Placement, DialogIds)
{
    std::set<int16_t> open;
    auto used = [&](int16_t id) { return open.count(id) != 0; };
    EXPECT_EQ(AllocateDialogId(200, used), 200);
    open.insert(200);
    EXPECT_EQ(AllocateDialogId(200, used), -1);
    open.insert(-1);
    EXPECT_EQ(AllocateDialogId(0, used), -2);
    open.erase(200);
    EXPECT_EQ(AllocateDialogId(200, used), 200);
    EXPECT_EQ(AllocateDialogId(-3, used), 0);
    for (int id = -1; id >= -32767; --id)
        open.insert(int16_t(id));
    EXPECT_EQ(AllocateDialogId(0, used), 0);
}
