#include "maildesc.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <algorithm>
#include <mutex>

#include "charsets.h"
#include "encoders.h"
#include "mailerrors.h"

namespace vnmail {

using namespace xercesc;

namespace {

std::string Utf8(const XMLCh* s)
{
    std::string out;
    if (!s)
        return out;
    for (; *s; ++s) {
        uint32_t c = *s;
        if (c >= 0xD800 && c <= 0xDBFF && s[1] >= 0xDC00 && s[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[1] - 0xDC00);
            ++s;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        out += Utf8Of(c);
    }
    return out;
}

void InitializeXerces()
{
    static std::once_flag once;
    std::call_once(once, [] { XMLPlatformUtils::Initialize(); });
}

class FirstError : public ErrorHandler {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException&) override {}
    void fatalError(const SAXParseException& e) override
    {
        if (message.empty())
            message = Utf8(e.getMessage()) + " (line " + std::to_string(e.getLineNumber()) + ", column " +
                      std::to_string(e.getColumnNumber()) + ")";
    }
    void resetErrors() override {}
    std::string message;
};

// No entity is ever fetched from outside the description.
class NoExternalEntities : public EntityResolver {
public:
    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const systemId) override
    {
        throw SAXException((u"external entity refused: " + std::u16string(systemId ? systemId : u"")).c_str());
    }
};

bool Named(const DOMNode* n, const char16_t* name)
{
    return n->getNodeType() == DOMNode::ELEMENT_NODE && XMLString::equals(n->getNodeName(), name);
}

// Text and CDATA children, as they are.
std::string ValueOf(const DOMElement& e)
{
    std::string v;
    for (const DOMNode* c = e.getFirstChild(); c; c = c->getNextSibling())
        if (c->getNodeType() == DOMNode::TEXT_NODE || c->getNodeType() == DOMNode::CDATA_SECTION_NODE)
            v += Utf8(c->getNodeValue());
    return v;
}

std::string Attribute(const DOMElement& e, const char16_t* name) { return Utf8(e.getAttribute(name)); }

template <typename F>
void EachChild(const DOMElement& e, const char16_t* name, F f)
{
    for (const DOMNode* c = e.getFirstChild(); c; c = c->getNextSibling())
        if (Named(c, name))
            f(static_cast<const DOMElement&>(*c));
}

MailAddress AddressOf(const DOMElement& e)
{
    std::string value = ValueOf(e);
    if (!MailAddress::isValid(value))
        throw MailAddressException(value);
    return MailAddress(value);
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

struct XmlDocument::Impl {
    XercesDOMParser parser;
    SecurityManager security;
    NoExternalEntities resolver;
    FirstError errors;
};

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;

const DOMDocument& XmlDocument::document() const { return *impl_->parser.getDocument(); }

std::unique_ptr<XmlDocument> XmlDocument::parse(const std::string& bytes)
{
    InitializeXerces();
    std::unique_ptr<XmlDocument> xml(new XmlDocument);
    XercesDOMParser& p = xml->impl_->parser;
    p.setValidationScheme(XercesDOMParser::Val_Never);
    p.setDoNamespaces(false);
    p.setDoSchema(false);
    p.setLoadExternalDTD(false);
    p.setSkipDTDValidation(true);
    p.setDisableDefaultEntityResolution(true);
    p.setEntityResolver(&xml->impl_->resolver);
    p.setCreateEntityReferenceNodes(false);
    p.setExitOnFirstFatalError(true);
    xml->impl_->security.setEntityExpansionLimit(1000);
    p.setSecurityManager(&xml->impl_->security);
    p.setErrorHandler(&xml->impl_->errors);
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), u"MailDesc");
    try {
        p.parse(source);
    } catch (const XMLException& e) {
        throw XmlParseError(Utf8(e.getMessage()));
    } catch (const SAXException& e) {
        throw XmlParseError(Utf8(e.getMessage()));
    } catch (const DOMException& e) {
        throw XmlParseError(Utf8(e.getMessage()));
    }
    if (!xml->impl_->errors.message.empty())
        throw XmlParseError(xml->impl_->errors.message);
    if (p.getErrorCount() > 0 || !p.getDocument() || !p.getDocument()->getDocumentElement())
        throw XmlParseError("the description is not well-formed XML");
    return xml;
}

void MailDescParser::parse(const XmlDocument& xml, FileAccess& files, const MessageTable& messages)
{
    const DOMElement* root = xml.document().getDocumentElement();
    if (!XMLString::equals(root->getNodeName(), u"VNMailDescription"))
        throw MailDescException(messages.text("VNMAIL-ERR-1", Utf8(root->getNodeName())));
    // In document order, so that the first failure of the file is the one reported.
    for (const DOMNode* c = root->getFirstChild(); c; c = c->getNextSibling()) {
        if (Named(c, u"SMTPHostDescription"))
            readHost(static_cast<const DOMElement&>(*c), messages);
        else if (Named(c, u"MailDescription"))
            readMail(static_cast<const DOMElement&>(*c), files, messages);
    }
}

void MailDescParser::readHost(const DOMElement& host, const MessageTable& messages)
{
    for (const DOMNode* c = host.getFirstChild(); c; c = c->getNextSibling()) {
        if (Named(c, u"SMTPHost")) {
            smtpHost_ = ValueOf(static_cast<const DOMElement&>(*c));
        } else if (Named(c, u"SMTPServicePort")) {
            std::string text = ValueOf(static_cast<const DOMElement&>(*c));
            size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
            // Leading zeros do not count against the length of a 32-bit number.
            size_t significant = std::min(text.find_first_not_of('0', digits), text.size());
            bool ok = text.size() > digits && text.size() - significant <= 10 &&
                      text.find_first_not_of("0123456789", digits) == std::string::npos;
            long long value = ok ? std::stoll(text.substr(0, digits) + "0" + text.substr(significant)) : 0;
            if (!ok || value < INT32_MIN || value > INT32_MAX)
                throw MailDescException(messages.text("VNMAIL-ERR-10", text));
            smtpPort_ = static_cast<int>(value);
        } else if (Named(c, u"MailAccount")) {
            const auto& account = static_cast<const DOMElement&>(*c);
            EachChild(account, u"Login", [&](const DOMElement& e) { login_ = ValueOf(e); });
            EachChild(account, u"Password", [&](const DOMElement& e) {
                if (Attribute(e, u"encryption-alg") == "RARAD")
                    password_ = MimeUtility::decodeBase64(ValueOf(e));
            });
        }
    }
}

void MailDescParser::readMail(const DOMElement& mail, FileAccess& files, const MessageTable& messages)
{
    for (const DOMNode* c = mail.getFirstChild(); c; c = c->getNextSibling()) {
        if (c->getNodeType() != DOMNode::ELEMENT_NODE)
            continue;
        const auto& e = static_cast<const DOMElement&>(*c);
        if (Named(c, u"From")) {
            sender_ = AddressOf(e);
        } else if (Named(c, u"Subject")) {
            // No line break of the description may reach a header.
            std::string subject = ValueOf(e);
            if (HasLineBreak(subject))
                throw MailDescException(messages.text("VNMAIL-ERR-8"));
            subject_ = subject;
        } else if (Named(c, u"Recipients")) {
            for (const DOMNode* r = e.getFirstChild(); r; r = r->getNextSibling()) {
                if (Named(r, u"To"))
                    to_.push_back(AddressOf(static_cast<const DOMElement&>(*r)));
                else if (Named(r, u"Cc"))
                    cc_.push_back(AddressOf(static_cast<const DOMElement&>(*r)));
            }
        } else if (Named(c, u"MailBody")) {
            mailBody_ = ValueOf(e);
            std::string charset = Attribute(e, u"encoding");
            mailBodyCharset_ = charset.empty() ? "UTF-8" : charset;
        } else if (Named(c, u"Attachments")) {
            const DOMNodeList* list = e.getElementsByTagName(u"Attachment");
            for (XMLSize_t i = 0; i < list->getLength(); ++i) {
                std::string path = ValueOf(static_cast<const DOMElement&>(*list->item(i)));
                if (HasLineBreak(path))
                    throw MailDescException(messages.text("VNMAIL-ERR-9", path));
                std::string absolute = files.absolute(path);
                switch (files.info(path).kind) {
                case FileInfo::Kind::Missing:
                    throw MailDescException(messages.text("VNMAIL-ERR-3", absolute));
                case FileInfo::Kind::Regular:
                    attachments_.push_back(path);
                    break;
                default:
                    throw MailDescException(messages.text("VNMAIL-ERR-2", absolute));
                }
            }
        }
    }
}

}  // namespace vnmail
