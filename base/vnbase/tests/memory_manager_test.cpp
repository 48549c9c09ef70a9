#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bm_calls.h"
#include "handle_heap.h"
#include "memory_manager.h"

namespace heap = vnbase::heap;

namespace {

// What the fatal-error protocol did: reports written, handler calls, and
// the exit codes it asked for (the test's end-of-process returns).
struct Protocol {
    std::vector<std::string> reports;
    std::vector<int32_t> exits;
    std::vector<int32_t> handlerKinds;
    int16_t verdict = 0;
    int growCalls = 0;
    void* growContext = nullptr;
    int busyInGrow = -1;
};
Protocol* p;

int32_t VN_STDCALL CaptureReport(const char* text)
{
    p->reports.push_back(text);
    return 0;
}
void CaptureExit(int32_t code) { p->exits.push_back(code); }
int16_t VN_STDCALL Handler(int32_t kind, int32_t, int32_t, void*)
{
    p->handlerKinds.push_back(kind);
    return p->verdict;
}
BMCalls* current;
void VN_STDCALL Grow(void* context)
{
    ++p->growCalls;
    p->growContext = context;
    p->busyInGrow = current->IsBusy();
}

class MemoryManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        heap::TearDown();
        heap::SetFreeMemory(1000);
        vnbase::MemoryManagerStart({CaptureReport, CaptureExit});
        p = &protocol;
        current = &bm;
    }
    void TearDown() override
    {
        EXPECT_TRUE(heap::Check());
        heap::TearDown();
    }
    Protocol protocol;
    BMCalls bm{vnbase::MemoryTableBM02()};
    BMCalls bm01{vnbase::MemoryTableBM01()};
};

TEST_F(MemoryManager, AllocationFlags)
{
    Handle h = bm.NewHandle(64, bm::kFlagClear);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(std::string(*h, 64), std::string(64, '\0'));
    EXPECT_EQ(bm.HandleSize(h), 64);

    Handle empty = bm.NewHandle(64, bm::kFlagEmptyOrClearAll | bm::kFlagClear);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(*empty, nullptr);
    EXPECT_EQ(bm.HandleSize(empty), 0);
    EXPECT_EQ(bm.PeekError(), bm::kEmptyHandle);  // recorded, not fatal
    EXPECT_TRUE(protocol.exits.empty());
    EXPECT_EQ(bm.ReallocHandle(empty, 20), empty);
    EXPECT_NE(*empty, nullptr);
    EXPECT_EQ(bm.HandleSize(empty), 20);

    Ptr ptr = bm.NewPtr(32, bm::kFlagClear);
    ASSERT_NE(ptr, nullptr);
    EXPECT_EQ(std::string(ptr, 32), std::string(32, '\0'));
    EXPECT_EQ(bm.PtrSize(ptr), 32);
    bm.KillPtr(&ptr);
    EXPECT_EQ(ptr, nullptr);
    bm.KillHandle(&h);
    bm.KillHandle(&empty);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(bm.GetError(), 0);
    EXPECT_TRUE(protocol.reports.empty());
}

TEST_F(MemoryManager, ReserveAndGrowHandler)
{
    int context;
    // Free memory 1000: a reserve of 2000 is short, a quarter of it is not.
    bm.SetHandlers(nullptr, Grow, 2000);
    struct Case { uint32_t flags; bool allocated; int growCalls; } cases[] = {
        {0, true, 0},
        {bm::kFlagReserve, false, 1},
        {bm::kFlagReserve | bm::kFlagQuarterReserve, true, 0},
        {bm::kFlagReserve | bm::kFlagNoReserveOrNoGrow, true, 0},
    };
    for (const Case& c : cases) {
        protocol.growCalls = 0;
        Handle h = bm.NewHandle(10, c.flags, &context);
        EXPECT_EQ(h != nullptr, c.allocated) << c.flags;
        EXPECT_EQ(protocol.growCalls, c.growCalls) << c.flags;
        EXPECT_EQ(bm.GetError(), c.allocated ? 0 : bm::kMemFull);
        bm.KillHandle(&h);
    }
    EXPECT_EQ(protocol.growContext, &context);
    EXPECT_EQ(protocol.busyInGrow, 1);
    EXPECT_EQ(bm.IsBusy(), 0);
    // Allocation failures are not fatal by default.
    EXPECT_TRUE(protocol.exits.empty());
    EXPECT_EQ(protocol.reports.size(), 1u);

    // A resize that grows is held to the reserve too and goes back to its
    // old size; with 0x20 the handle is disposed.
    Handle h = bm.NewHandle(10);
    std::memcpy(*h, "0123456789", 10);
    EXPECT_EQ(bm.ReallocHandle(h, 50, bm::kFlagReserve), h);
    EXPECT_EQ(bm.GetError(), bm::kMemFull);
    EXPECT_EQ(bm.HandleSize(h), 10);
    EXPECT_EQ(std::string(*h, 10), "0123456789");
    EXPECT_EQ(bm.ReallocHandle(h, 50, bm::kFlagReserve | bm::kFlagDisposeOnFailure), nullptr);
    EXPECT_EQ(heap::Entry(h), nullptr);
}

TEST_F(MemoryManager, ResizeFlags)
{
    Handle h = bm.NewHandle(4);
    std::memcpy(*h, "abcd", 4);
    EXPECT_EQ(bm.ReallocHandle(h, 100, bm::kFlagNoReserveOrNoGrow), h);
    EXPECT_EQ(bm.GetError(), 0);
    EXPECT_EQ(bm.HandleSize(h), 4);
    EXPECT_EQ(bm.ReallocHandle(h, 2, bm::kFlagNoReserveOrNoGrow), h);  // shrinking is done
    EXPECT_EQ(bm.HandleSize(h), 2);
    EXPECT_EQ(bm.ReallocHandle(h, 8, bm::kFlagClear), h);
    EXPECT_EQ(std::string(*h, 8), std::string("ab\0\0\0\0\0\0", 8));
    std::memset(*h, 'z', 8);
    EXPECT_EQ(bm.ReallocHandle(h, 6, bm::kFlagEmptyOrClearAll), h);
    EXPECT_EQ(std::string(*h, 6), std::string(6, '\0'));
    // Too large for any block: the handle stays as it was.
    EXPECT_EQ(bm.ReallocHandle(h, INT32_MAX), h);
    EXPECT_EQ(bm.GetError(), bm::kMemFull);
    EXPECT_EQ(bm.HandleSize(h), 6);
    EXPECT_TRUE(protocol.exits.empty());  // kind 4 is not fatal
}

TEST_F(MemoryManager, PointerResizeMovesOnlyWhenAsked)
{
    Ptr ptr = bm.NewPtr(16);
    std::memcpy(ptr, "0123456789abcdef", 16);
    bm.SetHandlers(Handler, nullptr, 0);  // keep the process
    EXPECT_EQ(bm.ReallocPtr(ptr, 1 << 20), ptr);
    EXPECT_EQ(bm.GetError(), bm::kMemFull);
    EXPECT_EQ(bm.PtrSize(ptr), 16);
    Ptr moved = bm.ReallocPtr(ptr, 1 << 20, bm::kFlagMovePtr | bm::kFlagClear);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(bm.GetError(), 0);
    EXPECT_EQ(bm.PtrSize(moved), 1 << 20);
    EXPECT_EQ(std::string(moved, 16), "0123456789abcdef");
    EXPECT_EQ(moved[(1 << 20) - 1], 0);
    EXPECT_EQ(bm.ReallocPtr(moved, 1 << 21, bm::kFlagDisposeOnFailure), nullptr);
    EXPECT_EQ(protocol.handlerKinds, (std::vector<int32_t>{19, 19}));
}

TEST_F(MemoryManager, FatalVerdictByKindAndHandler)
{
    Handle h = bm.NewHandle(8);
    Handle stale = h;
    bm.KillHandle(&h);
    // Not a pointer block: a freed one cannot be told apart safely.
    char notABlock[32] = {};
    Ptr stalePtr = notABlock + 16;

    struct Case {
        const char* name;
        void (*call)(const BMCalls&, Handle, Ptr);
        int32_t kind;
        int16_t error;
    } cases[] = {
        {"kill handle", [](const BMCalls& b, Handle s, Ptr) { b.KillHandle(&s); }, 6, bm::kNilHandle},
        {"kill ptr", [](const BMCalls& b, Handle, Ptr s) { b.KillPtr(&s); }, 5, bm::kNilPointer},
        {"handle size", [](const BMCalls& b, Handle s, Ptr) { b.HandleSize(s); }, 17, bm::kNilHandle},
        {"ptr size", [](const BMCalls& b, Handle, Ptr s) { b.PtrSize(s); }, 18, bm::kNilPointer},
        {"state", [](const BMCalls& b, Handle s, Ptr) { b.ModifyState(s, 1); }, 10, bm::kNilHandle},
        {"realloc ptr", [](const BMCalls& b, Handle, Ptr s) { b.ReallocPtr(s, 4); }, 19, bm::kNilPointer},
        {"realloc handle", [](const BMCalls& b, Handle s, Ptr) { b.ReallocHandle(s, 4); }, 4, bm::kNilHandle},
        {"new handle", [](const BMCalls& b, Handle, Ptr) { b.NewHandle(-1); }, 2, bm::kMemFull},
        {"new ptr", [](const BMCalls& b, Handle, Ptr) { b.NewPtr(-1); }, 1, bm::kMemFull},
    };
    for (const Case& c : cases) {
        bool fatalByDefault = c.kind != 1 && c.kind != 2 && c.kind != 4;
        // No handler: the default verdict; a handler's answer replaces it.
        for (int round = 0; round < 3; ++round) {
            protocol.exits.clear();
            protocol.verdict = round == 1 ? 0 : 1;
            bm.SetHandlers(round == 0 ? nullptr : Handler, nullptr, 0);
            c.call(bm, stale, stalePtr);
            EXPECT_EQ(bm.PeekError(), c.error) << c.name;
            bool fatal = round == 0 ? fatalByDefault : round == 2;
            EXPECT_EQ(protocol.exits, fatal ? std::vector<int32_t>{-c.kind} : std::vector<int32_t>{})
                << c.name << " round " << round;
        }
    }
}

TEST_F(MemoryManager, KillOfNullVariableDoesNothing)
{
    Handle none = nullptr;
    Ptr nothing = nullptr;
    bm.NewHandle(-1);  // leaves an error
    bm.KillHandle(&none);
    EXPECT_EQ(bm.PeekError(), 0);
    EXPECT_EQ(none, nullptr);
    bm.NewHandle(-1);
    bm.KillPtr(&nothing);
    EXPECT_EQ(bm.PeekError(), 0);
}

TEST_F(MemoryManager, ReportTextCarriesContextOnce)
{
    bm.SetContext("plan.cpp", 42);
    EXPECT_EQ(bm.NewHandle(-5), nullptr);
    EXPECT_EQ(bm.NewPtr(-6), nullptr);
    ASSERT_EQ(protocol.reports.size(), 2u);
    EXPECT_EQ(protocol.reports[0],
              "Fatal memory error in BMAllocateHandle in plan.cpp (42). Requested memory size is -5 bytes");
    EXPECT_EQ(protocol.reports[1], "Fatal memory error in BMAllocatePtr. Requested memory size is -6 bytes");
    char text[200];
    vnbase::FormatFatalMemoryError(text, sizeof text, 77, 3, nullptr, 0);
    EXPECT_STREQ(text, "Fatal memory error in ???. Requested memory size is 3 bytes");

    // The previous layout writes no report and keeps no context.
    bm01.SetContext("plan.cpp", 42);
    EXPECT_EQ(bm01.NewHandle(-5), nullptr);
    EXPECT_EQ(bm.PeekError(), bm::kMemFull);
    EXPECT_EQ(protocol.reports.size(), 2u);
    EXPECT_EQ(bm.NewHandle(-5), nullptr);
    EXPECT_EQ(protocol.reports.back(), "Fatal memory error in BMAllocateHandle. Requested memory size is -5 bytes");
}

TEST_F(MemoryManager, StateChanges)
{
    Handle h = bm.NewHandle(8);
    struct Case { int32_t change, argument; int32_t before, after; } cases[] = {
        {1, 0, 0x00, 0x01}, {3, 0, 0x01, 0x00}, {2, 0, 0x00, 0x01}, {4, 0, 0x01, 0x41},
        {5, 0, 0x41, 0x01}, {0, 0, 0x01, 0x01}, {99, 0, 0x01, 0x01}, {6, 0x85, 0x01, 0x85},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bm.ModifyState(h, c.change, c.argument), c.before) << c.change;
        EXPECT_EQ(heap::Entry(h)->state, c.after) << c.change;
        EXPECT_EQ(bm.PeekError(), 0);
    }
    // Restoring a state read before.
    int32_t saved = bm.ModifyState(h, 1);
    bm.ModifyState(h, 6, saved);
    EXPECT_EQ(heap::Entry(h)->state, saved);

    // On an empty handle the change is made and -7002 recorded.
    Handle empty = bm.NewHandle(0, bm::kFlagEmptyOrClearAll);
    EXPECT_EQ(bm.ModifyState(empty, 6, 0x41), 0);
    EXPECT_EQ(bm.PeekError(), bm::kEmptyHandle);
    EXPECT_EQ(heap::Entry(empty)->state, 0x41);
    EXPECT_TRUE(protocol.exits.empty());
    // A locked handle still moves when it has to grow.
    bm.ModifyState(h, 1);
    EXPECT_EQ(bm.ReallocHandle(h, 4096), h);
    EXPECT_EQ(bm.HandleSize(h), 4096);
}

TEST_F(MemoryManager, ErrorSlotsAndSmallQueries)
{
    bm.NewHandle(-1);
    EXPECT_EQ(bm.PeekError(), bm::kMemFull);
    EXPECT_EQ(bm.PeekError(), bm::kMemFull);
    EXPECT_EQ(bm.GetError(), bm::kMemFull);
    EXPECT_EQ(bm.GetError(), 0);
    bm.NewHandle(-1);
    EXPECT_EQ(bm.SetHandlers(nullptr, nullptr, 0), 0);
    EXPECT_EQ(bm.PeekError(), 0);

    EXPECT_EQ(bm.FreeMem(0), 0x7FFFFFFF);
    EXPECT_EQ(bm.FreeMem(1), 1000);
    EXPECT_EQ(bm.ExchangeUserValue(7), 0);
    EXPECT_EQ(bm.ExchangeUserValue(9), 7);

    Handle h = bm.NewHandle(1000);
    EXPECT_EQ(bm.UsedMem(), heap::BytesInUse());
    EXPECT_EQ(bm01.UsedMem(), heap::BytesInUse());
    heap::Entry(h)->size = 5000;  // damaged: the current layout says so
    EXPECT_EQ(bm.UsedMem(), -1);
    EXPECT_EQ(bm01.UsedMem(), heap::BytesInUse());
    heap::Entry(h)->size = 1000;
}

TEST_F(MemoryManager, CopyAndAppend)
{
    Handle a = nullptr;
    bm.PtrToHand("hello", &a, 5);
    ASSERT_NE(a, nullptr);
    Handle b = nullptr;
    bm.HandToHand(a, &b);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(*a, *b);
    bm.HandAndHand(a, b);
    bm.PtrAndHand("!", b, 1);
    EXPECT_EQ(std::string(*b, bm.HandleSize(b)), "hellohello!");
    // Appending a handle to itself, and bytes taken from the handle itself,
    // although the block moves while it grows.
    bm.HandAndHand(b, b);
    EXPECT_EQ(std::string(*b, bm.HandleSize(b)), "hellohello!hellohello!");
    for (int i = 0; i < 6; ++i)
        bm.PtrAndHand(*b, b, bm.HandleSize(b));
    EXPECT_EQ(bm.HandleSize(b), 22 * 64);
    EXPECT_EQ(std::string(*b + 22 * 63, 22), "hellohello!hellohello!");
    EXPECT_EQ(bm.GetError(), 0);

    EXPECT_EQ(bm.ClearHandle(a), 5);
    EXPECT_EQ(std::string(*a, 5), std::string(5, '\0'));

    // Arguments are checked first.
    Handle empty = bm.NewHandle(0, bm::kFlagEmptyOrClearAll);
    struct Case { const char* name; void (*call)(const BMCalls&, Handle, Handle); int16_t error; } cases[] = {
        {"copy to null variable", [](const BMCalls& m, Handle s, Handle) { m.HandToHand(s, nullptr); }, bm::kNilHandle},
        {"copy empty", [](const BMCalls& m, Handle, Handle e) { Handle v = nullptr; m.HandToHand(e, &v); }, bm::kEmptyHandle},
        {"bytes from null", [](const BMCalls& m, Handle, Handle) { Handle v = nullptr; m.PtrToHand(nullptr, &v, 3); }, bm::kNilPointer},
        {"append to empty", [](const BMCalls& m, Handle s, Handle e) { m.HandAndHand(s, e); }, bm::kEmptyHandle},
        {"append null bytes", [](const BMCalls& m, Handle s, Handle) { m.PtrAndHand(nullptr, s, 3); }, bm::kNilPointer},
        {"append negative", [](const BMCalls& m, Handle s, Handle) { m.PtrAndHand("x", s, -3); }, bm::kMemFull},
        {"clear null", [](const BMCalls& m, Handle, Handle) { m.ClearHandle(nullptr); }, bm::kNilHandle},
    };
    for (const Case& c : cases) {
        c.call(bm, a, empty);
        EXPECT_EQ(bm.GetError(), c.error) << c.name;
    }
    EXPECT_EQ(bm.HandleSize(a), 5);
    EXPECT_TRUE(protocol.exits.empty());
}

TEST_F(MemoryManager, Munger)
{
    struct Case {
        const char* name;
        int32_t offset;
        const char* search;
        int32_t searchLength;
        const char* replacement;
        int32_t replacementLength;
        int32_t result;
        const char* after;
    } cases[] = {
        {"replace longer", 0, "fox", 3, "wolves", 6, 16, "the quick wolves jumps"},
        {"replace shorter", 0, "quick", 5, "sly", 3, 7, "the sly fox jumps"},
        {"delete", 0, "quick ", 6, "", 0, 4, "the fox jumps"},
        {"from offset", 5, "the", 3, "a", 1, -1, "the quick fox jumps"},
        {"not found", 0, "cat", 3, "dog", 3, -1, "the quick fox jumps"},
        {"find only", 2, "fox", 3, nullptr, 0, 10, "the quick fox jumps"},
        {"range at offset", 4, nullptr, 5, "slow", 4, 8, "the slow fox jumps"},
        {"range to end", 9, nullptr, -1, "!", 1, 10, "the quick!"},
        {"range clipped", 14, nullptr, 100, "", 0, 14, "the quick fox "},
        {"insert", 4, "", 0, "very ", 5, 9, "the very quick fox jumps"},
        {"partial match restart", 0, "ju", 2, "JU", 2, 16, "the quick fox JUmps"},
        {"offset past end", 20, "x", 1, "y", 1, -1, "the quick fox jumps"},
        {"offset at end", 19, "", 0, ".", 1, 20, "the quick fox jumps."},
    };
    for (const Case& c : cases) {
        Handle h = nullptr;
        bm.PtrToHand("the quick fox jumps", &h, 19);
        int32_t result = bm.Munger(h, c.offset, c.search, c.searchLength, c.replacement, c.replacementLength);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(std::string(*h, bm.HandleSize(h)), c.after) << c.name;
        bm.KillHandle(&h);
    }
    // A replacement taken from the handle's own tail.
    Handle h = nullptr;
    bm.PtrToHand("abcXYZ", &h, 6);
    EXPECT_EQ(bm.Munger(h, 0, "abc", 3, *h + 3, 3), 3);
    EXPECT_EQ(std::string(*h, 6), "XYZXYZ");
    EXPECT_EQ(bm.Munger(nullptr, 0, "a", 1, "b", 1), -1);
    EXPECT_EQ(bm.GetError(), bm::kNilHandle);
}

}  // namespace
