#pragma once

// One SMTP dialogue: greeting, EHLO or HELO, STARTTLS when offered, AUTH
// LOGIN or PLAIN, MAIL, RCPT, DATA, QUIT, every step in the log.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "messagetable.h"
#include "mimemessage.h"
#include "streams.h"
#include "tls.h"

namespace vnmail {

// Longest waits in milliseconds; RFC 5321 (4.5.3.2) gives the defaults.
struct SmtpTimeouts {
    int connect = 5 * 60 * 1000;
    int greeting = 5 * 60 * 1000;
    int command = 5 * 60 * 1000;  // EHLO, AUTH, MAIL, RCPT, RSET
    int dataStart = 2 * 60 * 1000;
    int dataBlock = 3 * 60 * 1000;
    int dataEnd = 10 * 60 * 1000;
};

// One reply: its lines each followed by LF, and its code (-1 when there is
// none: nothing read, too short, not a number, or a read failure).
struct SmtpReply {
    std::string text;
    int code = -1;
    bool readFailed = false;
    std::string failure;  // the read failure's description
    bool notANumber = false;
};
// The reply reader's lines: bytes up to LF, every CR dropped, each byte the
// character of that code (ISO-8859-1).
class SMTPInputStream {
public:
    explicit SMTPInputStream(LineReader& reader) : reader_(reader) {}
    // One line without its end; false when the input ended before any byte.
    // A line that would pass maxLength throws IoError.
    bool readLine(std::string& line, size_t maxLength);
    // The input ended inside the last line read (it had no LF).
    bool atEnd() const { return atEnd_; }

private:
    LineReader& reader_;
    bool atEnd_ = false;
};

// Reads one reply.  A reply longer than maxBytes counts as a read failure,
// so that an endless reply ends.
SmtpReply ReadSmtpReply(LineReader& reader, size_t maxBytes = 1024 * 1024);

// The data writer: dot-stuffing and CR LF line ends.
class SMTPOutputStream : public ByteSink {
public:
    explicit SMTPOutputStream(ByteSink& out) : out_(out) {}
    using ByteSink::write;
    void write(const uint8_t* data, size_t size) override;
    void flush() override { out_.flush(); }

private:
    ByteSink& out_;
    int last_ = -1;
};

class SMTPClient {
public:
    // Fails with InvalidArgument ("invalid host: ", "invalid port: ").
    SMTPClient(Connector& connector, const std::string& host, int port = 25);
    ~SMTPClient();

    void setMessageTable(const MessageTable& table) { messages_ = table; }
    void setLog(Log& log) { log_ = &log; }
    void setTimeouts(const SmtpTimeouts& timeouts) { timeouts_ = timeouts; }
    void setTlsUpgrade(TlsUpgrade upgrade) { upgrade_ = std::move(upgrade); }

    bool connect(const std::optional<std::string>& login = std::nullopt,
                 const std::optional<std::string>& password = std::nullopt);
    void send(MimeMessage& message);
    void close();

    bool isAuthenticated() const { return authenticated_; }
    bool isEncrypted() const { return encrypted_; }
    const std::map<std::string, std::string>& extensions() const { return extensions_; }
    const std::string& lastReply() const { return lastReply_; }

private:
    void sendCommand(const std::string& line, const std::string& logged = {});
    int readResponse(int timeout);
    void checkCommand(const std::string& line, int expected, int timeout, const std::string& logged = {});
    void ehlo(const std::string& clientName);
    void startTls();
    void authenticate(const std::string& login, const std::string& password);
    void closeQuietly();
    void disconnect();
    std::string addressForm(const std::string& address) const;
    void logConnectFailure(const std::string& description);

    Connector& connector_;
    std::string host_;
    int port_;
    MessageTable messages_ = MessageTable::smtpDefaults();
    Log defaultLog_;
    Log* log_ = &defaultLog_;
    SmtpTimeouts timeouts_;
    TlsUpgrade upgrade_;
    std::unique_ptr<ByteStream> stream_;
    std::unique_ptr<LineReader> reader_;
    std::unique_ptr<BufferedSink> writer_;
    std::string lastReply_;
    std::map<std::string, std::string> extensions_;
    bool extensionsOffered_ = false;
    bool authenticated_ = false;
    bool encrypted_ = false;
};

// What the log shows in place of a credential.
inline const char* kCredentialPlaceholder = "********";

}  // namespace vnmail
