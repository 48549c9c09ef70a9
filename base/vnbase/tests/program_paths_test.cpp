#include <gtest/gtest.h>

#include "program_paths.h"

namespace {

TEST(ProgramPaths, LogAndReportFilesLieBesideTheProgram)
{
    struct Case {
        const char* program;
        const char* log;
        const char* report;
    } cases[] = {
        {"C:\\Apps\\plan.exe", "C:\\Apps\\plan.LOG", "C:\\Apps\\plan.RPT"},
        {"C:\\Apps\\plan.x.exe", "C:\\Apps\\plan.x.LOG", "C:\\Apps\\plan.x.RPT"},
        // A short extension is not replaced: the report must never be the program itself.
        {"C:\\Apps\\plan.ab", "C:\\Apps\\plan.LOG", "C:\\Apps\\plan.ab.RPT"},
        // A dot in a folder name is no extension.
        {"C:\\My.Apps\\plan", "C:\\My.Apps\\plan.LOG", "C:\\My.Apps\\plan.RPT"},
        {"Z:/build/bin/tool.exe.so", "Z:/build/bin/tool.exe.LOG", "Z:/build/bin/tool.exe.so.RPT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vnbase::LogFileName(c.program), c.log) << c.program;
        EXPECT_EQ(vnbase::ReportFileName(c.program), c.report) << c.program;
    }
}

}  // namespace
