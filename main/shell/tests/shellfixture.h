// A fresh window shell per test on the real memory manager: empty registry,
// window records made, no database current, a host whose front window the
// test chooses.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "client.h"
#include "context.h"
#include "elemdatabase.h"
#include "memohost.h"
#include "shellhost.h"
#include "windowrecords.h"
#include "windowregistry.h"

// The tables, counts, hints, memo store, state and journal of two records.
inline bool SameDatabase(const ElemDatabase& a, const ElemDatabase& b)
{
    return std::memcmp(a.counts, b.counts, sizeof a.counts) == 0 &&
           std::memcmp(a.tables, b.tables, sizeof a.tables) == 0 &&
           std::memcmp(a.hints, b.hints, sizeof a.hints) == 0 && a.memo.data == b.memo.data &&
           a.memo.memoOffs == b.memo.memoOffs && a.memo.memoCount == b.memo.memoCount &&
           a.state.window == b.state.window && a.state.kind == b.state.kind &&
           a.state.changeCount == b.state.changeCount && a.journal.entries == b.journal.entries &&
           a.journal.count == b.journal.count && a.stories.stories == b.stories.stories &&
           a.dataSets.entries == b.dataSets.entries;
}

class ShellTest : public ::testing::Test {
protected:
    static inline GrafPort* front = nullptr;
    static inline int refreshCalls = 0;
    static inline char sharedState = 0;
    static inline bool selectionDialog = false;

    void SetUp() override
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0);
        front = nullptr;
        refreshCalls = 0;
        sharedState = 0;
        selectionDialog = false;
        ShellHost host{};
        host.frontWindow = [] { return front; };
        host.applyRefreshes = [](GrafPort*, int16_t, uint8_t) { ++refreshCalls; };
        host.sharedProjectState = [] { return sharedState; };
        host.selectionDialogOpen = [] { return selectionDialog; };
        SetShellHost(&host);
        ASSERT_TRUE(NewWindowRegistry());
        ASSERT_TRUE(NewWindowRecords());
        InitDisplayTemplates();
        OutOfMemoryFlag = false;
    }

    void TearDown() override
    {
        CloseAllWindows();
        if (!CurrentDatabase().tables[0] && PlanSaveArea().tables[0])
            RestorePlanDatabase();
        if (CurrentDatabase().tables[0])
            DisposeElemDatabase(CurrentDatabaseKind(), false);
        DisposeWindowRecords();
        DisposeWindowRegistry();
        SetShellHost(nullptr);
    }

    // Distinct window pointers; the registry never dereferences them.
    GrafPort* Win(int n) { return reinterpret_cast<GrafPort*>(&windowStorage[n]); }

    GrafPort* Register(int n, int16_t kind, GrafPort* owner = nullptr, GrafPort* behind = nullptr)
    {
        Handle data = NewWinData(Win(n), kind, 0);
        EXPECT_NE(data, nullptr);
        HandleData<WinData>(data)->owner = owner;
        EXPECT_EQ(RegisterWindow(Win(n), kind, 0, data, behind), 0);
        return Win(n);
    }

    // A model window with its block and a new database of its own (the
    // floor plan's is the project), left again so that nothing is current.
    GrafPort* OpenModelWindow(int n, int16_t kind, GrafPort* owner = nullptr)
    {
        GrafPort* w = Register(n, kind, owner);
        Handle data = nullptr;
        GetWindowKind(w, &data);
        EXPECT_EQ(AllocModelWindowBlock(w, data), 0);
        if (IsModelKind(kind)) {
            if (GrafPort* current = CurrentDatabaseWindow())
                LeaveWindowContext(current);
            EXPECT_TRUE(NewElemDatabase(w, kind, 0));
            EnterWindowContext(w, true);
            LeaveWindowContext(w);
        }
        return w;
    }

    // Closes the windows front to back as the program does: each model
    // window's block with its database, then its data record.
    void CloseAllWindows()
    {
        while (const WinEntry* e = WindowEntryAt(0)) {
            GrafPort* w = e->window;
            Handle data = e->data;
            FreeModelWindowBlock(w, data);
            if (WinData* d = HandleData<WinData>(data))
                MemDisposeHandle(&d->docInfo);
            UnregisterWindow(w);
            MemDisposeHandle(&data);
        }
    }

    uint64_t windowStorage[16] = {};
};
