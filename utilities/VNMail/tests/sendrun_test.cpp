#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "encoders.h"
#include "scripted.h"
#include "sendrun.h"
#include "tempfolder.h"

// The send run over scripted servers: bounded waits, where its files go,
// and secrets that a server echoes.

using namespace vnmail;
using vnmail::testing::Lines;

namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct SendRun : ::testing::Test {
    swtest::TempFolder dir;
    PosixFileAccess files;
    vnmail::testing::ScriptedConnector connector;
    SendEnvironment env;

    SendRun()
    {
        vnmail::testing::UseComponentMaps();
        env.files = &files;
        env.connector = &connector;
        env.messages = MessageTable(vnmail::testing::ComponentMessages());
    }
    std::string describe(const std::string& account, const std::string& body = "<MailBody>Hallo</MailBody>")
    {
        std::ofstream(dir.file("MailDesc.xml"))
            << "<VNMailDescription><SMTPHostDescription><SMTPHost>mail.example</SMTPHost>" << account
            << "</SMTPHostDescription><MailDescription><From>a@b</From><Recipients><To>c@d</To></Recipients>" << body
            << "</MailDescription></VNMailDescription>";
        return dir.file("MailDesc.xml");
    }
};

}  // namespace

TEST_F(SendRun, ASilentServerEndsTheRunWithinTheWaitSet)
{
    connector.add(Lines({"220 hello"}), true);
    env.smtpTimeouts.command = 100;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunSend(env, describe("")), errMailSendingError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_NE(Read(dir.file("MailDesc.log")).find("readResponse - failed"), std::string::npos);
}

TEST_F(SendRun, AnUnexpectedFailureIsDescribedBesideTheDescription)
{
    EXPECT_EQ(RunSend(env, describe("", "<MailBody encoding=\"x-unknown\">Hallo</MailBody>")), errUnexpectedError);
    EXPECT_NE(Read(dir.file("log.txt")).find("Invalid MIME charset : x-unknown."), std::string::npos);
    EXPECT_EQ(Read(dir.file("MailDesc.err")), "");
}

TEST_F(SendRun, SecretsThatAServerEchoesNeverReachTheFiles)
{
    const std::string password = "Geheim-42";
    const std::string account = "<MailAccount><Login>me</Login><Password encryption-alg=\"RARAD\">" +
                                MimeUtility::base64(password) + "</Password></MailAccount>";
    connector.add(Lines({"220 hi", "250-x", "250 AUTH LOGIN", "334 a", "334 b",
                         ("535 wrong password " + password + " / " + MimeUtility::base64(password)).c_str()}));
    EXPECT_EQ(RunSend(env, describe(account)), errSMTPAuthenticationError);
    std::string log = Read(dir.file("MailDesc.log"));
    EXPECT_NE(log.find("535 wrong password ******** / ********"), std::string::npos) << log;
    EXPECT_EQ(Read(dir.file("MailDesc.err")), "AuthenticationException");

    // Every recipient refused, the logins fail: the first refusal stands.
    connector.add(Lines({"220 hi", "250 x", "250 ok", ("550 " + password).c_str(), "250 reset"}));
    connector.add(Lines({("* BYE " + password).c_str()}));
    connector.add(Lines({"+OK", "-ERR no CAPA", "+OK", ("-ERR " + password).c_str()}));
    connector.add(Lines({"+OK", "-ERR no CAPA", "+OK", "-ERR no"}));
    EXPECT_EQ(RunSend(env, describe(account)), errMailSendingError);
    EXPECT_EQ(connector.connections,
              (std::vector<std::string>{"mail.example:25", "mail.example:25", "mail.example:143", "mail.example:110",
                                        "mail.example:110"}));
    log = Read(dir.file("MailDesc.log"));
    EXPECT_EQ(log.find(password), std::string::npos) << log;
    EXPECT_NE(log.find("C: PASS ********"), std::string::npos);
}

TEST_F(SendRun, ADescriptionThatCannotBeReadGivesTheReadResult)
{
    // Root reads every file, so the failure comes from the file layer.
    struct Unreadable : PosixFileAccess {
        std::unique_ptr<InputFile> open(const std::string& path) override { throw IoError(path + ": read failed"); }
    } unreadable;
    env.files = &unreadable;
    std::string path = describe("");
    EXPECT_EQ(RunSend(env, path), errIOError);
    EXPECT_EQ(Read(dir.file("MailDesc.err")), path + ": read failed");
}

TEST(DescriptionStem, OnlyTheFileNameLosesItsExtension)
{
    PosixFileAccess files;
    EXPECT_EQ(DescriptionStem(files, "/a/MailDesc.xml"), "/a/MailDesc");
    EXPECT_EQ(DescriptionStem(files, "/a.b/MailDesc"), "/a.b/MailDesc");
    EXPECT_EQ(DescriptionStem(files, "/a.b/x.y.z"), "/a.b/x.y");
}

TEST(PosixFiles, AbsolutePathsAreJoinedAndCleared)
{
    PosixFileAccess files;
    EXPECT_EQ(files.absolute("/a/./b/../c//d.xml"), "/a/c/d.xml");
    EXPECT_EQ(files.absolute("/../x"), "/x");
    swtest::TempFolder dir;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    std::string relative = files.absolute("sub/../MailDesc.xml");
    std::string here = files.absolute("");
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(relative, dir.file("MailDesc.xml"));
    EXPECT_EQ(here, dir.path());
}
