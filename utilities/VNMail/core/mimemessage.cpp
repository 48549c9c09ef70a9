#include "mimemessage.h"

#include <chrono>
#include <ctime>
#include <random>

#include "charsets.h"
#include "encoders.h"
#include "mailerrors.h"

namespace vnmail {

bool MailAddress::isValid(const std::string& address)
{
    return address.find('@') != std::string::npos && address.find_first_of("\r\n") == std::string::npos;
}

std::string FormatMailDate(int64_t secondsSince1970)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    time_t t = static_cast<time_t>(secondsSince1970);
    struct tm local = {};
    localtime_r(&t, &local);
    long offset = local.tm_gmtoff / 60;
    char sign = offset < 0 ? '-' : '+';
    if (offset < 0)
        offset = -offset;
    char text[96];
    snprintf(text, sizeof text, "%s, %d %s %d %02d:%02d:%02d %c%02ld%02ld (%s)", kDays[local.tm_wday % 7],
             local.tm_mday, kMonths[local.tm_mon % 12], local.tm_year + 1900, local.tm_hour, local.tm_min,
             local.tm_sec, sign, offset / 60, offset % 60, local.tm_zone ? local.tm_zone : "UTC");
    return text;
}

std::string NewMailIdentifier()
{
    static std::mt19937 random{std::random_device{}()};
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    return "carvelline.mail" + std::to_string(ms) + "-" + std::to_string(static_cast<int32_t>(random()));
}

void HeaderParameterList::set(const std::string& name, const std::string& value)
{
    for (auto& p : parameters_) {
        if (p.first.size() == name.size() &&
            std::equal(name.begin(), name.end(), p.first.begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                   std::tolower(static_cast<unsigned char>(b)); })) {
            p.second = value;
            return;
        }
    }
    parameters_.emplace_back(name, value);
}

std::string HeaderParameterList::fragment() const
{
    std::string out;
    for (const auto& [name, value] : parameters_) {
        // Blanks and the separators of the parameter syntax need quotes.
        bool quote = value.empty() || value.find_first_of(" \t()<>@,;:\\\"/[]?=") != std::string::npos;
        std::string v = value;
        if (quote) {
            v.clear();
            for (char c : value) {
                if (c == '"' || c == '\\')
                    v += '\\';
                v += c;
            }
            v = "\"" + v + "\"";
        }
        out += "; " + name + " = " + v;
    }
    return out;
}

void ContentTypeHeader::set(const std::string& text)
{
    size_t slash = text.find('/');
    if (slash == std::string::npos || text.find('/', slash + 1) != std::string::npos)
        return;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '*' || c == '/'))
            return;
    type_ = text.substr(0, slash);
    subtype_ = text.substr(slash + 1);
}

std::string ContentTypeHeader::value() const
{
    if (type_.empty())
        return "application/*" + parameters_.fragment();
    return type_ + "/" + subtype_ + parameters_.fragment();
}

void WriteRawHeader(ByteSink& out, const std::string& name, const std::string& value)
{
    out.write(MimeUtility::foldHeader(name + ": " + value) + "\r\n");
}

void WriteEncodedHeader(ByteSink& out, const std::string& name, const std::string& value, const std::string& charset)
{
    out.write(name + ": " + MimeUtility::encodeWord(value, charset.empty() ? CharSetMap::defaultMimeName() : charset) +
              "\r\n");
}

void MimeBodyPart::setCharset(const std::string& mimeCharset)
{
    if (!CharSetMap::isKnownMimeName(mimeCharset))
        throw InvalidArgument("Invalid MIME charset : " + mimeCharset + ".");
    charset_ = mimeCharset;
}

void MimeBodyPart::writeBaseHeaders(ByteSink& out)
{
    WriteRawHeader(out, "Content-Type", contentType_.value());
    WriteRawHeader(out, "Content-Transfer-Encoding", transferEncoding());
    if (description_)
        WriteEncodedHeader(out, "Content-Description", *description_, charset_.value_or(""));
    out.write("\r\n");
}

namespace {

// Writes bytes through the encoder that the transfer encoding names.
class EncodedWriter {
public:
    EncodedWriter(ByteSink& out, const std::string& encoding)
    {
        if (encoding == "base64")
            encoder_ = std::make_unique<Base64OutputStream>(out);
        else if (encoding == "quoted-printable")
            encoder_ = std::make_unique<QuotedPrintableOutputStream>(out);
        sink_ = encoder_ ? encoder_.get() : &out;
    }
    ByteSink& sink() { return *sink_; }

private:
    std::unique_ptr<ByteSink> encoder_;
    ByteSink* sink_;
};

void Survey(AttachmentSurvey& s, const uint8_t* data, size_t n, int& previous, uint64_t& lineLength)
{
    for (size_t i = 0; i < n; ++i) {
        uint8_t b = data[i];
        s.above127 += b > 127;
        s.hasNul = s.hasNul || b == 0;
        if (previous == '\r' && b != '\n')
            s.bareLineEnd = true;
        if (b == '\n' && previous != '\r')
            s.bareLineEnd = true;
        if (b == '\r' || b == '\n') {
            lineLength = 0;
        } else if (++lineLength > 998) {
            s.longLine = true;
        }
        previous = b;
    }
    s.length += n;
}

}  // namespace

std::string ChooseAttachmentEncoding(const AttachmentSurvey& s, bool textType)
{
    bool sevenBit = s.above127 == 0 && !s.hasNul && !s.longLine && (textType || !s.bareLineEnd);
    if (sevenBit)
        return "7bit";
    if (!textType)
        return "base64";
    // Text follows the text part's rule: mostly 8-bit text goes in base64.
    return s.above127 < s.length / 2 || s.above127 == 0 ? "quoted-printable" : "base64";
}

MimeTextBodyPart::MimeTextBodyPart(std::optional<std::string> text, const std::string& mimeCharset)
    : text_(std::move(text))
{
    contentType_ = ContentTypeHeader("text", "plain");
    contentType_.setParameter("charset", CharSetMap::defaultMimeName());
    setCharset(mimeCharset);
}

std::string MimeTextBodyPart::transferEncoding()
{
    if (!text_)
        return "7bit";
    AttachmentSurvey s;
    int previous = -1;
    uint64_t lineLength = 0;
    Survey(s, reinterpret_cast<const uint8_t*>(text_->data()), text_->size(), previous, lineLength);
    if (s.above127 == 0 && !s.hasNul && !s.longLine)
        return "7bit";
    size_t chars = CodePoints(*text_).size();
    return CountNonAscii(*text_) < chars / 2 ? "quoted-printable" : "base64";
}

void MimeTextBodyPart::write(ByteSink& out)
{
    if (!text_)
        return;
    std::string charset = charset_.value_or(CharSetMap::defaultMimeName());
    if (!CharSetMap::isKnownMimeName(charset))
        charset = CharSetMap::defaultMimeName();
    std::optional<std::string> bytes = CharSetMap::encode(*text_, charset);
    if (!bytes) {
        // A text that its set cannot hold goes in UTF-8 rather than with
        // characters lost.
        charset = "UTF-8";
        bytes = *text_;
    }
    contentType_.setParameter("charset", charset);
    writeBaseHeaders(out);
    EncodedWriter writer(out, transferEncoding());
    writer.sink().write(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    writer.sink().flush();
}

MimeAttachmentBodyPart::MimeAttachmentBodyPart(FileAccess& files, std::string path)
    : files_(files), path_(std::move(path))
{
    refresh();
}

void MimeAttachmentBodyPart::refresh()
{
    std::string name = files_.name(path_);
    size_t dot = name.find_last_of('.');
    contentType_ = ContentTypeHeader();
    contentType_.set(dot == std::string::npos ? "application/*" : MimeTypeMap::typeOfExtension(name.substr(dot)));
    FileInfo info = files_.info(path_);
    std::string date = FormatMailDate(info.modified);
    // A name beyond ASCII travels as encoded words, never as raw 8-bit bytes.
    std::string shownName = IsUsAscii(name) ? name : MimeUtility::encodeWord(name, charset_.value_or(CharSetMap::defaultMimeName()));
    disposition_ = ContentDispositionHeader("attachment");
    disposition_.setParameter("filename", shownName);
    disposition_.setParameter("creation-date", date);
    disposition_.setParameter("modification-date", date);
    disposition_.setParameter("size", std::to_string(info.size));
}

std::string MimeAttachmentBodyPart::disposition() const { return disposition_.value(); }

std::string MimeAttachmentBodyPart::transferEncoding()
{
    AttachmentSurvey s;
    try {
        auto file = files_.open(path_);
        std::vector<uint8_t> block(16 * 1024);
        int previous = -1;
        uint64_t lineLength = 0;
        while (size_t n = file->read(block.data(), block.size()))
            Survey(s, block.data(), n, previous, lineLength);
        s.bareLineEnd = s.bareLineEnd || previous == '\r';
    } catch (const IoError&) {
        return "7bit";  // the write that follows reports the failure
    }
    return ChooseAttachmentEncoding(s, contentType_.type() == "text");
}

void MimeAttachmentBodyPart::write(ByteSink& out)
{
    std::string encoding = transferEncoding();
    refresh();
    std::unique_ptr<InputFile> file;
    try {
        file = files_.open(path_);
    } catch (const IoError& e) {
        throw MailException({}, e.what());
    }
    WriteRawHeader(out, "Content-Type", contentType_.value());
    WriteRawHeader(out, "Content-Transfer-Encoding", encoding);
    WriteRawHeader(out, "Content-Disposition", disposition());
    if (description_)
        WriteEncodedHeader(out, "Content-Description", *description_, charset_.value_or(""));
    out.write("\r\n");
    EncodedWriter writer(out, encoding);
    BufferedSink buffered(writer.sink(), 256 * 1024);
    std::vector<uint8_t> block(16 * 1024);
    for (;;) {
        size_t n;
        try {
            n = file->read(block.data(), block.size());
        } catch (const IoError& e) {
            throw MailException({}, e.what());
        }
        if (n == 0)
            break;
        buffered.write(block.data(), n);
    }
    buffered.flush();
}

MimeMultipart::MimeMultipart() : boundary_(NewMailIdentifier())
{
    contentType_ = ContentTypeHeader("multipart", "mixed");
    contentType_.setParameter("boundary", boundary_);
}

void MimeMultipart::addPart(std::unique_ptr<MimeBodyPart> part)
{
    if (!part)
        throw InvalidArgument("part == null");
    parts_.push_back(std::move(part));
}

void MimeMultipart::write(ByteSink& out)
{
    if (parts_.empty())
        return;
    WriteRawHeader(out, "Content-Type", contentType_.value());
    out.write("\r\n");
    for (auto& part : parts_) {
        out.write("--" + boundary_ + "\r\n");
        if (!part->charset() && charset_)
            part->setCharset(*charset_);
        part->write(out);
        out.write("\r\n");
    }
    out.write("--" + boundary_ + "--");
}

void MimeMessage::setCharset(const std::string& mimeCharset)
{
    if (!CharSetMap::isKnownMimeName(mimeCharset))
        throw InvalidArgument("Invalid MIME charset : " + mimeCharset + ".");
    charset_ = mimeCharset;
}

std::vector<MailAddress> MimeMessage::allRecipients() const
{
    std::vector<MailAddress> all = to_;
    all.insert(all.end(), cc_.begin(), cc_.end());
    return all;
}

void MimeMessage::write(ByteSink& out)
{
    if ((to_.empty() && cc_.empty()) || !body_)
        throw MailException();
    auto join = [](const std::vector<MailAddress>& list) {
        std::string s;
        for (const MailAddress& a : list)
            s += (s.empty() ? "" : ", ") + a.address();
        return s;
    };
    try {
        WriteRawHeader(out, "Date", FormatMailDate(std::time(nullptr)));
        if (sender_) {
            WriteRawHeader(out, "From", sender_->address());
            WriteRawHeader(out, "Sender", sender_->address());
            WriteRawHeader(out, "Reply-To", sender_->address());
        }
        if (subject_ && !subject_->empty())
            WriteEncodedHeader(out, "Subject", *subject_, charset_.value_or(""));
        if (!to_.empty())
            WriteRawHeader(out, "To", join(to_));
        if (!cc_.empty())
            WriteRawHeader(out, "Cc", join(cc_));
        WriteRawHeader(out, "Message-Id", "<" + NewMailIdentifier() + ">");
        WriteRawHeader(out, "Mime-Version", "1.0");
        body_->write(out);
    } catch (const IoError& e) {
        throw MailException({}, e.what());
    }
}

}  // namespace vnmail
