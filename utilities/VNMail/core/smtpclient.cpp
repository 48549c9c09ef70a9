#include "smtpclient.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

#include "encoders.h"
#include "mailerrors.h"

namespace vnmail {

namespace {

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

}  // namespace

bool SMTPInputStream::readLine(std::string& line, size_t maxLength)
{
    line.clear();
    atEnd_ = false;
    bool any = false;
    for (;;) {
        int c = reader_.get();
        if (c < 0) {
            atEnd_ = true;
            return any;
        }
        any = true;
        if (c == '\n')
            return true;
        if (c == '\r')
            continue;
        if (line.size() >= maxLength)
            throw IoError("reply longer than the bound of the reader");
        line.push_back(static_cast<char>(c));
    }
}

SmtpReply ReadSmtpReply(LineReader& reader, size_t maxBytes)
{
    SmtpReply reply;
    SMTPInputStream in(reader);
    bool any = false;
    try {
        std::string line;
        while (in.readLine(line, maxBytes - std::min(maxBytes, reply.text.size()))) {
            any = true;
            if (in.atEnd() && line.empty())
                break;
            reply.text += line + "\n";
            if (in.atEnd() || !(line.size() >= 4 && line[3] == '-'))
                break;
        }
    } catch (const IoError& e) {
        reply.readFailed = true;
        reply.failure = e.what();
        return reply;
    }
    if (!any || reply.text.size() <= 3)
        return reply;
    if (!std::isdigit(static_cast<unsigned char>(reply.text[0])) ||
        !std::isdigit(static_cast<unsigned char>(reply.text[1])) ||
        !std::isdigit(static_cast<unsigned char>(reply.text[2]))) {
        reply.notANumber = true;
        return reply;
    }
    reply.code = std::stoi(reply.text.substr(0, 3));
    return reply;
}

void SMTPOutputStream::write(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> out;
    out.reserve(size + size / 8 + 4);
    for (size_t i = 0; i < size; ++i) {
        uint8_t b = data[i];
        if (b == '.' && (last_ < 0 || last_ == '\r' || last_ == '\n')) {
            out.push_back('.');
            out.push_back('.');
        } else if (b == '\r') {
            out.push_back('\r');
            out.push_back('\n');
        } else if (b == '\n') {
            if (last_ != '\r') {
                out.push_back('\r');
                out.push_back('\n');
            }
        } else {
            out.push_back(b);
        }
        last_ = b;
    }
    out_.write(out.data(), out.size());
}

SMTPClient::SMTPClient(Connector& connector, const std::string& host, int port)
    : connector_(connector), host_(host), port_(port)
{
    if (host.empty())
        throw InvalidArgument("invalid host: " + host);
    if (port < 0 || port > 65535)
        throw InvalidArgument("invalid port: " + std::to_string(port));
}

SMTPClient::~SMTPClient() { disconnect(); }

void SMTPClient::logConnectFailure(const std::string& description)
{
    log_->line("connect : failed to connect to host: " + host_ + " ,port: " + std::to_string(port_));
    if (!description.empty())
        log_->line(description);
}

void SMTPClient::sendCommand(const std::string& line, const std::string& logged)
{
    log_->line("sendCommand - sent : " + (logged.empty() ? line : logged));
    try {
        if (!writer_)
            throw IoError("not connected");
        stream_->setTimeout(timeouts_.command);
        writer_->write(line + "\r\n");
        writer_->flush();
    } catch (const IoError& e) {
        log_->line("sendCommand : failed to send command : " + (logged.empty() ? line : logged));
        log_->line(e.what());
        throw MailException(messages_.text("ID-ME-001"), e.what());
    }
}

int SMTPClient::readResponse(int timeout)
{
    if (!reader_)
        return -1;
    reader_->setDeadline(timeout);
    SmtpReply reply = ReadSmtpReply(*reader_);
    lastReply_ = reply.text;
    if (reply.readFailed) {
        log_->line("readResponse - failed - received : " + reply.text);
        log_->line(reply.failure);
        return -1;
    }
    log_->line("readResponse - received : " + reply.text);
    if (reply.notANumber)
        closeQuietly();
    return reply.code;
}

void SMTPClient::checkCommand(const std::string& line, int expected, int timeout, const std::string& logged)
{
    sendCommand(line, logged);
    if (readResponse(timeout) != expected)
        throw InternalMailException(lastReply_);
}

bool SMTPClient::connect(const std::optional<std::string>& login, const std::optional<std::string>& password)
{
    try {
        stream_ = connector_.connect(host_, port_, timeouts_.connect);
    } catch (const UnknownHostError& e) {
        logConnectFailure(e.what());
        throw MailException(messages_.text("ID-ME-004", host_), e.what());
    } catch (const IoError& e) {
        logConnectFailure(e.what());
        throw MailException(messages_.text("ID-ME-003", host_), e.what());
    }
    reader_ = std::make_unique<LineReader>(*stream_);
    writer_ = std::make_unique<BufferedSink>(*stream_);
    if (readResponse(timeouts_.greeting) != 220) {
        disconnect();
        logConnectFailure({});
        throw MailException(messages_.text("ID-ME-003", host_));
    }
    log_->line("connect : connection established to host: " + host_ + " ,port: " + std::to_string(port_));

    extensionsOffered_ = false;
    std::string clientName = connector_.clientName();
    ehlo(clientName);
    // A server that offers TLS gets everything after EHLO encrypted, the
    // credentials above all.
    if (extensionsOffered_ && extensions_.count("STARTTLS")) {
        startTls();
        ehlo(clientName);
    }
    if (login && !login->empty() && password)
        authenticate(*login, *password);
    if (!extensionsOffered_)
        checkCommand("HELO " + clientName, 250, timeouts_.command);
    return true;
}

void SMTPClient::ehlo(const std::string& clientName)
{
    extensionsOffered_ = false;
    extensions_.clear();
    sendCommand("EHLO " + clientName);
    if (readResponse(timeouts_.command) != 250)
        return;
    extensionsOffered_ = true;
    for (const std::string& line : Lines(lastReply_)) {
        if (line.size() < 4)
            continue;
        std::string rest = line.substr(4);
        size_t blank = rest.find(' ');
        std::string keyword = blank == std::string::npos ? rest : rest.substr(0, blank);
        std::string parameters = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
        extensions_[Upper(keyword)] = parameters;
    }
}

void SMTPClient::startTls()
{
    log_->line("startTls : switching to TLS...");
    try {
        checkCommand("STARTTLS", 220, timeouts_.command);
        // Nothing the server sent before the switch may count after it.
        reader_->discard();
        stream_->setTimeout(timeouts_.command);
        TlsUpgrade upgrade = upgrade_ ? upgrade_ : GnuTlsUpgrade();
        stream_ = upgrade(std::move(stream_), host_);
        reader_->rebind(*stream_);
        writer_->rebind(*stream_);
        encrypted_ = true;
        log_->line("startTls : TLS established.");
    } catch (const MailException& e) {
        log_->line("startTls : failed : " + std::string(e.what()));
        closeQuietly();
        throw MailException(messages_.text("ID-ME-003", host_), e.what());
    } catch (const IoError& e) {
        log_->line("startTls : failed : " + std::string(e.what()));
        stream_.reset();
        disconnect();
        throw MailException(messages_.text("ID-ME-003", host_), e.what());
    }
}

void SMTPClient::authenticate(const std::string& login, const std::string& password)
{
    log_->line("doAuth : checking whether 'AUTH' extension is supported...");
    auto it = extensions_.find("AUTH");
    if (it == extensions_.end()) {
        log_->line("doAuth : 'AUTH' extension is not supported by this SMTP host!");
        return;
    }
    bool hasLogin = false, hasPlain = false;
    std::istringstream words(it->second);
    std::string word;
    while (words >> word) {
        hasLogin = hasLogin || Upper(word) == "LOGIN";
        hasPlain = hasPlain || Upper(word) == "PLAIN";
    }
    if (!hasLogin && !hasPlain) {
        log_->line("doAuth : none of 'LOGIN' and 'PLAIN' authentication mechanism are supported by this host!");
        return;
    }
    try {
        if (hasLogin) {
            log_->line("doAuth : attempting to authenticate with 'LOGIN' mechanism...");
            checkCommand("AUTH LOGIN", 334, timeouts_.command);
            checkCommand(MimeUtility::base64(login), 334, timeouts_.command, kCredentialPlaceholder);
            checkCommand(MimeUtility::base64(password), 235, timeouts_.command, kCredentialPlaceholder);
        } else {
            log_->line("doAuth : attempting to authenticate with 'PLAIN' mechanism...");
            checkCommand("AUTH PLAIN", 334, timeouts_.command);
            checkCommand(MimeUtility::base64(std::string(1, '\0') + login + std::string(1, '\0') + password), 235,
                         timeouts_.command, kCredentialPlaceholder);
        }
    } catch (const MailException& e) {
        log_->line(e.what());
        log_->line("doAuth : authentication failed!");
        try {
            close();
        } catch (const MailException& closing) {
            throw InternalMailException({}, closing.what());
        }
        throw AuthenticationException();
    }
    authenticated_ = true;
    log_->line("doAuth : authentication succeeded!");
}

std::string SMTPClient::addressForm(const std::string& address) const
{
    bool bracketed = (!address.empty() && address.front() == '<') || (!address.empty() && address.back() == '>');
    return bracketed ? address : "<" + address + ">";
}

void SMTPClient::send(MimeMessage& message)
{
    if (!stream_) {
        log_->line("Connection to the SMTP hasn't established yet!");
        log_->line("Invoke the connect method before send!");
        throw MailException(messages_.text("ID-ME-002"));
    }
    checkCommand("MAIL FROM: " + addressForm(message.sender() ? message.sender()->address() : std::string()), 250,
                 timeouts_.command);

    std::vector<std::string> accepted, validUnsent, invalid;
    std::vector<MailAddress> recipients = message.allRecipients();
    for (const MailAddress& a : recipients) {
        sendCommand("RCPT TO:" + addressForm(a.address()));
        int code = readResponse(timeouts_.command);
        if (code == 250 || code == 251) {
            accepted.push_back(a.address());
        } else if (code == 501 || code == 503 || code == 550 || code == 551 || code == 553) {
            validUnsent.push_back(a.address());
        } else if (code == 450 || code == 451 || code == 452 || code == 552) {
            invalid.push_back(a.address());
        } else {
            std::string reply = lastReply_;
            checkCommand("RSET", 250, timeouts_.command);
            log_->line("doRcptTo : unexpected reply code : " + std::to_string(code));
            std::vector<std::string> all;
            for (const MailAddress& r : recipients)
                all.push_back(r.address());
            throw NoValidSentAddressException(reply, {}, all);
        }
    }
    auto logList = [this](const char* heading, const std::vector<std::string>& list) {
        if (list.empty())
            return;
        log_->line(heading);
        for (const std::string& a : list)
            log_->line("MailAddress : [ " + a + " ]");
    };
    logList("doRcptTo : valid sent addresses :", accepted);
    logList("doRcptTo : valid unsent addresses :", validUnsent);
    logList("doRcptTo : invalid addresses :", invalid);
    if (accepted.empty()) {
        try {
            checkCommand("RSET", 250, timeouts_.command);
        } catch (const MailException&) {
            closeQuietly();
        }
        log_->line("doRcptTo : there is no valid e-mail address among the specified addresses.");
        throw NoValidSentAddressException(messages_.text("ID-ME-005"), invalid, validUnsent);
    }

    checkCommand("DATA", 354, timeouts_.dataStart);
    stream_->setTimeout(timeouts_.dataBlock);
    SMTPOutputStream data(*writer_);
    message.write(data);
    try {
        data.flush();
    } catch (const IoError& e) {
        throw MailException(messages_.text("ID-ME-001"), e.what());
    }
    checkCommand("\r\n.", 250, timeouts_.dataEnd);
}

void SMTPClient::close()
{
    if (!stream_)
        return;
    try {
        sendCommand("QUIT");
    } catch (const MailException&) {
        disconnect();
        throw;
    }
    disconnect();
}

void SMTPClient::closeQuietly()
{
    try {
        close();
    } catch (const MailException&) {
    }
}

void SMTPClient::disconnect()
{
    if (stream_) {
        try {
            stream_->close();
        } catch (const IoError&) {
        }
    }
    reader_.reset();
    writer_.reset();
    stream_.reset();
}

}  // namespace vnmail
