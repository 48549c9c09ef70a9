#pragma once

// One e-mail and its MIME form, written as the bytes that follow DATA.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files.h"
#include "streams.h"

namespace vnmail {

// An address string as written; valid with an "@" and no line break.
class MailAddress {
public:
    explicit MailAddress(std::string address) : address_(std::move(address)) {}
    const std::string& address() const { return address_; }
    static bool isValid(const std::string& address);

private:
    std::string address_;
};

// "Wed, 6 Mar 2002 17:22:05 +0100 (CET)" in local time.
std::string FormatMailDate(int64_t secondsSince1970);
// "carvelline.mail" + milliseconds + "-" + a random signed 32-bit number.
std::string NewMailIdentifier();

class HeaderParameterList {
public:
    void set(const std::string& name, const std::string& value);
    // "; name = value" per parameter, the value quoted when it needs it.
    std::string fragment() const;

private:
    std::vector<std::pair<std::string, std::string>> parameters_;
};

class ContentTypeHeader {
public:
    ContentTypeHeader() = default;
    ContentTypeHeader(std::string type, std::string subtype) : type_(std::move(type)), subtype_(std::move(subtype)) {}
    // Takes "type/subtype" of letters, digits, "-", "_", "*"; else unchanged.
    void set(const std::string& typeSlashSubtype);
    void setParameter(const std::string& name, const std::string& value) { parameters_.set(name, value); }
    std::string type() const { return type_.empty() ? "application" : type_; }
    std::string value() const;

private:
    std::string type_;
    std::string subtype_;
    HeaderParameterList parameters_;
};

// A part's disposition ("attachment" or "inline") with its parameters
// ("filename", "creation-date", "modification-date", "read-date", "size").
class ContentDispositionHeader {
public:
    explicit ContentDispositionHeader(std::string type = "attachment") : type_(std::move(type)) {}
    void setParameter(const std::string& name, const std::string& value) { parameters_.set(name, value); }
    std::string value() const { return type_ + parameters_.fragment(); }

private:
    std::string type_;
    HeaderParameterList parameters_;
};

// "name: value" folded, then CR LF; the text must already be ASCII.
void WriteRawHeader(ByteSink& out, const std::string& name, const std::string& value);
// "name: " + encoded words of the value in the charset (default when empty).
void WriteEncodedHeader(ByteSink& out, const std::string& name, const std::string& value, const std::string& charset);

class MimeBodyPart {
public:
    virtual ~MimeBodyPart() = default;
    virtual void write(ByteSink& out) = 0;
    virtual std::string transferEncoding() = 0;
    // A name that the charset maps do not know fails with InvalidArgument.
    void setCharset(const std::string& mimeCharset);
    const std::optional<std::string>& charset() const { return charset_; }
    void setDescription(const std::string& description) { description_ = description; }
    ContentTypeHeader& contentType() { return contentType_; }

protected:
    void writeBaseHeaders(ByteSink& out);
    std::optional<std::string> charset_;
    std::optional<std::string> description_;
    ContentTypeHeader contentType_;
};

class MimeTextBodyPart : public MimeBodyPart {
public:
    MimeTextBodyPart(std::optional<std::string> utf8Text, const std::string& mimeCharset);
    void write(ByteSink& out) override;
    std::string transferEncoding() override;

private:
    std::optional<std::string> text_;
};

class MimeAttachmentBodyPart : public MimeBodyPart {
public:
    MimeAttachmentBodyPart(FileAccess& files, std::string path);
    void write(ByteSink& out) override;
    std::string transferEncoding() override;
    std::string disposition() const;

private:
    void refresh();
    FileAccess& files_;
    std::string path_;
    ContentDispositionHeader disposition_;
};

class MimeMultipart : public MimeBodyPart {
public:
    MimeMultipart();
    void addPart(std::unique_ptr<MimeBodyPart> part);
    void write(ByteSink& out) override;
    std::string transferEncoding() override { return "7bit"; }
    const std::string& boundary() const { return boundary_; }

private:
    std::vector<std::unique_ptr<MimeBodyPart>> parts_;
    std::string boundary_;
};

class MimeMessage {
public:
    MimeMessage() = default;
    void setCharset(const std::string& mimeCharset);
    void setSender(const MailAddress& sender) { sender_ = sender; }
    void setSubject(const std::string& utf8Subject) { subject_ = utf8Subject; }
    void addTo(const MailAddress& a) { to_.push_back(a); }
    void addCc(const MailAddress& a) { cc_.push_back(a); }
    void setBody(std::unique_ptr<MimeBodyPart> body) { body_ = std::move(body); }
    const std::optional<MailAddress>& sender() const { return sender_; }
    const std::vector<MailAddress>& to() const { return to_; }
    const std::vector<MailAddress>& cc() const { return cc_; }
    std::vector<MailAddress> allRecipients() const;
    // Fails with MailException without a message when there is no
    // recipient or no body, and with the cause when writing fails.
    void write(ByteSink& out);

private:
    std::optional<std::string> charset_;
    std::optional<MailAddress> sender_;
    std::vector<MailAddress> to_, cc_;
    std::optional<std::string> subject_;
    std::unique_ptr<MimeBodyPart> body_;
};

// How an attachment's bytes travel, from one pass over them.
struct AttachmentSurvey {
    uint64_t length = 0;
    uint64_t above127 = 0;
    bool hasNul = false;
    bool longLine = false;  // a line of more than 998 bytes
    bool bareLineEnd = false;  // a CR without LF or an LF without CR
};
std::string ChooseAttachmentEncoding(const AttachmentSurvey& survey, bool textType);

}  // namespace vnmail
