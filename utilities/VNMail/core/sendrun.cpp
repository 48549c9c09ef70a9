#include "sendrun.h"

#include <typeinfo>

#include "encoders.h"
#include "mailerrors.h"
#include "maildesc.h"

namespace vnmail {

namespace {

// The log file STEM.log, written through a 16 KB buffer.  Secrets that a
// server might echo are masked in every line, failures included.
class RunLog : public Log {
public:
    void open(FileAccess& files, const std::string& path)
    {
        file_ = files.openForWriting(path, false);
        buffer_ = std::make_unique<BufferedSink>(*file_, 16 * 1024);
    }
    void setSecrets(const std::vector<std::string>& secrets) { secrets_ = secrets; }
    std::string mask(std::string text) const
    {
        for (const std::string& s : secrets_) {
            if (s.size() < 4)
                continue;
            for (size_t at = text.find(s); at != std::string::npos; at = text.find(s, at))
                text.replace(at, s.size(), kCredentialPlaceholder);
        }
        return text;
    }
    void line(const std::string& text) override
    {
        if (!buffer_)
            return;
        try {
            buffer_->write(mask(text) + "\r\n");
        } catch (const IoError&) {
            buffer_.reset();  // a log that cannot be written is given up
        }
    }
    void close()
    {
        try {
            if (buffer_)
                buffer_->flush();
        } catch (const IoError&) {
        }
        buffer_.reset();
        file_.reset();
    }

private:
    std::unique_ptr<ByteSink> file_;
    std::unique_ptr<BufferedSink> buffer_;
    std::vector<std::string> secrets_;
};

class Run {
public:
    Run(const SendEnvironment& env, const std::string& path) : env_(env), files_(*env.files), path_(path) {}
    ResultCode run();

private:
    ResultCode fail(ResultCode code, const std::string& errorText, const std::string& logText);
    void deliver(MimeMessage& message, const MailDescParser& desc);
    void dialogue(MimeMessage& message, const MailDescParser& desc, bool withAccount, bool* authenticated);
    bool imapLogin(const MailDescParser& desc);
    bool popLogin(const MailDescParser& desc);

    const SendEnvironment& env_;
    FileAccess& files_;
    std::string path_;
    std::string stem_;
    std::string folder_;
    RunLog log_;
};

ResultCode Run::fail(ResultCode code, const std::string& errorText, const std::string& logText)
{
    log_.line(logText);
    if (code == errUnexpectedError) {
        // Beside the description, never in whatever folder the caller runs in.
        try {
            files_.openForWriting(folder_ + "log.txt", false)->write(log_.mask(logText));
        } catch (const IoError&) {
        }
    } else if (!errorText.empty()) {
        try {
            files_.openForWriting(stem_ + ".err", true)->write(log_.mask(errorText));
        } catch (const IoError& e) {
            log_.line(std::string("error file: ") + e.what());
        }
    }
    log_.close();
    return code;
}

void Run::dialogue(MimeMessage& message, const MailDescParser& desc, bool withAccount, bool* authenticated)
{
    SMTPClient client(*env_.connector, *desc.smtpHost(), desc.smtpPort());
    client.setMessageTable(env_.messages);
    client.setLog(log_);
    client.setTimeouts(env_.smtpTimeouts);
    if (env_.tlsUpgrade)
        client.setTlsUpgrade(env_.tlsUpgrade);
    if (withAccount && desc.login())
        client.connect(desc.login(), desc.password());
    else
        client.connect();
    if (authenticated)
        *authenticated = client.isAuthenticated();
    client.send(message);
    client.close();
}

bool Run::imapLogin(const MailDescParser& desc)
{
    try {
        IMAPClient imap(*env_.connector, *desc.smtpHost(), env_.imapPort);
        imap.setLog(log_);
        imap.setTimeouts(env_.loginTimeouts);
        if (env_.tlsUpgrade)
            imap.setTlsUpgrade(env_.tlsUpgrade);
        imap.connect();
        imap.login(*desc.login(), *desc.password());
        imap.logout();
        return true;
    } catch (const MailException& e) {
        log_.line(std::string("IMAP login failed: ") + e.what());
        return false;
    }
}

bool Run::popLogin(const MailDescParser& desc)
{
    try {
        POP3Client pop(*env_.connector, *desc.smtpHost(), env_.popPort);
        pop.setLog(log_);
        pop.setTimeouts(env_.loginTimeouts);
        if (env_.tlsUpgrade)
            pop.setTlsUpgrade(env_.tlsUpgrade);
        pop.connect(*desc.login(), *desc.password());
        pop.quit();
        return true;
    } catch (const MailException& e) {
        log_.line(std::string("POP3 login failed: ") + e.what());
        return false;
    }
}

// The first dialogue, then logins before SMTP where every recipient was
// refused and the account was not used by SMTP itself.
void Run::deliver(MimeMessage& message, const MailDescParser& desc)
{
    bool authenticated = false;
    try {
        dialogue(message, desc, true, &authenticated);
        return;
    } catch (const NoValidSentAddressException& first) {
        bool account = desc.login() && !desc.login()->empty() && desc.password();
        if (!account || authenticated)
            throw;
        log_.line(std::string("All recipients refused; logging in before SMTP: ") + first.what());
        bool stageB = false;
        if (imapLogin(desc) || popLogin(desc)) {
            try {
                dialogue(message, desc, false, nullptr);
                return;
            } catch (const NoValidSentAddressException& again) {
                log_.line(again.what());
                stageB = true;
            }
        } else {
            stageB = true;
        }
        if (stageB && popLogin(desc)) {
            dialogue(message, desc, false, nullptr);
            return;
        }
        throw;
    }
}

ResultCode Run::run()
{
    std::string absolute = files_.absolute(path_);
    stem_ = DescriptionStem(files_, absolute);
    folder_ = files_.folder(absolute);
    try {
        log_.open(files_, stem_ + ".log");
    } catch (const IoError& e) {
        if (env_.reportLogFailure)
            env_.reportLogFailure(std::string("VNMail: the log cannot be created: ") + e.what());
    }

    try {
        FileInfo info = files_.info(absolute);
        if (info.kind == FileInfo::Kind::Missing) {
            std::string text = env_.messages.text("VNMAIL-ERR-5", absolute);
            return fail(errFileError, text, text);
        }
        if (info.kind != FileInfo::Kind::Regular) {
            std::string text = env_.messages.text("VNMAIL-ERR-4", absolute);
            return fail(errFileError, text, text);
        }
        std::string bytes;
        try {
            auto file = files_.open(absolute);
            uint8_t block[16 * 1024];
            while (size_t n = file->read(block, sizeof block))
                bytes.append(reinterpret_cast<char*>(block), n);
        } catch (const IoError& e) {
            return fail(errIOError, e.what(), std::string("Reading the description failed: ") + e.what());
        }
        std::unique_ptr<XmlDocument> xml;
        try {
            xml = XmlDocument::parse(bytes);
        } catch (const XmlParseError& e) {
            return fail(errXMLError, e.what(), std::string("XML error: ") + e.what());
        }

        MailDescParser desc;
        desc.parse(*xml, files_, env_.messages);
        std::vector<std::string> secrets;
        if (desc.password()) {
            const std::string& login = desc.login().value_or("");
            secrets = {*desc.password(), MimeUtility::base64(*desc.password()),
                       MimeUtility::base64(std::string(1, '\0') + login + std::string(1, '\0') + *desc.password())};
        }
        log_.setSecrets(secrets);

        MimeMessage message;
        auto body = std::make_unique<MimeMultipart>();
        if (!desc.sender())
            throw MailDescException(env_.messages.text("VNMAIL-ERR-6"));
        message.setSender(*desc.sender());
        if (desc.subject())
            message.setSubject(*desc.subject());
        if (desc.to().empty())
            throw MailDescException(env_.messages.text("VNMAIL-ERR-7"));
        for (const MailAddress& a : desc.to())
            message.addTo(a);
        for (const MailAddress& a : desc.cc())
            message.addCc(a);
        if (desc.mailBody())
            body->addPart(std::make_unique<MimeTextBodyPart>(desc.mailBody(), desc.mailBodyCharset()));
        for (const std::string& file : desc.attachments())
            body->addPart(std::make_unique<MimeAttachmentBodyPart>(files_, file));
        message.setBody(std::move(body));

        if (!desc.smtpHost())
            return fail(errMailDescriptionError, {}, "No SMTP host in the description.");
        deliver(message, desc);
    } catch (const AuthenticationException& e) {
        return fail(errSMTPAuthenticationError, "AuthenticationException", e.what());
    } catch (const MailDescException& e) {
        return fail(errMailDescriptionError, e.message(), e.what());
    } catch (const MailAddressException& e) {
        return fail(errMailAddressSyntaxError, {}, std::string(e.what()) + ": " + e.address());
    } catch (const MailException& e) {
        return fail(errMailSendingError, e.message(), e.what());
    } catch (const std::exception& e) {
        return fail(errUnexpectedError, {}, std::string("Unexpected failure: ") + e.what());
    } catch (...) {
        return fail(errUnexpectedError, {}, "Unexpected failure.");
    }
    log_.line("The message was accepted.");
    log_.close();
    return noError;
}

}  // namespace

std::string DescriptionStem(FileAccess& files, const std::string& absolutePath)
{
    std::string name = files.name(absolutePath);
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return absolutePath;
    return absolutePath.substr(0, absolutePath.size() - (name.size() - dot));
}

ResultCode RunSend(const SendEnvironment& environment, const std::string& descriptionPath)
{
    Run run(environment, descriptionPath);
    return run.run();
}

}  // namespace vnmail
