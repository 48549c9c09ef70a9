#pragma once

// The body encoders of MIME and the header helpers of RFC 2045 and 2047.

#include <cstdint>
#include <string>
#include <vector>

#include "streams.h"

namespace vnmail {

// Base64 in lines of at most 76 characters joined by CR LF.
class Base64OutputStream : public ByteSink {
public:
    explicit Base64OutputStream(ByteSink& out) : out_(out) {}
    using ByteSink::write;
    void write(const uint8_t* data, size_t size) override;
    // Writes the pending bytes with their padding, then flushes below.
    void flush() override;

private:
    void emit(char c);
    ByteSink& out_;
    uint8_t pending_[3] = {};
    int count_ = 0;
    int lineLength_ = 0;
};

// Quoted-printable with soft line breaks before column 76.
class QuotedPrintableOutputStream : public ByteSink {
public:
    explicit QuotedPrintableOutputStream(ByteSink& out) : out_(out) {}
    using ByteSink::write;
    void write(const uint8_t* data, size_t size) override;
    // Writes a held-back blank as "=20", then flushes below.
    void flush() override;

private:
    void one(uint8_t b);
    void emit(const char* text, int length);
    void lineBreak();
    ByteSink& out_;
    int lineLength_ = 0;
    bool blankHeld_ = false;
    int previous_ = -1;
};

namespace MimeUtility {
// The header form of a text: folded when ASCII, else encoded words in the
// charset, or in UTF-8 when the charset cannot hold the text.
std::string encodeWord(const std::string& utf8, const std::string& mimeCharset);
std::string encodeWord(const std::string& utf8);
// Long header lines broken at whitespace after column 75; CR LF pairs of
// the text are dropped.
std::string foldHeader(const std::string& text);
// One unbroken, padded line.
std::string base64(const std::string& bytes);
// Whole groups of four only; a group with a character outside the
// alphabet gives no bytes.
std::string decodeBase64(const std::string& text);
}  // namespace MimeUtility

}  // namespace vnmail
