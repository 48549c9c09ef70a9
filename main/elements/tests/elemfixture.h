// A fresh floor-plan database per test on the real memory manager, with
// the program's outside services replaced by recording fakes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client.h"
#include "elemdatabase.h"
#include "elemhost.h"
#include "elemrecords.h"
#include "elemstore.h"
#include "elemtables.h"
#include "memohost.h"
#include "shellhost.h"
#include "stamping.h"
#include "unids.h"
#include "windowregistry.h"

class ElemTest : public ::testing::Test {
protected:
    static inline int beeps = 0;
    static inline uint32_t clock = 1000;
    static inline std::vector<std::string> messages;
    static inline GrafPort* front = nullptr;
    static inline uint8_t shared = 0;
    static inline int16_t member = 0;
    static inline MemberIdRange range{};
    static inline bool eventWaiting = false;

    void SetUp() override
    {
        ASSERT_EQ(BindEnvironmentInterfaces(), 0);
        beeps = 0;
        clock = 1000;
        messages.clear();
        front = nullptr;
        shared = 0;
        member = 0;
        range = {};
        eventWaiting = false;
        ElemHost host{};
        host.beep = [](int16_t) { ++beeps; };
        host.debugMessage = [](const char* t) { messages.push_back(t); };
        host.now = [] { return ++clock; };
        host.sharedState = [] { return shared; };
        host.memberId = [] { return member; };
        host.memberRange = [] { return shared == 'C' ? &range : nullptr; };
        host.eventPending = [] { return eventWaiting; };
        SetElemHost(&host);
        ShellHost shell{};
        shell.frontWindow = [] { return front; };
        SetShellHost(&shell);
        ASSERT_TRUE(NewWindowRegistry());
        ASSERT_TRUE(NewElemDatabase(nullptr, kPlanWindowKind, 0));
        OutOfMemoryFlag = false;
        StampingOn();
        unIdCounter = 1;
        sectionUnIdCounter = 1;
    }

    void TearDown() override
    {
        DisposeElemDatabase(kPlanWindowKind, false);
        DisposeWindowRegistry();
        SetShellHost(nullptr);
        SetElemHost(nullptr);
    }

    // Puts a window of the kind in front (0: none).
    void SetFront(int16_t kind)
    {
        static char windows[64];
        front = nullptr;
        if (kind == 0)
            return;
        front = reinterpret_cast<GrafPort*>(&windows[kind]);
        if (GetWindowKind(front, nullptr) != kind) {
            ASSERT_EQ(RegisterWindow(front, kind, 0, nullptr, kInFrontOfAll), 0);
        }
    }

    // A new live record of the type, stored with the given id.
    template <typename Rec>
    int32_t Make(ElemTypeCode type, UnId id, Rec** out = nullptr)
    {
        int32_t index = NewElemRec(type, false);
        EXPECT_GT(index, 0);
        Rec r;
        std::memset(&r, 0, sizeof r);
        r.head.status = 1;
        r.head.unId = id;
        Rec* stored = static_cast<Rec*>(PutElemRec(type, index, &r));
        if (out)
            *out = stored;
        return index;
    }
};
