#include "loginclients.h"

#include <cctype>
#include <sstream>

#include "mailerrors.h"
#include "smtpclient.h"

namespace vnmail {

namespace {

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool HasWord(const std::string& words, const char* word)
{
    std::istringstream in(words);
    std::string w;
    while (in >> w)
        if (Upper(w) == word)
            return true;
    return false;
}

}  // namespace

bool Pop3ReplyIsPositive(const std::string& line)
{
    if (line.rfind("+OK", 0) == 0)
        return true;
    if (line.rfind("-ERR", 0) == 0)
        return false;
    throw MailException("Unexpected reply: " + line);
}

ImapResponse ParseImapResponse(const std::string& line)
{
    std::istringstream in(line);
    std::string tag, second;
    if (!(in >> tag >> second))
        throw MailException("Invalid IMAP response: " + line);
    ImapResponse r;
    r.tag = tag;
    size_t secondAt = line.find(second, line.find(tag) + tag.size());
    std::string rest = line.substr(secondAt + second.size());
    if (!rest.empty() && rest[0] == ' ')
        rest.erase(0, 1);
    if (second == "OK" || second == "NO" || second == "BAD" || second == "BYE") {
        r.kind = second;
        r.information = rest;
    } else {
        r.information = line.substr(secondAt);
    }
    return r;
}

LoginClientBase::~LoginClientBase() = default;

void LoginClientBase::open(const char* protocol)
{
    log_->line(std::string("Connecting to ") + protocol + " host: " + host_ + " on port: " + std::to_string(port_));
    try {
        stream_ = connector_.connect(host_, port_, timeouts_.connect);
    } catch (const UnknownHostError& e) {
        log_->line("Connection failed. The host: " + host_ + " is unknown.");
        log_->line(e.what());
        throw MailException({}, e.what());
    } catch (const IoError& e) {
        log_->line("An I/O error occured during the connecting process.");
        log_->line(e.what());
        throw MailException({}, e.what());
    }
    reader_ = std::make_unique<LineReader>(*stream_);
    reader_->setDeadline(timeouts_.reply);  // the greeting
    log_->line("Connection established.");
}

void LoginClientBase::disconnect(const char* protocol)
{
    if (!stream_)
        return;
    log_->line(std::string("Disconnecting from ") + protocol + " host: " + host_);
    try {
        stream_->close();
    } catch (const IoError&) {
    }
    reader_.reset();
    stream_.reset();
}

void LoginClientBase::writeLine(const std::string& line)
{
    if (!stream_)
        throw MailException("not connected");
    try {
        stream_->setTimeout(timeouts_.reply);
        stream_->write(line + "\r\n");
        stream_->flush();
        // The whole answer to the line, however many lines it has.
        reader_->setDeadline(timeouts_.reply);
    } catch (const IoError& e) {
        throw MailException({}, e.what());
    }
}

std::string LoginClientBase::readLine()
{
    if (!stream_)
        throw MailException("not connected");
    std::string line;
    try {
        if (!ReadLatin1Line(*reader_, line))
            throw MailException("EOF");
    } catch (const IoError& e) {
        throw MailException({}, e.what());
    }
    log_->line("S: " + line);
    return line;
}

void LoginClientBase::startTls(const char* protocol)
{
    log_->line(std::string("Switching to TLS with ") + protocol + " host: " + host_);
    // Nothing the server sent before the switch may count after it.
    reader_->discard();
    try {
        stream_->setTimeout(timeouts_.reply);
        TlsUpgrade upgrade = upgrade_ ? upgrade_ : GnuTlsUpgrade();
        stream_ = upgrade(std::move(stream_), host_);
    } catch (const IoError& e) {
        log_->line(std::string("TLS failed: ") + e.what());
        reader_.reset();
        stream_.reset();
        throw MailException("TLS failed", e.what());
    }
    reader_->rebind(*stream_);
    encrypted_ = true;
    log_->line("TLS established.");
}

POP3Client::POP3Client(Connector& connector, const std::string& host, int port)
    : LoginClientBase(connector, host, port)
{
    if (host.empty())
        throw InvalidArgument("Invalid POP3 host name.");
    if (port < 0 || port > 65535)
        throw InvalidArgument("Invalid service port number.");
}

POP3Client::~POP3Client() { disconnect("POP3"); }

bool POP3Client::command(const std::string& line, const std::string& logged)
{
    if (!line.empty()) {
        log_->line("C: " + (logged.empty() ? line : logged));
        writeLine(line);
    }
    return Pop3ReplyIsPositive(readLine());
}

void POP3Client::connect(const std::optional<std::string>& login, const std::optional<std::string>& password)
{
    open("POP3");
    try {
        if (!command({}))
            throw MailException("POP3 greeting refused");
        if (login && password) {
            if (HasLineBreak(*login) || HasLineBreak(*password))
                throw MailException("line break in the account");
            if (offersStls()) {
                if (!command("STLS"))
                    throw MailException("POP3 STLS refused");
                startTls("POP3");
            }
            if (!command("USER " + *login))
                throw MailException();
            if (!command("PASS " + *password, std::string("PASS ") + kCredentialPlaceholder))
                throw MailException();
        }
    } catch (const MailException&) {
        disconnect("POP3");
        throw;
    }
}

bool POP3Client::offersStls()
{
    if (!command("CAPA"))
        return false;
    bool stls = false;
    // A bounded list: a server that never ends it cannot keep the login going.
    for (int i = 0; i < 10000; ++i) {
        std::string line = readLine();
        if (line == ".")
            return stls;
        stls = stls || Upper(line.substr(0, line.find(' '))) == "STLS";
    }
    throw MailException("POP3 capability list without end");
}

void POP3Client::quit()
{
    try {
        command("QUIT");
    } catch (const MailException&) {
    }
    disconnect("POP3");
}

IMAPClient::IMAPClient(Connector& connector, const std::string& host, int port)
    : LoginClientBase(connector, host, port)
{
    if (host.empty())
        throw InvalidArgument("Invalid IMAP host name.");
    if (port < 0 || port > 65535)
        throw InvalidArgument("Invalid IMAP service port.");
}

IMAPClient::~IMAPClient() { disconnect("IMAP"); }

std::vector<ImapResponse> IMAPClient::command(const std::string& text, const std::string& logged)
{
    std::string tag = "A" + std::to_string(tag_);
    writeLine(tag + " " + text);
    ++tag_;
    log_->line("C: " + tag + " " + (logged.empty() ? text : logged));
    std::vector<ImapResponse> responses;
    // A bounded number of untagged lines: a server that never ends its
    // answer cannot keep the login going forever.
    for (int i = 0; i < 10000; ++i) {
        responses.push_back(ParseImapResponse(readLine()));
        if (responses.back().kind == "BYE" || responses.back().tag == tag)
            return responses;
    }
    throw MailException("IMAP response without end");
}

void IMAPClient::connect()
{
    open("IMAP");
    tag_ = 0;
    try {
        ImapResponse greeting = ParseImapResponse(readLine());
        if (greeting.kind == "BYE")
            throw MailException("IMAP greeting BYE");
        const std::string code = "[CAPABILITY ";
        if (greeting.kind == "OK" && Upper(greeting.information.substr(0, code.size())) == code)
            greetingCapabilities_ = greeting.information.substr(code.size(), greeting.information.find(']') - code.size());
    } catch (const MailException&) {
        disconnect("IMAP");
        throw;
    }
}

void IMAPClient::login(const std::string& user, const std::string& password)
{
    if (HasLineBreak(user) || HasLineBreak(password))
        throw MailException("line break in the account");
    if (offersStartTls()) {
        const ImapResponse last = command("STARTTLS").back();
        if (last.kind != "OK") {
            disconnect("IMAP");
            throw MailException("IMAP STARTTLS refused: " + last.information);
        }
        startTls("IMAP");
    }
    std::vector<ImapResponse> responses =
        command("LOGIN " + user + " " + password, "LOGIN " + user + " " + kCredentialPlaceholder);
    const ImapResponse& last = responses.back();
    if (last.kind == "NO" || last.kind == "BAD")
        throw MailException("IMAP login refused: " + last.information);
    if (last.kind == "BYE") {
        disconnect("IMAP");
        throw MailException("IMAP server ended the session: " + last.information);
    }
}

bool IMAPClient::offersStartTls()
{
    std::string capabilities = greetingCapabilities_;
    if (capabilities.empty()) {
        std::vector<ImapResponse> responses = command("CAPABILITY");
        if (responses.back().kind == "BYE") {
            disconnect("IMAP");
            throw MailException("IMAP server ended the session: " + responses.back().information);
        }
        for (const ImapResponse& r : responses)
            if (r.tag == "*" && r.kind.empty() && Upper(r.information.substr(0, 11)) == "CAPABILITY ")
                capabilities += r.information.substr(11) + " ";
    }
    return HasWord(capabilities, "STARTTLS");
}

void IMAPClient::logout()
{
    try {
        command("LOGOUT");
    } catch (const MailException&) {
    }
    disconnect("IMAP");
}

}  // namespace vnmail
