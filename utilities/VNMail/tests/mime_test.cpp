#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "mailerrors.h"
#include "mimemessage.h"
#include "scripted.h"
#include "tempfolder.h"

// Message composition: transfer encodings, header parameters and the
// layout of a written message.

using namespace vnmail;

namespace {

struct StringSink : ByteSink {
    std::string text;
    void write(const uint8_t* d, size_t n) override { text.append(reinterpret_cast<const char*>(d), n); }
};

struct Mime : ::testing::Test {
    Mime() { vnmail::testing::UseComponentMaps(); }
    swtest::TempFolder dir;
    PosixFileAccess files;
};

}  // namespace

TEST_F(Mime, TextPartEncodingByTheShareOfEightBitCharacters)
{
    struct Case {
        std::string text;
        const char* encoding;
    } cases[] = {
        {"plain text", "7bit"},
        {"äöüäxxxxxx", "quoted-printable"},  // 4 of 10
        {"äöüäßxxxxx", "base64"},            // 5 of 10
        {std::string(1200, 'x'), "quoted-printable"},  // a line too long for 7bit
    };
    for (const Case& c : cases) {
        MimeTextBodyPart part(c.text, "UTF-8");
        EXPECT_EQ(part.transferEncoding(), c.encoding) << c.text.substr(0, 20);
    }
    MimeTextBodyPart ascii(std::string("Hallo"), "UTF-8");
    StringSink out;
    ascii.write(out);
    EXPECT_EQ(out.text, "Content-Type: text/plain; charset = UTF-8\r\nContent-Transfer-Encoding: 7bit\r\n\r\nHallo");
    EXPECT_THROW(MimeTextBodyPart(std::string("x"), "x-unknown"), InvalidArgument);
}

TEST_F(Mime, AttachmentsGoSevenBitOnlyWhenTheyAreSevenBitData)
{
    struct Case {
        AttachmentSurvey s;
        bool text;
        const char* encoding;
    } cases[] = {
        {{100, 0, false, false, false}, false, "7bit"},
        {{100, 0, false, false, true}, true, "7bit"},  // text line ends are canonical anyway
        {{100, 0, false, false, true}, false, "base64"},
        {{100, 0, true, false, false}, false, "base64"},
        {{100, 0, true, false, false}, true, "quoted-printable"},
        {{2000, 0, false, true, false}, false, "base64"},
        {{100, 10, false, false, false}, true, "quoted-printable"},
        {{100, 60, false, false, false}, true, "base64"},
        {{100, 1, false, false, false}, false, "base64"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseAttachmentEncoding(c.s, c.text), c.encoding);

    std::ofstream(dir.file("a b.DWF"), std::ios::binary) << "line\nline";
    MimeAttachmentBodyPart part(files, dir.file("a b.DWF"));
    EXPECT_EQ(part.contentType().value(), "drawing/x-dwf");
    EXPECT_EQ(part.transferEncoding(), "base64");  // a bare LF in a drawing
    EXPECT_EQ(part.disposition().rfind("attachment; filename = \"a b.DWF\"; creation-date = \"", 0), 0u);
    EXPECT_NE(part.disposition().find("; size = 9"), std::string::npos);
    std::ofstream(dir.file("noext"), std::ios::binary) << "x";
    EXPECT_EQ(MimeAttachmentBodyPart(files, dir.file("noext")).contentType().value(), "application/*");
}

TEST_F(Mime, MessageLayoutAndItsFailures)
{
    MimeMessage m;
    m.setSender(MailAddress("a@b"));
    m.setSubject("Plan");
    m.addTo(MailAddress("c@d"));
    m.addTo(MailAddress("e@f"));
    StringSink none;
    EXPECT_THROW(m.write(none), MailException);  // no body
    m.setBody(std::make_unique<MimeMultipart>());
    StringSink empty;
    m.write(empty);
    // An empty multipart writes nothing: the message ends after Mime-Version.
    EXPECT_EQ(empty.text.substr(empty.text.size() - 19), "Mime-Version: 1.0\r\n");
    EXPECT_NE(empty.text.find("\r\nFrom: a@b\r\nSender: a@b\r\nReply-To: a@b\r\nSubject: Plan\r\nTo: c@d, e@f\r\nMessage-Id: <carvelline.mail"),
              std::string::npos);

    auto multipart = std::make_unique<MimeMultipart>();
    std::string boundary = multipart->boundary();
    multipart->addPart(std::make_unique<MimeTextBodyPart>(std::string("x"), "UTF-8"));
    m.setBody(std::move(multipart));
    StringSink full;
    m.write(full);
    EXPECT_NE(full.text.find("Content-Type: multipart/mixed; boundary = " + boundary + "\r\n\r\n--" + boundary + "\r\n"),
              std::string::npos);
    EXPECT_EQ(full.text.substr(full.text.size() - boundary.size() - 7), "x\r\n--" + boundary + "--");

    MimeMessage nobody;
    nobody.setBody(std::make_unique<MimeMultipart>());
    EXPECT_THROW(nobody.write(none), MailException);
}

TEST(MailDate, WeekdayDayMonthYearTimeAndZone)
{
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    EXPECT_EQ(FormatMailDate(1015431725), "Wed, 6 Mar 2002 17:22:05 +0100 (CET)");
    EXPECT_EQ(FormatMailDate(1025968925), "Sat, 6 Jul 2002 17:22:05 +0200 (CEST)");
}
