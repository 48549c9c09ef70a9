// The stream base: files through the add-on's file services.
#include <gtest/gtest.h>

#include "stepfile.h"
#include "stepstringlist.h"
#include "stepwriter.h"
#include "testhost.h"

TEST(StepFileTest, WritesCrLfAndEndResetsTheFile)
{
    steptest::Session session;
    StepFile file;
    StepWriter writer(file);
    writer.Begin(StepFile::kLevel22, false);
    EXPECT_EQ(file.ImplementationLevel(), StepFile::kLevel22);
    const std::string path = session.Path("out.ifc");
    ASSERT_TRUE(file.Open(path.c_str(), true));
    file.WriteText("ISO-10303-21;\nHEADER;\n");
    writer.WriteInt(5);
    writer.WriteInt(6);
    EXPECT_FALSE(file.HasError());
    writer.End();
    EXPECT_EQ(file.ImplementationLevel(), StepFile::kLevelUnknown);
    EXPECT_STREQ(file.Path(), "");
    EXPECT_TRUE(file.HasError());  // no file any more
    EXPECT_EQ(steptest::Session::Slurp(path), "ISO-10303-21;\r\nHEADER;\r\n5,6");
}

TEST(StepFileTest, SizeKeepsThePositionAndSecondOpenClosesTheFirst)
{
    steptest::Session session;
    const std::string a = session.File("a.ifc", "abcdef");
    const std::string b = session.File("b.ifc", "xy");
    StepFile file;
    ASSERT_TRUE(file.Open(a.c_str(), false));
    char buf[4] = {};
    EXPECT_EQ(file.Read(buf, 2), 2);
    EXPECT_EQ(file.Size(), 6);
    EXPECT_EQ(file.Read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "cdef");
    ASSERT_TRUE(file.Open(b.c_str(), false));
    EXPECT_EQ(file.Size(), 2);
    EXPECT_STREQ(file.Path(), b.c_str());
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(file.Read(buf, 4), 0);
}

TEST(StepFileTest, PendingHostFailsAndAbortIsReported)
{
    steptest::Session session;
    SetStepHost(nullptr);  // services not installed: every call fails
    StepFile file;
    EXPECT_FALSE(file.Open("anything.ifc", false));
    EXPECT_EQ(file.Size(), 0);

    struct Aborting : StepFile {
        bool AbortRequested() override { return true; }
    } aborting;
    aborting.ReportAbort();
    EXPECT_EQ(session.Count(), 0);
    EXPECT_TRUE(aborting.IsAborted());
    aborting.ReportAbort();
    EXPECT_TRUE(session.Has(20045));
}

TEST(StepFileTest, StringListWritesLines)
{
    steptest::Session session;
    StepStringList list;
    for (const char* t : {"first", "second"}) {
        StepString s;
        s.AssignText(t);
        list.AppendText(s);
        s.Release();
    }
    StepFile file;
    EXPECT_FALSE(list.WriteLines(file));  // no file
    const std::string path = session.Path("lines.txt");
    ASSERT_TRUE(file.Open(path.c_str(), true));
    EXPECT_TRUE(list.WriteLines(file));
    file.Close();
    EXPECT_EQ(steptest::Session::Slurp(path), "first\r\nsecond\r\n");
}
