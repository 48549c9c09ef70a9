#pragma once

// The mail description: an XML file naming the SMTP server and account,
// the sender, subject, recipients, text and attachment files.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "files.h"
#include "messagetable.h"
#include "mimemessage.h"

namespace xercesc_3_2 {
class DOMDocument;
class DOMElement;
}  // namespace xercesc_3_2

namespace vnmail {

// The XML parser's failure; the message is the parser's.
class XmlParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A parsed XML document.  The parser validates nothing, reads no DTD and
// resolves no external entity, and bounds the expansion of internal ones,
// so a description carries only what it names itself.
class XmlDocument {
public:
    // Throws XmlParseError when the bytes are not well-formed XML.
    static std::unique_ptr<XmlDocument> parse(const std::string& bytes);
    ~XmlDocument();
    const xercesc_3_2::DOMDocument& document() const;

private:
    XmlDocument();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class MailDescParser {
public:
    MailDescParser() = default;  // every field at its default
    // Fails with MailDescException (a text of the table) or MailAddressException.
    void parse(const XmlDocument& xml, FileAccess& files, const MessageTable& messages);

    const std::optional<std::string>& smtpHost() const { return smtpHost_; }
    int smtpPort() const { return smtpPort_; }
    const std::optional<std::string>& login() const { return login_; }
    const std::optional<std::string>& password() const { return password_; }
    const std::optional<MailAddress>& sender() const { return sender_; }
    const std::optional<std::string>& subject() const { return subject_; }
    const std::vector<MailAddress>& to() const { return to_; }
    const std::vector<MailAddress>& cc() const { return cc_; }
    const std::optional<std::string>& mailBody() const { return mailBody_; }
    const std::string& mailBodyCharset() const { return mailBodyCharset_; }
    const std::vector<std::string>& attachments() const { return attachments_; }

private:
    void readHost(const xercesc_3_2::DOMElement& e, const MessageTable& messages);
    void readMail(const xercesc_3_2::DOMElement& e, FileAccess& files, const MessageTable& messages);

    std::optional<std::string> smtpHost_;
    int smtpPort_ = 25;
    std::optional<std::string> login_;
    std::optional<std::string> password_;
    std::optional<MailAddress> sender_;
    std::optional<std::string> subject_;
    std::vector<MailAddress> to_, cc_;
    std::optional<std::string> mailBody_;
    std::string mailBodyCharset_ = "UTF-8";
    std::vector<std::string> attachments_;
};

}  // namespace vnmail
