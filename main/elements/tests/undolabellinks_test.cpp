#include "labellinks.h"
#include "undofixture.h"

#include <vector>

namespace {

using UndoLabelLinksTest = UndoDb;

Handle HandleOf(const void* data, int32_t bytes) { return MemHandleFromBytes(data, bytes); }

TEST_F(UndoLabelLinksTest, RemovingAContourShiftsWhatFollows)
{
    // Contours end at 4, 8 and 12; vertex v has x = v. Slot 0 is unused.
    std::vector<double> xy;
    for (int v = 0; v <= 12; v++) {
        xy.push_back(v);
        xy.push_back(0);
    }
    const int32_t ends[4] = {0, 4, 8, 12};
    const PolyArcRec arcs[3] = {{10, 11, 1.0}, {6, 7, 2.0}, {1, 2, 3.0}};
    std::vector<int32_t> perVertex(13);
    for (int v = 0; v <= 12; v++)
        perVertex[v] = 100 + v;
    Handle hx = HandleOf(xy.data(), 13 * 16), he = HandleOf(ends, 16), ha = HandleOf(arcs, 48),
           hp = HandleOf(perVertex.data(), 13 * 4);
    PolyCounts counts{12, 3, 3};
    int32_t first = 0, removed = 0;
    ASSERT_TRUE(DeletePolyContour(&counts, 2, hx, he, hp, ha, &first, &removed, false));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(removed, 4);
    EXPECT_EQ(counts.nCoords, 8);
    EXPECT_EQ(counts.nSubPolys, 2);
    EXPECT_EQ(counts.nArcs, 2);
    const int32_t* e = HandleData<int32_t>(he);
    EXPECT_EQ(e[1], 4);
    EXPECT_EQ(e[2], 8);
    EXPECT_EQ(MemBytes(he), 12);
    const double* c = HandleData<double>(hx);
    EXPECT_EQ(c[2 * 4], 4);
    EXPECT_EQ(c[2 * 5], 9);   // vertices 5-8 are gone
    EXPECT_EQ(HandleData<int32_t>(hp)[5], 109);
    const PolyArcRec* a = HandleData<PolyArcRec>(ha);
    EXPECT_EQ(a[0].begIndex, 6);   // 10-11 moved down
    EXPECT_EQ(a[0].endIndex, 7);
    EXPECT_EQ(a[1].begIndex, 1);   // the arc inside the contour went, the one before stayed
    EXPECT_EQ(a[1].angle, 3.0);
    EXPECT_EQ(lastPolyCut.first, 5);
    EXPECT_EQ(lastPolyCut.shift, -4);

    // A contour number beyond the counts changes nothing.
    EXPECT_FALSE(DeletePolyContour(&counts, 3, hx, he, hp, ha, nullptr, nullptr, false));
    EXPECT_EQ(counts.nCoords, 8);
    for (Handle* h : {&hx, &he, &ha, &hp})
        MemDisposeHandle(h);
}

TEST_F(UndoLabelLinksTest, CompactTableKeepsOrderAndMapsIndexes)
{
    const int32_t keys[5] = {1, 0, 3, -2, 5};
    Handle h = HandleOf(keys, sizeof keys);
    int32_t count = 5;
    int32_t map[5];
    CompactTable(h, &count, 4, 0, map);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(MemBytes(h), 12);
    const int32_t* k = HandleData<int32_t>(h);
    EXPECT_EQ(k[0], 1);
    EXPECT_EQ(k[1], 3);
    EXPECT_EQ(k[2], 5);
    const int32_t expected[5] = {1, 0, 2, 0, 3};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(map[i], expected[i]) << i;
    MemDisposeHandle(&h);
}

TEST_F(UndoLabelLinksTest, SubListRemovalMovesTheEndTable)
{
    std::vector<int32_t> records(6 * 8);
    for (int r = 0; r < 6; r++)
        records[r * 8] = r;
    const int32_t ends[3] = {2, 5, 6};
    Handle hr = HandleOf(records.data(), 6 * 32), he = HandleOf(ends, 12);
    SubListCounts counts{6, 3};
    int32_t first = -1, removed = -1;
    ASSERT_TRUE(DeletePolySubList(&counts, 1, hr, he, &first, &removed));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(removed, 3);
    EXPECT_EQ(counts.records, 3);
    EXPECT_EQ(counts.entries, 2);
    EXPECT_EQ(HandleData<int32_t>(he)[1], 3);
    EXPECT_EQ(HandleData<int32_t>(hr)[2 * 8], 5);
    EXPECT_EQ(lastPolyCut.first, -3);
    MemDisposeHandle(&hr);
    MemDisposeHandle(&he);
}

TEST_F(UndoLabelLinksTest, FreeingRemovedLayersKeepsGroupsAndCameras)
{
    const uint8_t marks[4] = {0, 0, 1, 0};   // layer 2 of 1..3 removed
    int32_t onLayer = Make(kTypeLine, 1);
    static_cast<ElemHead*>(GetElemPtr(kTypeLine, onLayer))->layer = 2;
    int32_t elsewhere = Make(kTypeLine, 2);
    static_cast<ElemHead*>(GetElemPtr(kTypeLine, elsewhere))->layer = 3;
    int32_t group = Make(kTypeGroup, 3);
    Wr16(GetElemPtr(kTypeGroup, group), 162, 2);
    int32_t camera = Make(kTypeCamera, 4);
    static_cast<ElemHead*>(GetElemPtr(kTypeCamera, camera))->layer = 2;

    FreeElemsOnLayers(4, marks);
    EXPECT_EQ(Status(kTypeLine, onLayer), 0);
    EXPECT_EQ(Status(kTypeLine, elsewhere), 1);
    EXPECT_EQ(Status(kTypeGroup, group), 1);
    EXPECT_EQ(Rd16(GetElemPtr(kTypeGroup, group), 162), 1);
    EXPECT_TRUE(ElemRecValid(GetElemPtr(kTypeGroup, group)));
    EXPECT_EQ(Status(kTypeCamera, camera), 1);   // cameras lie on layer 1

    const uint8_t first[4] = {0, 1, 0, 0};
    FreeElemsOnLayers(4, first);
    EXPECT_EQ(Status(kTypeCamera, camera), 0);
}

// The busy cursor turns once per kind walked (the kinds 10-47 that have
// records of their own), and the dimensions and texts that refer to the
// freed elements are updated once at the end, for every story.
int spins = 0;
std::vector<int16_t> dimUpdates;

TEST_F(UndoLabelLinksTest, FreeingRemovedLayersSpinsPerKindAndUpdatesDimensions)
{
    UndoHost host{};
    host.spinBusyCursor = [] { spins++; };
    host.updateDependentDims = [](int16_t story) { dimUpdates.push_back(story); };
    SetUndoHost(&host);
    spins = 0;
    dimUpdates.clear();
    int32_t line = Make(kTypeLine, 1);
    static_cast<ElemHead*>(GetElemPtr(kTypeLine, line))->layer = 2;
    const uint8_t marks[4] = {0, 0, 1, 0};
    FreeElemsOnLayers(4, marks);
    EXPECT_EQ(Status(kTypeLine, line), 0);
    int kinds = 0;
    for (ElemTypeCode type = 10; type <= 47; type++)
        if (FindElemKind(type))
            kinds++;
    EXPECT_EQ(spins, kinds - 9);   // windows, doors, points, notes, sets, markers, arrows, gables, nodes
    EXPECT_EQ(dimUpdates, std::vector<int16_t>{-31000});
}

TEST_F(UndoLabelLinksTest, LabelLinksOnlyForOwnerKindsInRange)
{
    int32_t wall = Make(kTypeWall2, 1);
    int32_t text = Make(kTypeWord, 2);
    SetLabelLink(kTypeWall2, wall, 6);
    EXPECT_EQ(Get32(kTypeWall2, wall, 116), 6);
    EXPECT_TRUE(ElemRecValid(GetElemPtr(kTypeWall2, wall)));
    ClearLabelLink(kTypeWall2, wall);
    EXPECT_EQ(Get32(kTypeWall2, wall, 116), 0);

    std::vector<char> before(size_t(GetElemRecSize(kTypeWord)));
    std::memcpy(before.data(), GetElemPtr(kTypeWord, text), before.size());
    SetLabelLink(kTypeWord, text, 6);          // texts carry no label
    SetLabelLink(kTypeWall2, wall + 1, 6);     // beyond the count
    EXPECT_EQ(std::memcmp(before.data(), GetElemPtr(kTypeWord, text), before.size()), 0);
}

}  // namespace
