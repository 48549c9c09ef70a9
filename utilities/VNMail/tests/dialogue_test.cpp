#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "loginclients.h"
#include "mailerrors.h"
#include "scripted.h"
#include "smtpclient.h"

// The SMTP, POP3 and IMAP dialogues against scripted servers.

using namespace vnmail;
using vnmail::testing::Lines;
using vnmail::testing::ScriptedConnector;

namespace {

class MemoryLog : public Log {
public:
    void line(const std::string& text) override { text_ += text + "\n"; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

const std::string kGreeting = Lines({"220 mail.example ESMTP"});

MimeMessage Message(std::vector<std::string> to, std::string body = "hello")
{
    MimeMessage m;
    m.setSender(MailAddress("from@example.com"));
    for (auto& t : to)
        m.addTo(MailAddress(t));
    auto multipart = std::make_unique<MimeMultipart>();
    vnmail::testing::UseComponentMaps();
    multipart->addPart(std::make_unique<MimeTextBodyPart>(body, "UTF-8"));
    m.setBody(std::move(multipart));
    return m;
}

struct Smtp : ::testing::Test {
    ScriptedConnector connector;
    MemoryLog log;
    std::unique_ptr<SMTPClient> client(int port = 25)
    {
        auto c = std::make_unique<SMTPClient>(connector, "mail.example", port);
        c->setLog(log);
        return c;
    }
};

}  // namespace

TEST(SmtpReplies, MultiLineRepliesAndTheirCodes)
{
    struct Case {
        std::string bytes;
        int code;
        std::string text;
    } cases[] = {
        {"250-first\r\n250-second\r\n250 last\r\n", 250, "250-first\n250-second\n250 last\n"},
        {"220 hi\r\nrest", 220, "220 hi\n"},
        {"35", -1, "35\n"},              // three characters or fewer
        {"abc def\r\n", -1, "abc def\n"},  // not a number
        {"", -1, ""},
        {"250 ok\rx\r\n", 250, "250 okx\n"},  // a CR inside a line is dropped
        {"421-partial", 421, "421-partial\n"},  // the end of the input ends the reply
    };
    for (const Case& c : cases) {
        auto script = std::make_shared<vnmail::testing::Script>();
        script->replies = c.bytes;
        vnmail::testing::ScriptedStream stream(script);
        LineReader reader(stream);
        SmtpReply reply = ReadSmtpReply(reader);
        EXPECT_EQ(reply.code, c.code) << c.bytes;
        EXPECT_EQ(reply.text, c.text) << c.bytes;
    }
}

TEST(SmtpReplies, AnEndlessReplyEndsAsAReadFailure)
{
    auto script = std::make_shared<vnmail::testing::Script>();
    for (int i = 0; i < 2000; ++i)
        script->replies += "250-" + std::string(1000, 'x') + "\r\n";
    vnmail::testing::ScriptedStream stream(script);
    LineReader reader(stream);
    SmtpReply reply = ReadSmtpReply(reader);
    EXPECT_TRUE(reply.readFailed);
    EXPECT_EQ(reply.code, -1);
}

TEST(SmtpData, DotsAreDoubledAndLineEndsBecomeCrLf)
{
    struct Sink : ByteSink {
        std::string text;
        void write(const uint8_t* d, size_t n) override { text.append(reinterpret_cast<const char*>(d), n); }
    } sink;
    SMTPOutputStream data(sink);
    data.write(".first\nsecond\r\n.third\rfourth");
    data.write(std::string("\n."));
    EXPECT_EQ(sink.text, "..first\r\nsecond\r\n..third\r\nfourth\r\n..");
}

TEST_F(Smtp, TheWholeDialogueWithAuthLogin)
{
    auto s = connector.add(kGreeting +
                           Lines({"250-mail.example", "250-AUTH PLAIN LOGIN", "250 SIZE 1000", "334 VXNlcm5hbWU6",
                                  "334 UGFzc3dvcmQ6", "235 ok", "250 sender ok", "250 ok", "550 no", "451 later",
                                  "354 go", "250 queued"}));
    auto c = client();
    EXPECT_TRUE(c->connect(std::string("user"), std::string("pass word")));
    EXPECT_TRUE(c->isAuthenticated());
    MimeMessage m = Message({"a@example.com", "<b@example.com>", "c@example.com"}, ".dot\nline");
    c->send(m);
    c->close();
    const std::string& w = s->written;
    EXPECT_EQ(w.rfind("EHLO client.example\r\nAUTH LOGIN\r\ndXNlcg==\r\ncGFzcyB3b3Jk\r\n"
                      "MAIL FROM: <from@example.com>\r\nRCPT TO:<a@example.com>\r\nRCPT TO:<b@example.com>\r\n"
                      "RCPT TO:<c@example.com>\r\nDATA\r\n",
                      0),
              0u)
        << w;
    EXPECT_NE(w.find("\r\n..dot\r\nline"), std::string::npos);
    EXPECT_NE(w.find("--\r\n.\r\nQUIT\r\n"), std::string::npos);
    const std::string& l = log.text();
    EXPECT_NE(l.find("doRcptTo : valid sent addresses :\nMailAddress : [ a@example.com ]\n"), std::string::npos);
    EXPECT_NE(l.find("doRcptTo : valid unsent addresses :\nMailAddress : [ <b@example.com> ]\n"), std::string::npos);
    EXPECT_NE(l.find("doRcptTo : invalid addresses :\nMailAddress : [ c@example.com ]\n"), std::string::npos);
    EXPECT_EQ(l.find("cGFzcyB3b3Jk"), std::string::npos);
    EXPECT_EQ(l.find("pass word"), std::string::npos);
    // Every wait was bounded.
    EXPECT_FALSE(s->timeouts.empty());
}

TEST_F(Smtp, MechanismChoice)
{
    struct Case {
        const char* ehlo;
        const char* sent;  // what follows EHLO
    } cases[] = {
        {"250 AUTH LOGIN PLAIN", "AUTH LOGIN\r\n"},
        {"250 AUTH PLAIN", "AUTH PLAIN\r\nAHVzZXIAcGFzcw==\r\n"},
        {"250 AUTH=LOGIN", "MAIL"},     // the old form names another keyword
        {"250 AUTH CRAM-MD5", "MAIL"},  // nothing we speak
        {"250 SIZE 10", "MAIL"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ehlo);
        auto s = connector.add(kGreeting + Lines({"250-mail.example", k.ehlo, "334 go", "235 ok", "334 go", "235 ok"}));
        auto c = client();
        try {
            c->connect(std::string("user"), std::string("pass"));
        } catch (const MailException&) {
        }
        std::string after = s->written.substr(s->written.find("\r\n") + 2);
        if (std::string(k.sent) == "MAIL") {
            EXPECT_EQ(after, "");
            EXPECT_FALSE(c->isAuthenticated());
        } else {
            EXPECT_EQ(after.rfind(k.sent, 0), 0u) << after;
        }
    }
}

TEST_F(Smtp, RefusedCredentialsCloseTheDialogue)
{
    auto s = connector.add(kGreeting + Lines({"250-x", "250 AUTH LOGIN", "334 a", "334 b", "535 no"}));
    auto c = client();
    EXPECT_THROW(c->connect(std::string("user"), std::string("pass")), AuthenticationException);
    EXPECT_NE(log.text().find("doAuth : authentication failed!"), std::string::npos);
    EXPECT_NE(s->written.find("QUIT"), std::string::npos);
    EXPECT_TRUE(s->closed);
}

TEST_F(Smtp, FailuresOfConnectAndOfRecipients)
{
    // No EHLO, no HELO either: the server went after the greeting.
    connector.add(kGreeting);
    EXPECT_THROW(client()->connect(), InternalMailException);

    connector.add(Lines({"554 go away"}));
    try {
        client()->connect();
        ADD_FAILURE();
    } catch (const MailException& e) {
        EXPECT_EQ(e.message(), "Failed to connect to SMTP host: mail.example.");
    }
    connector.addUnknownHost();
    try {
        client()->connect();
        ADD_FAILURE();
    } catch (const MailException& e) {
        EXPECT_EQ(e.message(), "Unknow SMTP host: mail.example.");
        EXPECT_NE(std::string(e.what()).find("[ Nested Exception"), std::string::npos);
    }

    auto all = connector.add(kGreeting + Lines({"250 x", "250 ok", "550 a", "550 b", "250 reset"}));
    auto c = client();
    c->connect();
    MimeMessage m = Message({"a@x", "b@x"});
    try {
        c->send(m);
        ADD_FAILURE();
    } catch (const NoValidSentAddressException& e) {
        EXPECT_EQ(e.message(), "There is no valid e-mail address among recipient list.");
        EXPECT_EQ(e.validUnsent().size(), 2u);
    }
    EXPECT_NE(all->written.find("RSET\r\n"), std::string::npos);

    auto odd = connector.add(kGreeting + Lines({"250 x", "250 ok", "421 closing", "250 reset"}));
    auto c2 = client();
    c2->connect();
    try {
        c2->send(m);
        ADD_FAILURE();
    } catch (const NoValidSentAddressException& e) {
        EXPECT_EQ(e.message(), "421 closing\n");
    }
    EXPECT_NE(odd->written.find("RSET\r\n"), std::string::npos);

    MimeMessage unsent = Message({"a@x"});
    EXPECT_THROW(client()->send(unsent), MailException);
    EXPECT_THROW(SMTPClient(connector, "", 25), InvalidArgument);
    EXPECT_THROW(SMTPClient(connector, "h", 65536), InvalidArgument);
    EXPECT_THROW(SMTPClient(connector, "h", -1), InvalidArgument);
}

TEST_F(Smtp, ASilentServerEndsWithinTheWaitSet)
{
    auto s = connector.add("", true);
    auto c = client();
    SmtpTimeouts t;
    t.greeting = 50;
    c->setTimeouts(t);
    EXPECT_THROW(c->connect(), MailException);
    ASSERT_FALSE(s->timeouts.empty());
    EXPECT_EQ(s->timeouts.front(), 50);
    // The defaults are RFC 5321's.
    EXPECT_EQ(SmtpTimeouts().greeting, 300000);
    EXPECT_EQ(SmtpTimeouts().dataEnd, 600000);
}

TEST_F(Smtp, StartTlsBeforeAuthAndEhloAgain)
{
    auto plain = connector.add(kGreeting + Lines({"250-x", "250-STARTTLS", "250 AUTH LOGIN", "220 go ahead", "injected"}));
    auto secret = std::make_shared<vnmail::testing::Script>();
    secret->replies = Lines({"250-x", "250 AUTH PLAIN", "334 go", "235 ok"});
    auto c = client();
    std::string upgradedFor;
    c->setTlsUpgrade([&](std::unique_ptr<ByteStream>, const std::string& host) -> std::unique_ptr<ByteStream> {
        upgradedFor = host;
        return std::make_unique<vnmail::testing::ScriptedStream>(secret);
    });
    EXPECT_TRUE(c->connect(std::string("user"), std::string("pass")));
    EXPECT_EQ(upgradedFor, "mail.example");
    EXPECT_TRUE(c->isEncrypted());
    EXPECT_TRUE(c->isAuthenticated());
    // No credential went out before the switch; the new EHLO counted.
    EXPECT_EQ(plain->written, "EHLO client.example\r\nSTARTTLS\r\n");
    EXPECT_EQ(secret->written, "EHLO client.example\r\nAUTH PLAIN\r\nAHVzZXIAcGFzcw==\r\n");

    auto refused = connector.add(kGreeting + Lines({"250-x", "250 STARTTLS"}));
    auto c2 = client();
    c2->setTlsUpgrade([](std::unique_ptr<ByteStream>, const std::string&) -> std::unique_ptr<ByteStream> {
        throw IoError("certificate not trusted");
    });
    refused->replies += Lines({"220 go"});
    EXPECT_THROW(c2->connect(std::string("user"), std::string("pass")), MailException);
    EXPECT_EQ(refused->written.find("AUTH"), std::string::npos);
}

TEST(Pop3Login, CasesOfTheDialogue)
{
    struct Case {
        std::string replies;
        bool ok;
        std::string sent;
    } cases[] = {
        // A server without CAPA, one whose list has no STLS: the login in the clear.
        {Lines({"+OK ready", "-ERR unknown", "+OK", "+OK in", "+OK bye"}), true, "CAPA\r\nUSER u\r\nPASS p w\r\nQUIT\r\n"},
        {Lines({"-ERR busy"}), false, ""},
        {Lines({"+OK ready", "+OK list", "USER", ".", "+OK", "-ERR wrong"}), false, "CAPA\r\nUSER u\r\nPASS p w\r\n"},
        {Lines({"+OK ready", "-ERR", "what?"}), false, "CAPA\r\nUSER u\r\n"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replies);
        ScriptedConnector connector;
        auto s = connector.add(c.replies);
        MemoryLog log;
        POP3Client pop(connector, "mail.example");
        pop.setLog(log);
        bool ok = true;
        try {
            pop.connect("u", "p w");
            pop.quit();
        } catch (const MailException&) {
            ok = false;
        }
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(s->written, c.sent);
        EXPECT_EQ(log.text().find("p w"), std::string::npos);
        EXPECT_EQ(connector.connections.front(), "mail.example:110");
    }
    ScriptedConnector connector;
    connector.add(Lines({"+OK ready", "nonsense"}));
    POP3Client pop(connector, "mail.example");
    try {
        pop.connect("u", "p");
    } catch (const MailException& e) {
        EXPECT_EQ(e.message(), "Unexpected reply: nonsense");
    }
    // An empty password is still a password: the login is tried, never skipped as done.
    auto empty = connector.add(Lines({"+OK ready", "-ERR", "+OK", "-ERR no"}));
    POP3Client withEmpty(connector, "mail.example");
    EXPECT_THROW(withEmpty.connect(std::string("u"), std::string()), MailException);
    EXPECT_EQ(empty->written, "CAPA\r\nUSER u\r\nPASS \r\n");
    EXPECT_THROW(POP3Client(connector, ""), InvalidArgument);
    EXPECT_THROW(POP3Client(connector, "h", 70000), InvalidArgument);
}

TEST(ImapLogin, CasesOfTheDialogue)
{
    struct Case {
        std::string replies;
        bool ok;
    } cases[] = {
        // The greeting lists the capabilities (no STARTTLS): LOGIN is the first command.
        {Lines({"* OK [CAPABILITY IMAP4rev1] ready", "* CAPABILITY IMAP4rev1", "A0 OK in", "* BYE", "A1 OK out"}), true},
        {Lines({"* OK [CAPABILITY IMAP4rev1] ready", "A0 NO [AUTHENTICATIONFAILED] no"}), false},
        {Lines({"* OK [CAPABILITY IMAP4rev1] ready", "A0 BAD syntax"}), false},
        {Lines({"* OK [CAPABILITY IMAP4rev1] ready", "* BYE going"}), false},
        {Lines({"* BYE not today"}), false},
        {Lines({"* OK [CAPABILITY IMAP4rev1] ready", "lonely"}), false},
        {Lines({"* OK [CAPABILITY IMAP4rev1] ready"}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replies);
        ScriptedConnector connector;
        auto s = connector.add(c.replies);
        MemoryLog log;
        IMAPClient imap(connector, "mail.example");
        imap.setLog(log);
        bool ok = true;
        try {
            imap.connect();
            imap.login("user", "secret pw");
            imap.logout();
        } catch (const MailException&) {
            ok = false;
        }
        EXPECT_EQ(ok, c.ok);
        if (ok) {
            EXPECT_EQ(s->written, "A0 LOGIN user secret pw\r\nA1 LOGOUT\r\n");
        }
        EXPECT_EQ(log.text().find("secret"), std::string::npos);
        EXPECT_EQ(connector.connections.front(), "mail.example:143");
    }
    ImapResponse r = ParseImapResponse("* 3 EXISTS");
    EXPECT_EQ(r.tag, "*");
    EXPECT_EQ(r.kind, "");
    EXPECT_EQ(r.information, "3 EXISTS");
    EXPECT_THROW(ParseImapResponse("single"), MailException);
}

TEST(Logins, LineBreaksInTheAccountAreNeverSent)
{
    ScriptedConnector connector;
    auto s = connector.add(Lines({"* OK ready", "A0 OK"}));
    IMAPClient imap(connector, "h");
    imap.connect();
    EXPECT_THROW(imap.login("user", "x\r\nA9 DELETE INBOX"), MailException);
    EXPECT_EQ(s->written, "");
    auto p = connector.add(Lines({"+OK ready"}));
    POP3Client pop(connector, "h");
    EXPECT_THROW(pop.connect("user\r\nDELE 1", "p"), MailException);
    EXPECT_EQ(p->written, "");
}

// A server that offers TLS gets the password only inside it; one that does
// not gets the login in the clear, as before.
TEST(Logins, TlsWhereTheServerOffersIt)
{
    struct Case {
        const char* what;
        bool pop;
        std::string plainReplies, secretReplies;
        bool ok;
        std::string plainSent, secretSent;
    } cases[] = {
        {"POP3 STLS", true, Lines({"+OK ready", "+OK list", "USER", "STLS", ".", "+OK begin"}),
         Lines({"+OK", "+OK in", "+OK bye"}), true, "CAPA\r\nSTLS\r\n", "USER u\r\nPASS pw\r\nQUIT\r\n"},
        {"POP3 STLS refused", true, Lines({"+OK ready", "+OK", "STLS", ".", "-ERR not now"}), "", false,
         "CAPA\r\nSTLS\r\n", ""},
        {"IMAP greeting", false, Lines({"* OK [CAPABILITY IMAP4rev1 STARTTLS LOGINDISABLED] ready", "A0 OK begin"}),
         Lines({"A1 OK in", "A2 OK out"}), true, "A0 STARTTLS\r\n", "A1 LOGIN u pw\r\nA2 LOGOUT\r\n"},
        {"IMAP asked", false, Lines({"* OK ready", "* CAPABILITY IMAP4rev1 STARTTLS", "A0 OK", "A1 OK begin"}),
         Lines({"A2 OK in", "A3 OK out"}), true, "A0 CAPABILITY\r\nA1 STARTTLS\r\n", "A2 LOGIN u pw\r\nA3 LOGOUT\r\n"},
        {"IMAP without", false, Lines({"* OK ready", "* CAPABILITY IMAP4rev1", "A0 OK", "A1 OK in", "A2 OK out"}), "",
         true, "A0 CAPABILITY\r\nA1 LOGIN u pw\r\nA2 LOGOUT\r\n", ""},
        {"IMAP refused", false, Lines({"* OK [CAPABILITY STARTTLS] ready", "A0 NO not now"}), "", false,
         "A0 STARTTLS\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedConnector connector;
        auto plain = connector.add(c.plainReplies);
        auto secret = std::make_shared<vnmail::testing::Script>();
        secret->replies = c.secretReplies;
        auto upgrade = [&](std::unique_ptr<ByteStream>, const std::string& host) -> std::unique_ptr<ByteStream> {
            EXPECT_EQ(host, "mail.example");
            return std::make_unique<vnmail::testing::ScriptedStream>(secret);
        };
        bool ok = true;
        bool encrypted = false;
        try {
            if (c.pop) {
                POP3Client pop(connector, "mail.example");
                pop.setTlsUpgrade(upgrade);
                pop.connect(std::string("u"), std::string("pw"));
                encrypted = pop.isEncrypted();
                pop.quit();
            } else {
                IMAPClient imap(connector, "mail.example");
                imap.setTlsUpgrade(upgrade);
                imap.connect();
                imap.login("u", "pw");
                encrypted = imap.isEncrypted();
                imap.logout();
            }
        } catch (const MailException&) {
            ok = false;
        }
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(encrypted, !c.secretSent.empty());
        EXPECT_EQ(plain->written, c.plainSent);
        EXPECT_EQ(secret->written, c.secretSent);
    }

    // A handshake that fails (an untrusted certificate) sends no password.
    for (bool pop : {true, false}) {
        ScriptedConnector connector;
        auto plain = connector.add(pop ? Lines({"+OK ready", "+OK", "STLS", ".", "+OK begin"})
                                       : Lines({"* OK [CAPABILITY STARTTLS] ready", "A0 OK begin"}));
        auto refuse = [](std::unique_ptr<ByteStream>, const std::string&) -> std::unique_ptr<ByteStream> {
            throw IoError("certificate not trusted");
        };
        MemoryLog log;
        if (pop) {
            POP3Client client(connector, "mail.example");
            client.setLog(log);
            client.setTlsUpgrade(refuse);
            EXPECT_THROW(client.connect(std::string("u"), std::string("pw")), MailException);
        } else {
            IMAPClient client(connector, "mail.example");
            client.setLog(log);
            client.setTlsUpgrade(refuse);
            client.connect();
            EXPECT_THROW(client.login("u", "pw"), MailException);
        }
        EXPECT_EQ(plain->written.find("pw"), std::string::npos) << plain->written;
        EXPECT_NE(log.text().find("certificate not trusted"), std::string::npos);
    }
}

namespace {

// A peer that keeps talking, a byte every 20 ms, and never ends its answer
// (it gives up after three seconds).
class TrickleStream : public ByteStream {
public:
    explicit TrickleStream(std::string pattern) : pattern_(std::move(pattern)) {}
    size_t read(uint8_t* buffer, size_t size) override
    {
        if (size == 0 || ++count_ > 150)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        buffer[0] = static_cast<uint8_t>(pattern_[count_ % pattern_.size()]);
        return 1;
    }
    void write(const uint8_t*, size_t) override {}
    void setTimeout(int) override {}
    void close() override {}

private:
    std::string pattern_;
    size_t count_ = 0;
};

struct TrickleConnector : Connector {
    std::string pattern;
    std::unique_ptr<ByteStream> connect(const std::string&, int, int) override
    {
        return std::make_unique<TrickleStream>(pattern);
    }
    std::string clientName() override { return "client.example"; }
};

}  // namespace

// The wait for a reply is bounded as a whole, not per byte.
TEST(Waits, APeerTricklingBytesCannotStretchAReply)
{
    for (const char* protocol : {"SMTP", "POP3", "IMAP"}) {
        SCOPED_TRACE(protocol);
        TrickleConnector connector;
        auto start = std::chrono::steady_clock::now();
        try {
            if (std::string(protocol) == "SMTP") {
                connector.pattern = "250-x\r\n";
                SMTPClient client(connector, "mail.example");
                SmtpTimeouts t;
                t.greeting = t.command = 200;
                client.setTimeouts(t);
                client.connect();
            } else {
                LoginTimeouts t;
                t.reply = 200;
                if (std::string(protocol) == "POP3") {
                    connector.pattern = "+OK x";
                    POP3Client client(connector, "mail.example");
                    client.setTimeouts(t);
                    client.connect(std::string("u"), std::string("p"));
                } else {
                    connector.pattern = "* x\r\n";
                    IMAPClient client(connector, "mail.example");
                    client.setTimeouts(t);
                    client.connect();
                    client.login("u", "p");
                }
            }
            ADD_FAILURE() << "no failure";
        } catch (const MailException&) {
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    }
}
