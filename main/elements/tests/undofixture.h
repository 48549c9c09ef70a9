// A floor-plan element database for the undo tests, with helpers that
// store records field by field.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "client.h"
#include "elemdatabase.h"
#include "elemstore.h"
#include "elemtables.h"
#include "memohost.h"
#include "memokinds.h"
#include "memostore.h"
#include "selection.h"
#include "undocontext.h"
#include "undofields.h"
#include "undohost.h"
#include "undojournal.h"

using Fields = std::initializer_list<std::pair<int, int32_t>>;

class UndoDb : public ::testing::Test {
public:
    static void SetUpTestSuite() { ASSERT_GE(BindEnvironmentInterfaces(), 0); }

    void SetUp() override
    {
        NewElemDatabase(nullptr, kKindFloorPlan, 0);
        CurrentUndoJournal()->maxSteps = 50;
        ResetSelection();
        undoLogOn = 1;
        deferStepNotify = 0;
        OutOfMemoryFlag = false;
        SetUndoHost(nullptr);
    }
    void TearDown() override
    {
        DisposeElemDatabase(kKindFloorPlan, false);
        DisposeSelection();
    }

    // A live record of the type with the given 32-bit fields.
    static int32_t Make(ElemTypeCode type, uint32_t unId, Fields fields = {})
    {
        int32_t index = NewElemRec(type, true);
        EXPECT_GT(index, 0);
        std::vector<char> rec(size_t(GetElemRecSize(type)));
        std::memcpy(rec.data(), GetElemPtr(type, index), rec.size());
        ElemHead* head = reinterpret_cast<ElemHead*>(rec.data());
        head->status = 1;
        head->unId = unId;
        for (auto [offset, value] : fields)
            Wr32(rec.data(), offset, value);
        PutElemRec(type, index, rec.data());
        return index;
    }
    static void Set32(ElemTypeCode type, int32_t index, int offset, int32_t value)
    {
        Wr32(GetElemPtr(type, index), offset, value);
    }
    static int32_t Get32(ElemTypeCode type, int32_t index, int offset)
    {
        return Rd32(GetElemPtr(type, index), offset);
    }
    static int8_t Status(ElemTypeCode type, int32_t index)
    {
        return static_cast<ElemHead*>(GetElemPtr(type, index))->status;
    }
    // A memo of the given kind; its owner value is n until released.
    static int32_t MakeMemo()
    {
        int32_t n = NewMemo();
        const int32_t ids[2] = {7, 0};
        EXPECT_TRUE(PutVxidMemoData(n, ids, 1));
        return n;
    }
    static int32_t MemoOwner(int32_t n)
    {
        const MemoStore* store = CurrentMemoStore();
        int32_t offset = HandleData<int32_t>(store->memoOffs)[n];
        if (offset < 0)
            return 0;
        return Rd32(*store->data + offset - 8, 0);
    }
    static const UndoEntry& Entry(int32_t i) { return UndoEntries(CurrentUndoJournal())[i]; }
    static UndoJournal& Journal() { return *CurrentUndoJournal(); }
};
