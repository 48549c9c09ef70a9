#pragma once

// Logins before SMTP: connect, log in, log out, by POP3 or IMAP.  Neither
// client reads or changes a mailbox.  A server that offers TLS (POP3 "STLS",
// IMAP "STARTTLS") gets the password only inside it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "streams.h"
#include "tls.h"

namespace vnmail {

// One POP3 reply line: positive ("+OK") or negative ("-ERR").
// Anything else fails with MailException "Unexpected reply: " + the line.
bool Pop3ReplyIsPositive(const std::string& line);

// One IMAP response line.  Fewer than two tokens fail with MailException.
struct ImapResponse {
    std::string tag;
    std::string kind;  // "OK", "NO", "BAD", "BYE" or "" for any other
    std::string information;
};
ImapResponse ParseImapResponse(const std::string& line);

// Longest waits in milliseconds.
struct LoginTimeouts {
    int connect = 5 * 60 * 1000;
    int reply = 5 * 60 * 1000;
};

class LoginClientBase {
public:
    void setLog(Log& log) { log_ = &log; }
    void setTimeouts(const LoginTimeouts& timeouts) { timeouts_ = timeouts; }
    void setTlsUpgrade(TlsUpgrade upgrade) { upgrade_ = std::move(upgrade); }
    bool isEncrypted() const { return encrypted_; }

protected:
    LoginClientBase(Connector& connector, const std::string& host, int port) : connector_(connector), host_(host), port_(port) {}
    ~LoginClientBase();
    void open(const char* protocol);
    void disconnect(const char* protocol);
    void writeLine(const std::string& line);
    std::string readLine();
    // Switches the connection to TLS once the server agreed; fails with
    // MailException (the connection dropped) when the handshake fails.
    void startTls(const char* protocol);

    Connector& connector_;
    std::string host_;
    int port_;
    Log defaultLog_;
    Log* log_ = &defaultLog_;
    LoginTimeouts timeouts_;
    std::unique_ptr<ByteStream> stream_;
    std::unique_ptr<LineReader> reader_;
    TlsUpgrade upgrade_;
    bool encrypted_ = false;
};

class POP3Client : public LoginClientBase {
public:
    // Fails with InvalidArgument ("Invalid POP3 host name.", "Invalid service port number.").
    POP3Client(Connector& connector, const std::string& host, int port = 110);
    ~POP3Client();
    // Connects, reads the greeting and logs in when both are given.
    void connect(const std::optional<std::string>& login = std::nullopt,
                 const std::optional<std::string>& password = std::nullopt);
    void quit();

private:
    bool command(const std::string& line, const std::string& logged = {});
    // Asks "CAPA"; a server without it offers nothing more.
    bool offersStls();
};

class IMAPClient : public LoginClientBase {
public:
    // Fails with InvalidArgument ("Invalid IMAP host name.", "Invalid IMAP service port.").
    IMAPClient(Connector& connector, const std::string& host, int port = 143);
    ~IMAPClient();
    void connect();
    void login(const std::string& user, const std::string& password);
    void logout();

private:
    std::vector<ImapResponse> command(const std::string& text, const std::string& logged = {});
    // From the greeting's capability list, else from "CAPABILITY".
    bool offersStartTls();
    int tag_ = 0;
    std::string greetingCapabilities_;
};

}  // namespace vnmail
