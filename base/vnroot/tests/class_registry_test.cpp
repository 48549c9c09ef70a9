#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "class_registry.h"
#include "memory_manager.h"

namespace {

// Collects what the registry writes.
struct TextSink : OutputSink {
    TextSink() { operations = kOperations; }
    static int32_t VN_STDCALL Write(OutputSink* self, const char* data, int32_t length, int32_t* count)
    {
        static_cast<TextSink*>(self)->text.append(data, size_t(length));
        *count = length;
        return 0;
    }
    static constexpr SinkWriteProc kOperations[1] = {&Write};
    std::string text;
};

// A stream over a list of values; fails once its budget of writes is used.
struct ListStream : ClassStream {
    ListStream() { operations = &kOperations; }
    static ListStream* Self(ClassStream* s) { return static_cast<ListStream*>(s); }
    static int32_t VN_STDCALL Begin(ClassStream* s, int32_t kind) { Self(s)->begun = kind; return 0; }
    static int32_t VN_STDCALL Put32(ClassStream* s, int32_t v) { return Self(s)->Put(v); }
    static int32_t VN_STDCALL Put16(ClassStream* s, int16_t v) { return Self(s)->Put(v); }
    static int32_t VN_STDCALL Get32(ClassStream* s, int32_t* v) { return Self(s)->Get(v); }
    static int32_t VN_STDCALL Get16(ClassStream* s, int16_t* v) { return Self(s)->Get(v); }
    int32_t Put(int32_t v)
    {
        if (budget-- == 0)
            return -39;
        values.push_back(v);
        return 0;
    }
    template <typename T>
    int32_t Get(T* v)
    {
        if (values.empty())
            return -39;
        *v = T(values.front());
        values.pop_front();
        return 0;
    }
    static const ClassStreamOperations kOperations;
    std::deque<int32_t> values;
    int32_t begun = 0;
    int budget = -1;
};
const ClassStreamOperations ListStream::kOperations = {Begin, Put32, Put16, Get32, Get16};

int32_t VN_STDCALL Doubles(int32_t value) { return value * 2; }
bool VN_STDCALL Passes(const ClassTest*, int32_t value) { return value == 7; }
bool VN_STDCALL ThrowsText(const ClassTest*, int32_t) { throw "wall thickness negative"; }
bool VN_STDCALL ThrowsNumber(const ClassTest*, int32_t) { throw 42; }
bool VN_STDCALL Fails(const ClassTest*, int32_t) { return false; }
const ClassTest kPasses = {Passes};
const ClassTest kFails = {Fails};
const ClassTest kThrowsText = {ThrowsText};
const ClassTest kThrowsNumber = {ThrowsNumber};
const ClassTest kNoFunction = {nullptr};

class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        vnbase::MemoryManagerStart({nullptr, nullptr});
        ASSERT_TRUE(classreg::RegistryStart(vnbase::MemoryTableBM02()));
    }
    void TearDown() override { classreg::RegistryEnd(); }
    uint32_t Add(ClassRecord& record, const char* name, int16_t version = 1, ClassTypeProc type = nullptr,
                 const ClassTest* test = nullptr)
    {
        return kClassInfoManager.Init(&record, name, version, type, test);
    }
};

TEST(ClassId, SignedCharactersTimes65599)
{
    EXPECT_EQ(classreg::ClassId(""), 0u);
    EXPECT_EQ(classreg::ClassId("AB"), 4264001u);
    EXPECT_EQ(classreg::ClassId("\xE9"), uint32_t(-23));
    EXPECT_EQ(classreg::ClassId("ABC"), 4264001u * 65599u + 67u);
}

TEST_F(Registry, RegistersFindsAndGrowsByOneHundred)
{
    std::vector<ClassRecord> records(101);
    std::vector<std::string> names;
    for (int i = 0; i < 101; ++i)
        names.push_back("Class" + std::to_string(i));
    EXPECT_EQ(classreg::RegistryCapacity(), 100);
    for (int i = 0; i < 101; ++i)
        EXPECT_EQ(Add(records[size_t(i)], names[size_t(i)].c_str(), int16_t(i)), classreg::ClassId(names[size_t(i)].c_str()));
    EXPECT_EQ(classreg::RegistryCapacity(), 200);
    EXPECT_EQ(classreg::RegistryCount(), 101);
    EXPECT_EQ(kClassManager.FindByName("Class100"), &records[100]);
    EXPECT_EQ(kClassManager.FindById(classreg::ClassId("Class7")), &records[7]);
    EXPECT_EQ(kClassManager.FindByName("Nothing"), nullptr);
    EXPECT_EQ(kClassManager.FindById(12345), nullptr);
    EXPECT_EQ(kClassManager.Check(), 0u);
    const ClassRecord& r = records[5];
    EXPECT_EQ(r.format, 1);
    EXPECT_EQ(kClassInfoManager.Version(&r), 5);
    EXPECT_EQ(kClassInfoManager.StreamVersion(&r), 5);
}

TEST_F(Registry, CheckFindsTheFirstClash)
{
    ClassRecord a, b, c;
    Add(a, "Wall");
    Add(b, "Slab");
    EXPECT_EQ(kClassManager.Check(), 0u);
    Add(c, "Wall");
    EXPECT_EQ(kClassManager.Check(), classreg::kSameName);
    classreg::RegistryEnd();
    ASSERT_TRUE(classreg::RegistryStart(vnbase::MemoryTableBM02()));
    Add(a, "Wall");
    Add(b, "Slab");
    b.id = a.id;  // two names of one id
    EXPECT_EQ(kClassManager.Check(), classreg::kSameId);
}

TEST_F(Registry, StreamWritesAndReadsVersions)
{
    ClassRecord wall, slab;
    Add(wall, "Wall", 3);
    Add(slab, "Slab", 4);
    ListStream stream;
    ASSERT_EQ(kClassManager.Write(&stream), 0);
    EXPECT_EQ(stream.begun, 1);
    EXPECT_EQ(stream.values, (std::deque<int32_t>{100, 2, int32_t(wall.id), 3, int32_t(slab.id), 4}));

    // A stream of other versions, with an id of no registered class.
    ListStream older;
    older.values = {100, 3, int32_t(wall.id), 1, 77, 9, int32_t(slab.id), 2};
    ASSERT_EQ(kClassManager.Read(&older), 0);
    EXPECT_EQ(wall.streamVersion, 1);
    EXPECT_EQ(slab.streamVersion, 2);
    EXPECT_EQ(wall.version, 3);
    kClassManager.ResetStreamVersions();
    EXPECT_EQ(wall.streamVersion, 3);
    EXPECT_EQ(slab.streamVersion, 4);

    ListStream wrongVersion;
    wrongVersion.values = {99, 0};
    EXPECT_EQ(uint32_t(kClassManager.Read(&wrongVersion)), classreg::kUnsupportedStream);
    ListStream cut;
    cut.values = {100, 2, int32_t(wall.id)};
    EXPECT_EQ(kClassManager.Read(&cut), -39);
    // Writing stops at the first error.
    ListStream full;
    full.budget = 3;
    EXPECT_EQ(kClassManager.Write(&full), -39);
    EXPECT_EQ(full.values.size(), 3u);
}

TEST_F(Registry, TypeFunctionsAndTests)
{
    ClassRecord typed, plain;
    Add(typed, "Typed", 1, Doubles, &kPasses);
    Add(plain, "Plain", 1, nullptr, &kNoFunction);
    EXPECT_TRUE(kClassInfoManager.HasType(&typed));
    EXPECT_FALSE(kClassInfoManager.HasType(&plain));
    EXPECT_EQ(kClassManager.TypeById(typed.id, 21), 42);
    EXPECT_EQ(kClassManager.TypeByName("Typed", 5), 10);
    EXPECT_EQ(kClassManager.TypeByName("Plain", 5), 0);
    EXPECT_EQ(kClassManager.TypeByName("Absent", 5), 0);
    EXPECT_TRUE(kClassInfoManager.HasTest(&typed));
    EXPECT_FALSE(kClassInfoManager.HasTest(&plain));

    struct Case {
        const ClassTest* test;
        int32_t value;
        bool passes;
        const char* text;
    } cases[] = {
        {&kPasses, 7, true, ""},
        {&kPasses, 8, false, ""},
        {nullptr, 0, true, ""},
        {&kNoFunction, 0, true, ""},
        {&kThrowsText, 0, false, "wall thickness negative"},
        {&kThrowsNumber, 0, false, "Unhandled exception in test function."},
    };
    for (const Case& c : cases) {
        ClassRecord record = {1, "T", 84, 1, 1, nullptr, c.test};
        char text[64] = "stale";
        EXPECT_EQ(kClassInfoManager.RunTest(&record, c.value, text, sizeof text), c.passes);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(kClassInfoManager.RunTest(&record, c.value, nullptr, 0), c.passes);
    }
}

TEST_F(Registry, TestRunAndListTexts)
{
    ClassRecord good, bad, other, untested;
    Add(good, "Good", 2, nullptr, &kPasses);
    Add(bad, "Bad", 3, nullptr, &kThrowsText);
    Add(other, "Other", 4, nullptr, &kFails);
    Add(untested, "Untested", 5);
    TextSink out;
    EXPECT_EQ(kClassManager.RunTests(&out, 7), 2);
    EXPECT_EQ(out.text,
              " Performing class and module tests\n-----------------------------------\n"
              "    Good: OK\n    Bad: wall thickness negative\n    Other: Error\n"
              "*** Tests: 3, Errors: 2 ***\n");

    TextSink list;
    kClassManager.WriteList(&list);
    const std::string rule(72, '-');
    EXPECT_EQ(list.text.substr(0, 3 * 73),
              rule + "\n   No.  |                Name                |     Type     |  Version  \n" + rule + "\n");
    EXPECT_NE(list.text.find("     1  |  Good                              |  0x00000000  |      2 \n"),
              std::string::npos)
        << list.text;
    EXPECT_NE(list.text.find("     4  |  Untested                          |  0x00000000  |      5 \n"),
              std::string::npos);
}

}  // namespace
