#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "maildesc.h"
#include "mailerrors.h"
#include "scripted.h"
#include "tempfolder.h"

// Reading mail descriptions: structure, values, checks, and what the XML
// parser refuses to load.

using namespace vnmail;

namespace {

struct Description : ::testing::Test {
    swtest::TempFolder dir;
    PosixFileAccess files;
    MessageTable messages{vnmail::testing::ComponentMessages()};

    MailDescParser read(const std::string& xml)
    {
        auto doc = XmlDocument::parse(xml);
        MailDescParser p;
        p.parse(*doc, files, messages);
        return p;
    }
    std::string failure(const std::string& xml)
    {
        try {
            read(xml);
        } catch (const MailDescException& e) {
            return e.message();
        } catch (const MailAddressException& e) {
            return "address:" + e.address();
        }
        return "no failure";
    }
    static std::string Wrap(const std::string& host, const std::string& mail)
    {
        return "<VNMailDescription><SMTPHostDescription>" + host + "</SMTPHostDescription><MailDescription>" + mail +
               "</MailDescription></VNMailDescription>";
    }
};

}  // namespace

TEST_F(Description, ValuesAsWrittenInDocumentOrder)
{
    std::ofstream(dir.file("a.txt")) << "a";
    std::ofstream(dir.file("b.txt")) << "b";
    MailDescParser p = read(Wrap(
        "<SMTPHost>mail.example</SMTPHost><MailAccount><Login>me</Login>"
        "<Password encryption-alg=\"RARAD\">R2VoZWltIMOkw7bDvA==</Password></MailAccount>",
        "<From> a@b </From><Subject>Plan <!-- note -->und <![CDATA[<Schnitt>]]></Subject>"
        "<Recipients><To>t1@x</To><Cc>c1@x</Cc></Recipients><Recipients><To>@</To></Recipients>"
        "<MailBody>Text</MailBody>"
        "<Attachments><Attachment display-name=\"A\">" + dir.file("a.txt") + "</Attachment><Group><Attachment>" +
            dir.file("b.txt") + "</Attachment></Group></Attachments>"));
    EXPECT_EQ(p.smtpHost(), std::optional<std::string>("mail.example"));
    EXPECT_EQ(p.smtpPort(), 25);
    EXPECT_EQ(p.login(), std::optional<std::string>("me"));
    EXPECT_EQ(p.password(), std::optional<std::string>("Geheim äöü"));
    EXPECT_EQ(p.sender()->address(), " a@b ");
    EXPECT_EQ(p.subject(), std::optional<std::string>("Plan und <Schnitt>"));
    ASSERT_EQ(p.to().size(), 2u);
    EXPECT_EQ(p.to()[0].address(), "t1@x");
    EXPECT_EQ(p.to()[1].address(), "@");
    EXPECT_EQ(p.cc().size(), 1u);
    EXPECT_EQ(p.mailBodyCharset(), "UTF-8");
    EXPECT_EQ(p.attachments(), (std::vector<std::string>{dir.file("a.txt"), dir.file("b.txt")}));
}

TEST_F(Description, PortsAndPasswords)
{
    struct Case {
        const char* host;
        int port;
        std::optional<std::string> password;
    } cases[] = {
        {"<SMTPServicePort>2525</SMTPServicePort>", 2525, std::nullopt},
        {"<SMTPServicePort>-1</SMTPServicePort>", -1, std::nullopt},
        {"<SMTPServicePort>70000</SMTPServicePort>", 70000, std::nullopt},
        {"<SMTPServicePort>-0000000000025</SMTPServicePort>", -25, std::nullopt},
        {"<MailAccount><Password>c2VjcmV0</Password></MailAccount>", 25, std::nullopt},
        {"<MailAccount><Password encryption-alg=\"plain\">c2VjcmV0</Password></MailAccount>", 25, std::nullopt},
        {"<MailAccount><Password encryption-alg=\"RARAD\">c2VjcmV0YW</Password></MailAccount>", 25, "secret"},
        {"<MailAccount><Password encryption-alg=\"RARAD\">c2Vj*mV0</Password></MailAccount>", 25, "sec"},
    };
    for (const Case& c : cases) {
        MailDescParser p = read(Wrap(c.host, ""));
        EXPECT_EQ(p.smtpPort(), c.port) << c.host;
        EXPECT_EQ(p.password(), c.password) << c.host;
    }
    for (const char* bad : {" 25", "25 ", "", "2x", "99999999999", "--1"})
        EXPECT_EQ(failure(Wrap(std::string("<SMTPServicePort>") + bad + "</SMTPServicePort>", "")),
                  std::string("SMTP-Port : ") + bad + " ist keine Zahl.");
}

TEST_F(Description, RefusedDescriptions)
{
    std::ofstream(dir.file("ok.txt")) << "x";
    mkdir(dir.file("folder").c_str(), 0755);
    struct Case {
        std::string xml, failure;
    } cases[] = {
        {"<MailDesc/>", "Ungültiges Dokument-Element : MailDesc."},
        // The parts are read in document order: the first failure counts.
        {"<VNMailDescription><MailDescription><From>nobody</From></MailDescription><SMTPHostDescription>"
         "<SMTPServicePort>x</SMTPServicePort></SMTPHostDescription></VNMailDescription>",
         "address:nobody"},
        {Wrap("", "<From>nobody</From>"), "address:nobody"},
        {Wrap("", "<Recipients><Cc>x\n@y</Cc></Recipients>"), "address:x\n@y"},
        {Wrap("", "<Attachments><Attachment>" + dir.file("folder") + "</Attachment></Attachments>"),
         "Anhang : " + dir.file("folder") + " ist keine Datei."},
        {Wrap("", "<Attachments><Attachment>" + dir.file("gone") + "</Attachment></Attachments>"),
         "Anhang : " + dir.file("gone") + " Datei existiert nicht."},
        {Wrap("", "<Attachments><Attachment>/dev/null</Attachment></Attachments>"), "Anhang : /dev/null ist keine Datei."},
        // Line breaks never reach a header.
        {Wrap("", "<Subject>Plan&#13;&#10;Bcc: x@y</Subject>"), "Der Betreff der Nachricht enthält einen Zeilenumbruch."},
        {Wrap("", "<Subject>Plan\nBcc: x@y</Subject>"), "Der Betreff der Nachricht enthält einen Zeilenumbruch."},
        {Wrap("", "<Attachments><Attachment>" + dir.file("ok.txt") + "&#10;x</Attachment></Attachments>"),
         "Anhang : " + dir.file("ok.txt") + "\nx enthält einen Zeilenumbruch im Namen."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure(c.xml), c.failure) << c.xml;
    // The empty attachment names the current folder.
    std::string empty = failure(Wrap("", "<Attachments><Attachment/></Attachments>"));
    EXPECT_NE(empty.find(" ist keine Datei."), std::string::npos) << empty;
}

TEST_F(Description, NothingOutsideTheDescriptionIsLoaded)
{
    std::ofstream(dir.file("secret.txt")) << "TOP-SECRET";
    std::string external = "<?xml version=\"1.0\"?><!DOCTYPE VNMailDescription [<!ENTITY s SYSTEM \"file://" +
                           dir.file("secret.txt") + "\">]>" + Wrap("", "<Subject>&s;</Subject>");
    try {
        MailDescParser p = read(external);
        EXPECT_EQ(p.subject().value_or("").find("TOP-SECRET"), std::string::npos);
    } catch (const XmlParseError&) {
    }
    std::string dtd = "<?xml version=\"1.0\"?><!DOCTYPE VNMailDescription SYSTEM \"file://" + dir.file("none.dtd") +
                      "\">" + Wrap("<SMTPHost>h</SMTPHost>", "");
    EXPECT_EQ(read(dtd).smtpHost(), std::optional<std::string>("h"));

    // Entities that multiply stop at a bound.
    std::string bomb = "<!DOCTYPE VNMailDescription [<!ENTITY a \"aaaaaaaaaa\">";
    for (char c = 'b'; c <= 'j'; ++c)
        bomb += std::string("<!ENTITY ") + c + " \"" + std::string(10, '&') + "\">";
    for (char c = 'b'; c <= 'j'; ++c) {
        std::string refs;
        for (int i = 0; i < 10; ++i)
            refs += std::string("&") + static_cast<char>(c - 1) + ";";
        size_t at = bomb.find(std::string("<!ENTITY ") + c + " \"");
        bomb.replace(bomb.find('"', at) + 1, 10, refs);
    }
    bomb += "]>" + Wrap("", "<Subject>&j;</Subject>");
    EXPECT_THROW(read(bomb), XmlParseError);
    EXPECT_THROW(read("<VNMailDescription>"), XmlParseError);
    EXPECT_THROW(read(""), XmlParseError);
}
