#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tempfolder.h"

extern char** environ;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Copy(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
}

// All report files of a folder, one after another.
std::string Reports(const std::string& folder)
{
    std::string all;
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = dir ? readdir(dir) : nullptr) {
        std::string name = entry->d_name;
        if (name.size() > 4 && name.substr(name.size() - 4) == ".RPT")
            all += ReadFile(folder + "/" + name);
    }
    if (dir)
        closedir(dir);
    return all;
}

// The child ended by its fault: not by returning (3), nor for want of the
// library (2).  Wine ends it with the exception's code, or with 0 when its
// crash debugger took over first.
bool Crashed(int status) { return status == 0x05 || status == 0; }

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The crashing program runs from a folder of its own beside a copy of the
// library and, when asked, a stand-in for the bug-report program.
class CrashReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* file : {"vnroot_crash_child.exe.so", "VNRoot.dll"})
            Copy(bin + "/" + file, folder.file(file));
    }
    void AddReporter(const std::string& name)
    {
        Copy(bin + "/vnroot_reporter_standin.exe.so", folder.file(name));
    }
    // The low 8 bits of the exit code, or -1.
    int Run(const char* what)
    {
        std::string program = folder.file("vnroot_crash_child.exe.so");
        std::string out = "VNROOT_STANDIN_OUT=" + folder.winFile("reporter.txt");
        std::vector<char*> env;
        for (char** e = environ; *e; ++e)
            env.push_back(*e);
        env.push_back(out.data());
        env.push_back(nullptr);
        const char* args[] = {"wine", program.c_str(), what, nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "wine", nullptr, nullptr, const_cast<char**>(args), env.data()) != 0)
            return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // What the stand-in received; it runs on after the crashed program.
    std::string ReporterOutput()
    {
        std::string path = folder.file("reporter.txt");
        for (int i = 0; i < 200 && access(path.c_str(), R_OK) != 0; ++i)
            usleep(100000);
        usleep(100000);
        return ReadFile(path);
    }

    const std::string bin = VN_BIN_DIR;
    swtest::TempFolder folder;
};

TEST_F(CrashReport, FaultInAChildWritesTheReportAndStartsTheReporter)
{
    AddReporter("VNReport.exe");
    EXPECT_TRUE(Crashed(Run("crash")));
    const std::string report = Reports(folder.path());
    ASSERT_FALSE(report.empty());

    // Framed, with the blocks in their order.
    const char* order[] = {"\r\n\r\n//================= BEGIN REPORT ======================\r\n",
                           "NetBIOS name: ",
                           "Program Version: ",
                           "OS Version : Windows NT ",
                           "System time: ",
                           "Exception code: C0000005 ACCESS_VIOLATION\r\n",
                           "Fault address:  ",
                           "\r\nRegisters:\r\nRAX:",
                           "CS:RIP:",
                           "\r\nFloating point Registers:\r\nCTRL:",
                           "ST(7) = ",
                           "\r\nDisassembly\r\n",
                           "\r\nCall stack:\r\n",
                           "\r\nStack Dump\r\n",
                           "\r\nLoaded modules:\r\nBase address\t\tSize of image\t\tFile name\r\n",
                           "\r\n\r\n//+=+=+=+=+=+=+=+=+ END REPORT +=+=+=+=+=+=+=+=+=+=+=+=+\r\n"};
    size_t at = 0;
    for (const char* part : order) {
        size_t found = report.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << "\n" << report;
        at = found;
    }
    EXPECT_EQ(Count(report, "BEGIN REPORT"), 1u);

    // The faulting write through the null pointer, marked, with its value
    // unreadable.
    std::smatch m;
    // (The line may be in the two-line form, values first.)
    ASSERT_TRUE(std::regex_search(report, m, std::regex("FAULT ->([0-9A-F]{16}) [0-9A-F]+ +"
                                                        "(ds:0{16}=\\?{8}\n +)?mov +dword ptr \\[r[a-z0-9]+\\],0x2A")))
        << report;
    EXPECT_NE(report.find("CS:RIP:"), std::string::npos);
    const std::string rip = report.substr(report.find("CS:RIP:") + 12, 16);
    EXPECT_EQ(rip, m[1].str());
    EXPECT_TRUE(std::regex_search(report, std::regex("Fault address:  " + rip + " [0-9A-F]{2}:[0-9A-F]{8} .*"
                                                                                "vnroot_crash_child")));
    // Stack lines and module lines in their forms.
    EXPECT_TRUE(std::regex_search(report, std::regex("\r\n[0-9a-f]{16}  ([0-9a-f]{2} ){8}- ([0-9a-f]{2} ){7}[0-9a-f]{2}  "
                                                     "[ -~]{16}\r\n")));
    EXPECT_TRUE(std::regex_search(report, std::regex("\r\n0x[0-9A-F]{16}\t\t +[0-9]+\t\t.*VNRoot\\.dll\r\n")));
    EXPECT_TRUE(std::regex_search(report, std::regex("\r\n0x[0-9A-F]{16}!vnroot_crash_child")));
    // Every line ends with CR LF (two-line listing entries aside).
    EXPECT_EQ(Count(report, "\r\n"), Count(report, "\n") - Count(report, "\n        ") +
                                          Count(report, "\r\n        "));

    // The reporter got the report's full path as its one argument.
    const std::string received = ReporterOutput();
    ASSERT_EQ(received.substr(0, 2), "2\n") << received;
    const std::string path = received.substr(2);
    EXPECT_EQ(path.substr(path.size() - 4), ".RPT") << path;
    EXPECT_EQ(path.find(folder.winPath()), 0u) << path;
}

TEST_F(CrashReport, SecondReporterPlaceAndMissingReporter)
{
    // Without any reporter the crash still ends with the report written.
    EXPECT_TRUE(Crashed(Run("crash")));
    EXPECT_EQ(Count(Reports(folder.path()), "END REPORT"), 1u);
    EXPECT_NE(access(folder.file("reporter.txt").c_str(), F_OK), 0);

    // The folder "VNReport" below the program's folder is the second place.
    mkdir(folder.file("VNReport").c_str(), 0755);
    AddReporter("VNReport/VNReport.exe");
    EXPECT_TRUE(Crashed(Run("crash")));
    EXPECT_EQ(ReporterOutput().substr(0, 2), "2\n");
    EXPECT_EQ(Count(Reports(folder.path()), "END REPORT"), 2u);
}

// A report file that cannot be opened: the reporter hears "EXCEPTION".
TEST_F(CrashReport, UnwritableReportStartsTheReporterWithException)
{
    AddReporter("VNReport.exe");
    for (const char* name : {"vnroot_crash_child.exe.so.RPT", "vnroot_crash_child.RPT", "vnroot_crash_child.exe.RPT"})
        mkdir(folder.file(name).c_str(), 0755);
    EXPECT_TRUE(Crashed(Run("crash")));
    EXPECT_EQ(ReporterOutput(), "2\nEXCEPTION");
}

TEST_F(CrashReport, ExportedWriterAppendsCompleteReports)
{
    EXPECT_EQ(Run("report"), 0);
    const std::string report = Reports(folder.path());
    EXPECT_EQ(Count(report, "//================= BEGIN REPORT ======================\r\n"), 2u);
    EXPECT_EQ(Count(report, "//+=+=+=+=+=+=+=+=+ END REPORT +=+=+=+=+=+=+=+=+=+=+=+=+\r\n"), 2u);
    EXPECT_LT(report.find("first text"), report.find("second text"));
}

}  // namespace
