// Shared texts, copy-on-write lists, the arena, message texts and the
// add-on's message log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "messagetext.h"
#include "steparena.h"
#include "stephost.h"
#include "stepreporttext.h"
#include "stepstring.h"
#include "stepstringlist.h"
#include "textbuf.h"

TEST(StepStringTest, ShareCountSaturatesAndCopies)
{
    char* b = StepString::New("wall");
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(StepString::Share(b), b);
    EXPECT_EQ(StepString::ShareCount(b), 255);
    char* copy = StepString::Share(b);
    ASSERT_NE(copy, b);
    EXPECT_EQ(StepString::ShareCount(copy), 0);
    EXPECT_STREQ(copy + 1, "wall");
    StepString::Free(copy);
    StepString::Free(b);
    EXPECT_EQ(StepString::ShareCount(b), 254);
    for (int i = 0; i < 255; ++i)
        StepString::Free(b);  // the last one frees (checked by the sanitizer)
}

TEST(StepStringTest, AssignShares_AssignTextOwnTextKeeps)
{
    StepString a, b;
    a.AssignText("slab");
    b.Assign(a);
    EXPECT_EQ(a.buffer, b.buffer);
    EXPECT_EQ(StepString::ShareCount(a.buffer), 1);
    char* before = a.buffer;
    a.AssignText(a.Text());
    EXPECT_EQ(a.buffer, before);
    a.AssignText("roof");
    EXPECT_STREQ(b.Text(), "slab");
    EXPECT_EQ(StepString::ShareCount(b.buffer), 0);
    a.Assign(a);
    EXPECT_STREQ(a.Text(), "roof");
    StepString unset;
    a.Assign(unset);
    EXPECT_FALSE(a.IsSet());
    EXPECT_STREQ(a.Text(), "");
    b.Release();
}

TEST(StepStringTest, HashAndMask)
{
    EXPECT_EQ(StepNameHash(""), 0u);
    EXPECT_EQ(StepNameHash("AB"), uint32_t('A') * 32 + 'B');
    // The modulus keeps the hash from overflowing on long names.
    uint32_t h = 0;
    for (const char* p = "IFCRELASSIGNSTOPROCESSCONTROLLEDBY"; *p; ++p)
        h = (h % 134217689u) * 32u + uint8_t(*p);
    EXPECT_EQ(StepNameHash("IFCRELASSIGNSTOPROCESSCONTROLLEDBY"), h);
    EXPECT_EQ(StepHashMask(256, 1000), 511u);
    EXPECT_EQ(StepHashMask(255, 1000), 255u);
    EXPECT_EQ(StepHashMask(2, 5), 3u);
    EXPECT_EQ(StepHashMask(1, 1000), 1u);
    EXPECT_EQ(StepHashMask(0xFFFFFFFFu, 0xFFFFFFFFu), 4095u);
    char* up = StrDupUpper("ifcWall_1\xe4");
    EXPECT_STREQ(up, "IFCWALL_1\xe4");
    std::free(up);
    char* empty = StrDup(nullptr);
    EXPECT_STREQ(empty, "");
    std::free(empty);
}

namespace {

std::vector<std::string> Texts(const StepStringList& l)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < l.Count(); ++i)
        out.push_back(l.TextAt(i));
    return out;
}

void Add(StepStringList& l, const char* text)
{
    StepString s;
    s.AssignText(text);
    l.AppendText(s);
    s.Release();
}

}  // namespace

TEST(StepAggregateTest, CopyOnWriteLeavesOtherOwnersAlone)
{
    StepStringList a, b;
    Add(a, "x");
    Add(a, "y");
    b.Assign(a);
    EXPECT_EQ(a.List(), b.List());
    b.Assign(a);  // already shared: no change
    EXPECT_EQ(a.List()->share, 1);
    Add(b, "z");
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(Texts(b), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(a.List()->share, 0);

    StepStringList unset;
    b.Assign(unset);
    EXPECT_FALSE(b.IsSet());
}

TEST(StepAggregateTest, PopOnEmptyAndSingle_NodeAtBounds)
{
    StepStringList a;
    EXPECT_EQ(a.PopFront(), nullptr);
    EXPECT_EQ(a.PopBack(), nullptr);
    Add(a, "only");
    StepNode* n = a.PopBack();
    ASSERT_NE(n, nullptr);
    a.FreeNode(n);
    EXPECT_TRUE(a.IsSet());
    EXPECT_EQ(a.Count(), 0u);
    Add(a, "p");
    Add(a, "q");
    Add(a, "r");
    EXPECT_EQ(a.NodeAt(3), nullptr);
    EXPECT_EQ(a.NodeAt(2), a.List()->last);
}

TEST(StepAggregateTest, FullShareCountCopiesNodes)
{
    StepStringList source;
    Add(source, "a");
    std::vector<StepStringList> owners(255);
    for (StepStringList& o : owners)
        o.Assign(source);
    EXPECT_EQ(source.List()->share, 255);
    StepStringList extra;
    extra.Assign(source);
    EXPECT_NE(extra.List(), source.List());
    EXPECT_EQ(Texts(extra), (std::vector<std::string>{"a"}));
}

TEST(StepAggregateTest, InsertRemoveOnSharedListKeepsPositions)
{
    StepStringList a, b;
    for (const char* t : {"1", "2", "3"})
        Add(a, t);
    b.Assign(a);
    StepNode* second = b.NodeAt(1);
    StepStringNode* node = StepStringList::NewNode();
    node->value.AssignText("1.5");
    StepNode* kept = b.InsertBefore(node, second);
    EXPECT_NE(kept, second);  // re-pointed to the copy
    EXPECT_EQ(Texts(b), (std::vector<std::string>{"1", "1.5", "2", "3"}));
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"1", "2", "3"}));
    b.FreeNode(b.Remove(kept));
    EXPECT_EQ(Texts(b), (std::vector<std::string>{"1", "1.5", "3"}));

    StepStringList c;
    c.AppendAll(a);
    c.PrependAll(b);
    EXPECT_EQ(Texts(c), (std::vector<std::string>{"1", "1.5", "3", "1", "2", "3"}));
}

TEST(StepAggregateTest, CompareAndSize)
{
    StepStringList a, b, unset;
    Add(a, "x");
    Add(a, "y");
    b.Assign(a);
    EXPECT_EQ(a.Compare(b), 2);
    EXPECT_EQ(a.Compare(unset), 1);
    Add(b, "z");
    EXPECT_EQ(a.Compare(b), 0);
    StepStringList e1, e2;
    e1.Unshare();
    e2.Unshare();
    EXPECT_EQ(e1.Compare(e2), 2);
    EXPECT_EQ(unset.ByteSize(), 0);
    EXPECT_EQ(e1.ByteSize(), 16);
}

TEST(StepAggregateTest, IteratorFindsAndRemoves)
{
    struct Iter : StepAggregateIter {
        bool Match(const StepNode* n, const void* v) const override
        {
            return std::string(static_cast<const StepStringNode*>(n)->value.Text()) == static_cast<const char*>(v);
        }
    };
    StepStringList a;
    for (const char* t : {"a", "b", "a", "c"})
        Add(a, t);
    Iter it;
    it.Init(&a);
    EXPECT_TRUE(it.FindFirst("a"));
    EXPECT_EQ(it.Index(), 0u);
    EXPECT_TRUE(it.FindNext("a"));
    EXPECT_EQ(it.Index(), 2u);
    EXPECT_TRUE(it.FindPrevious("a"));
    EXPECT_EQ(it.Index(), 0u);
    EXPECT_FALSE(it.FindNext("z"));
    EXPECT_EQ(it.Current(), nullptr);
    it.Seek(&a, 2);
    a.FreeNode(it.RemoveCurrent());
    EXPECT_EQ(it.Index(), 1u);  // the node before becomes current
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"a", "b", "c"}));
    it.Seek(&a, 0);
    a.FreeNode(it.RemoveCurrent());
    EXPECT_STREQ(static_cast<StepStringNode*>(it.Current())->value.Text(), "b");  // first: the next one
}

TEST(StepArenaTest, RoundsAndGivesLargeRecordsTheirOwnBlock)
{
    StepArena arena(256);
    char* a = static_cast<char*>(arena.Alloc(3));
    char* b = static_cast<char*>(arena.Alloc(5));
    EXPECT_EQ(b - a, 8);
    char* big = static_cast<char*>(arena.Alloc(4000));
    ASSERT_NE(big, nullptr);
    big[3999] = 1;
    char* c = static_cast<char*>(arena.Alloc(8));
    EXPECT_EQ(c - b, 8);  // the current block stayed current
    EXPECT_STREQ(arena.StrDup(nullptr), "");
    EXPECT_STREQ(arena.StrDup("IFCWALL"), "IFCWALL");
    arena.Reset();
    EXPECT_EQ(arena.Alloc(1), a);
}

TEST(StepReportTextTest, ModesRestartAndKeep)
{
    StepReportText t;
    EXPECT_STREQ(t.Text(false), "");
    t.Add("one");
    t.AddChar('!');
    EXPECT_STREQ(t.Text(true), "one!");
    EXPECT_STREQ(t.Text(false), "");  // restarted when read again
    t.Add("two");
    EXPECT_STREQ(t.Text(false), "two");
    t.Add(std::string(500, 'x').c_str());
    EXPECT_EQ(t.Length(), 503);
    StepReportText kept;
    kept.Copy(t, false);
    EXPECT_EQ(std::string(kept.Text(true)).size(), 503u);
    EXPECT_EQ(std::string(kept.Text(true)).size(), 503u);
}

TEST(TextBufTest, GrowthStepsAndAppend)
{
    EXPECT_EQ(TextBuf::NormalStep(10), 256);
    EXPECT_EQ(TextBuf::NormalStep(70000), 256);
    EXPECT_EQ(TextBuf::NormalStep(33), 40);
    TextBuf t;
    EXPECT_STREQ(t.CStr(), "");
    t.Append("abc").Append(nullptr).Append("");
    EXPECT_STREQ(t.CStr(), "abc");
    EXPECT_EQ(t.Capacity(), 256);
    t.Append(std::string(300, 'y').c_str());
    EXPECT_EQ(t.Length(), 303);
    EXPECT_EQ(t.Capacity(), 512);
    t.Clear();
    EXPECT_EQ(t.Capacity(), 512);
    t.ReleaseStorage();
    EXPECT_EQ(t.Capacity(), 0);
}

namespace {

std::vector<std::string> reportLines;
bool hostPresent = true;

void Collect(const char* text, bool, bool) { reportLines.push_back(text); }
bool Present() { return hostPresent; }
const char* Strings(int32_t index) { return index == 1 ? "\r\n" : nullptr; }

}  // namespace

TEST(MessageTextTest, LinesReachTheHostWhenComplete)
{
    static const StepHost host = {nullptr, nullptr, nullptr, nullptr, nullptr, Collect, Present, Strings};
    SetStepHost(&host);
    reportLines.clear();
    hostPresent = true;
    MessageText::Setup();
    MessageText& log = MessageText::Log();
    log.AddText("one\ntwo");
    EXPECT_EQ(reportLines, (std::vector<std::string>{"one"}));
    EXPECT_STREQ(log.Pending(), "two");
    log.AddText(" more").AddInt(-3).AddUInt(4000000000u).AddLocString(1);
    EXPECT_EQ(reportLines, (std::vector<std::string>{"one", "two more-34000000000\r"}));
    log.AddText("a\r\nb");
    EXPECT_EQ(reportLines.back(), "a\r");
    EXPECT_STREQ(log.Pending(), "b");
    log.EndLine();
    EXPECT_EQ(reportLines.back(), "b\n");
    EXPECT_EQ(log.LinesWritten(), 4);
    log.AddVector(1, 2, 3).EndLine();
    EXPECT_EQ(reportLines.back(), "(1.0000000000, 2.0000000000, 3.0000000000)\n");
    log.AddText(std::string(3000, 'L').c_str()).EndLine();
    EXPECT_EQ(reportLines.back().size(), 3001u);
    EXPECT_EQ(log.Capacity(), 256);  // a long line's storage is given back

    // Outside the host the text stays in the log.
    hostPresent = false;
    log.AddText("kept\n");
    EXPECT_EQ(reportLines.size(), 6u);
    EXPECT_STREQ(log.Pending(), "kept");
    MessageText::Teardown();
    SetStepHost(nullptr);
}
