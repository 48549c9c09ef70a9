#include "loginclients.h"

#include <sstream>

#include "mailerrors.h"
#include "smtpclient.h"

namespace vnmail {

namespace {

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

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
        stream_->setTimeout(timeouts_.reply);
        if (!ReadLatin1Line(*reader_, line))
            throw MailException("EOF");
    } catch (const IoError& e) {
        throw MailException({}, e.what());
    }
    log_->line("S: " + line);
    return line;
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

void POP3Client::connect(const std::string& login, const std::string& password)
{
    open("POP3");
    try {
        if (!command({}))
            throw MailException("POP3 greeting refused");
        if (!login.empty() && !password.empty()) {
            if (HasLineBreak(login) || HasLineBreak(password))
                throw MailException("line break in the account");
            if (!command("USER " + login))
                throw MailException();
            if (!command("PASS " + password, std::string("PASS ") + kCredentialPlaceholder))
                throw MailException();
        }
    } catch (const MailException&) {
        disconnect("POP3");
        throw;
    }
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
        if (ParseImapResponse(readLine()).kind == "BYE")
            throw MailException("IMAP greeting BYE");
    } catch (const MailException&) {
        disconnect("IMAP");
        throw;
    }
}

void IMAPClient::login(const std::string& user, const std::string& password)
{
    if (HasLineBreak(user) || HasLineBreak(password))
        throw MailException("line break in the account");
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

void IMAPClient::logout()
{
    try {
        command("LOGOUT");
    } catch (const MailException&) {
    }
    disconnect("IMAP");
}

}  // namespace vnmail
