#include "encoders.h"

#include "charsets.h"

namespace vnmail {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kHex[] = "0123456789ABCDEF";

}  // namespace

void Base64OutputStream::emit(char c)
{
    if (lineLength_ == 76) {
        out_.write("\r\n");
        lineLength_ = 0;
    }
    out_.put(static_cast<uint8_t>(c));
    ++lineLength_;
}

void Base64OutputStream::write(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        pending_[count_++] = data[i];
        if (count_ == 3) {
            emit(kAlphabet[pending_[0] >> 2]);
            emit(kAlphabet[((pending_[0] & 3) << 4) | (pending_[1] >> 4)]);
            emit(kAlphabet[((pending_[1] & 15) << 2) | (pending_[2] >> 6)]);
            emit(kAlphabet[pending_[2] & 63]);
            count_ = 0;
        }
    }
}

void Base64OutputStream::flush()
{
    if (count_ == 1) {
        emit(kAlphabet[pending_[0] >> 2]);
        emit(kAlphabet[(pending_[0] & 3) << 4]);
        emit('=');
        emit('=');
    } else if (count_ == 2) {
        emit(kAlphabet[pending_[0] >> 2]);
        emit(kAlphabet[((pending_[0] & 3) << 4) | (pending_[1] >> 4)]);
        emit(kAlphabet[(pending_[1] & 15) << 2]);
        emit('=');
    }
    count_ = 0;
    out_.flush();
}

void QuotedPrintableOutputStream::lineBreak()
{
    out_.write("\r\n");
    lineLength_ = 0;
}

// A group is never split: a soft break goes before a group that would not
// leave room for the closing "=" of its line.
void QuotedPrintableOutputStream::emit(const char* text, int length)
{
    if (lineLength_ + length > 75) {
        out_.write("=\r\n");
        lineLength_ = 0;
    }
    out_.write(reinterpret_cast<const uint8_t*>(text), length);
    lineLength_ += length;
}

void QuotedPrintableOutputStream::one(uint8_t b)
{
    if (blankHeld_) {
        blankHeld_ = false;
        if (b == '\r' || b == '\n')
            emit("=20", 3);
        else
            emit(" ", 1);
    }
    if (b == ' ') {
        blankHeld_ = true;
    } else if (b == '\r') {
        lineBreak();
    } else if (b == '\n') {
        if (previous_ != '\r')
            lineBreak();
    } else if (b >= 33 && b <= 126 && b != '=') {
        char c = static_cast<char>(b);
        emit(&c, 1);
    } else {
        char group[3] = {'=', kHex[b >> 4], kHex[b & 15]};
        emit(group, 3);
    }
    previous_ = b;
}

void QuotedPrintableOutputStream::write(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        one(data[i]);
}

void QuotedPrintableOutputStream::flush()
{
    if (blankHeld_) {
        blankHeld_ = false;
        emit("=20", 3);
    }
    out_.flush();
}

namespace MimeUtility {

namespace {

std::string QBytes(const std::string& bytes)
{
    std::string q;
    for (unsigned char b : bytes) {
        if (b == ' ') {
            q += "=20";
        } else if (b >= 33 && b <= 126 && b != '=' && b != '?' && b != '_') {
            q += static_cast<char>(b);
        } else {
            q += '=';
            q += kHex[b >> 4];
            q += kHex[b & 15];
        }
    }
    return q;
}

}  // namespace

std::string encodeWord(const std::string& utf8, const std::string& mimeCharset)
{
    std::vector<uint32_t> chars = CodePoints(utf8);
    size_t above = 0;
    for (uint32_t c : chars)
        above += c > 127;
    if (above == 0)
        return foldHeader(utf8);

    // A set that cannot hold the text would lose characters: UTF-8 holds all.
    std::string charset = mimeCharset;
    if (!CharSetMap::encode(utf8, charset))
        charset = "UTF-8";
    const int pieceLength = std::max<int>(8, 68 - static_cast<int>(charset.size()));
    const bool bForm = above >= chars.size() / 6;

    // Pieces end between characters, so that every word decodes by itself.
    std::vector<std::string> pieces(1);
    std::string pieceBytes;
    auto close = [&] {
        if (bForm)
            pieces.back() = base64(pieceBytes);
        pieceBytes.clear();
        pieces.emplace_back();
    };
    for (uint32_t c : chars) {
        std::string bytes = CharSetMap::encode(Utf8Of(c), charset).value_or("?");
        if (bForm) {
            if (!pieceBytes.empty() && pieceBytes.size() + bytes.size() > static_cast<size_t>(pieceLength / 4 * 3))
                close();
            pieceBytes += bytes;
        } else {
            std::string q = QBytes(bytes);
            if (!pieces.back().empty() && pieces.back().size() + q.size() > static_cast<size_t>(pieceLength - 2))
                close();
            pieces.back() += q;
        }
    }
    if (bForm)
        pieces.back() = base64(pieceBytes);

    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i)
            out += "\r\n ";
        out += "=?" + charset + "?" + (bForm ? "B" : "Q") + "?" + pieces[i] + "?=";
    }
    return out;
}

std::string encodeWord(const std::string& utf8) { return encodeWord(utf8, CharSetMap::defaultMimeName()); }

std::string foldHeader(const std::string& text)
{
    if (CodePoints(text).size() < 75)
        return text;
    std::vector<uint32_t> chars = CodePoints(text);
    std::string out;
    size_t lineLength = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        uint32_t c = chars[i];
        if (c == '\r' && i + 1 < chars.size() && chars[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (lineLength > 75 && (c == ' ' || c == '\t')) {
            out += "\r\n";
            out += static_cast<char>(c);
            lineLength = 0;
            continue;
        }
        out += Utf8Of(c);
        ++lineLength;
    }
    return out;
}

std::string base64(const std::string& bytes)
{
    std::string out;
    size_t i = 0;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    for (; i + 3 <= bytes.size(); i += 3) {
        out += kAlphabet[b[i] >> 2];
        out += kAlphabet[((b[i] & 3) << 4) | (b[i + 1] >> 4)];
        out += kAlphabet[((b[i + 1] & 15) << 2) | (b[i + 2] >> 6)];
        out += kAlphabet[b[i + 2] & 63];
    }
    if (bytes.size() - i == 1) {
        out += kAlphabet[b[i] >> 2];
        out += kAlphabet[(b[i] & 3) << 4];
        out += "==";
    } else if (bytes.size() - i == 2) {
        out += kAlphabet[b[i] >> 2];
        out += kAlphabet[((b[i] & 3) << 4) | (b[i + 1] >> 4)];
        out += kAlphabet[(b[i + 1] & 15) << 2];
        out += '=';
    }
    return out;
}

std::string decodeBase64(const std::string& text)
{
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i + 4 <= text.size(); i += 4) {
        const char* g = text.data() + i;
        int used = g[3] != '=' ? 4 : g[2] == '=' ? 2 : 3;
        int v[4] = {0, 0, 0, 0};
        bool ok = true;
        for (int k = 0; k < used; ++k)
            ok = ok && (v[k] = value(g[k])) >= 0;
        if (!ok)
            continue;
        out += static_cast<char>((v[0] << 2) | (v[1] >> 4));
        if (used >= 3)
            out += static_cast<char>(((v[1] & 15) << 4) | (v[2] >> 2));
        if (used == 4)
            out += static_cast<char>(((v[2] & 3) << 6) | v[3]);
    }
    return out;
}

}  // namespace MimeUtility

}  // namespace vnmail
