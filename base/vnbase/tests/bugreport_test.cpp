#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "service_tables.h"
#include "services_fixture.h"
#include "tempfolder.h"

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t Count(const std::string& text, const std::string& piece)
{
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

class ReportWriter : public ::testing::Test {
protected:
    void SetUp() override { servicetest::StartServices(); }
    void TearDown() override { vnbase::SetReportPath(nullptr); }
};

TEST_F(ReportWriter, TwoReportsAppendTwoFramedReports)
{
    swtest::TempFolder folder;
    vnbase::SetReportPath(folder.winFile("plan.RPT").c_str());
    EXPECT_NE(vnbase::BugRep_ReportError("Fatal memory error in BMKillHandle. Requested memory size is 0 bytes"), 0);
    EXPECT_NE(vnbase::BugRep_ReportError("second text"), 0);
    std::string report = ReadFile(folder.file("plan.RPT"));

    const std::string begin = "\r\n\r\n//================= BEGIN REPORT ======================\r\n";
    const std::string end = "\r\n\r\n//+=+=+=+=+=+=+=+=+ END REPORT +=+=+=+=+=+=+=+=+=+=+=+=+\r\n";
    EXPECT_EQ(report.rfind(begin, 0), 0u);
    EXPECT_EQ(Count(report, begin), 2u);
    EXPECT_EQ(Count(report, end), 2u);
    EXPECT_EQ(report.substr(report.size() - end.size()), end);
    EXPECT_EQ(Count(report, "NetBIOS name: "), 2u);
    EXPECT_EQ(Count(report, "User name   : "), 2u);
    EXPECT_EQ(Count(report, "Program Version: \r\n"), 2u);  // the test program has no version resource
    EXPECT_EQ(Count(report, "OS Version : Windows NT "), 2u);
    EXPECT_EQ(Count(report, "System time: "), 2u);
    EXPECT_NE(report.find("Requested memory size is 0 bytes" + end + begin), std::string::npos);
    EXPECT_NE(report.find("second text" + end), std::string::npos);
    // Every line ends with CR LF.
    for (size_t at = report.find('\n'); at != std::string::npos; at = report.find('\n', at + 1))
        ASSERT_EQ(report[at - 1], '\r') << at;
}

TEST_F(ReportWriter, UnopenableFileWritesNothingAndAnswersZero)
{
    swtest::TempFolder folder;
    vnbase::SetReportPath(folder.winFile("no\\such\\plan.RPT").c_str());
    EXPECT_EQ(vnbase::BugRep_ReportError("text"), 0);
}

}  // namespace
