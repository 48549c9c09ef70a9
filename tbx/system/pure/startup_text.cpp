#include "system/pure/startup_text.h"

#include <cstdlib>

namespace tbxcore {

std::vector<std::string> SplitCommandLine(const std::string& line, bool (*isLeadByte)(unsigned char))
{
    std::vector<std::string> args;
    std::string current;
    bool inArg = false, quoted = false;
    auto finish = [&] {
        if (inArg)
            args.push_back(current);
        current.clear();
        inArg = false;
    };
    for (size_t i = 0; i < line.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (isLeadByte && isLeadByte(c) && i + 1 < line.size()) {
            current += line[i];
            current += line[++i];
            inArg = true;
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
            inArg = true;
        } else if (c == '\r' || c == '\n') {
            finish();
        } else if (c == ' ' || c == '\t') {
            if (quoted) {
                current += c == '\t' ? '_' : ' ';
                inArg = true;
            } else {
                finish();
            }
        } else {
            current += static_cast<char>(c);
            inArg = true;
        }
    }
    finish();
    // A pair of quotes with nothing between names no document.
    std::erase_if(args, [](const std::string& a) { return a.empty(); });
    return args;
}

uint32_t SwitchOf(const std::string& argument)
{
    if (argument.size() < 2 || (argument[0] != '-' && argument[0] != '/'))
        return 0;
    std::string word;
    for (size_t i = 1; i < argument.size(); ++i) {
        char c = argument[i];
        word += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    // Whole arguments only, and switches are not documents: a document
    // named "plan-embedding.pln" is no switch, and "-Embedding" never
    // becomes a document to open.
    if (word == "AUTOMATION") return kSwitchAutomation;
    if (word == "REGSERVER") return kSwitchRegServer;
    if (word == "UNREGSERVER") return kSwitchUnregServer;
    if (word == "EMBEDDING") return kSwitchEmbedding;
    return 0;
}

CommandLine ParseCommandLine(const std::string& line, bool (*isLeadByte)(unsigned char))
{
    CommandLine result;
    for (std::string& arg : SplitCommandLine(line, isLeadByte)) {
        uint32_t sw = SwitchOf(arg);
        if (sw)
            result.switches |= sw;
        else
            result.documents.push_back(std::move(arg));
    }
    return result;
}

namespace {

bool ReadNumber(const std::string& s, size_t& pos, int& out)
{
    size_t start = pos;
    long value = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - start < 6)
        value = value * 10 + (s[pos++] - '0');
    if (pos == start)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool SafeExtension(const std::string& e)
{
    for (unsigned char c : e)
        if (c < 0x20 || c == '\\' || c == 0x7F)
            return false;
    return !e.empty() && e.size() < 64;
}

}  // namespace

std::optional<DocumentType> ParseDocumentType(const std::string& text)
{
    size_t hash = text.rfind('#');
    if (hash == std::string::npos)
        return std::nullopt;
    DocumentType t;
    t.description = text.substr(0, hash);
    size_t pos = hash + 1;
    if (!ReadNumber(text, pos, t.kind) || t.kind < 0 || t.kind > 3)
        return std::nullopt;
    if (t.kind != 2) {
        if (pos >= text.size() || text[pos] != ' ')
            return std::nullopt;
        ++pos;
        if (!ReadNumber(text, pos, t.icon))
            return std::nullopt;
    }
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        size_t end = text.find(' ', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string ext = text.substr(pos, end - pos);
        if (!SafeExtension(ext))
            return std::nullopt;
        t.extensions.push_back(ext);
        pos = end;
    }
    if (t.extensions.empty())
        return std::nullopt;
    return t;
}

namespace {

void KeepOn(const IntRect& area, int32_t& x, int32_t& y)
{
    if (x < area.left || int64_t(x) > int64_t(area.right) - 10)
        x = area.left;
    if (y < area.top || int64_t(y) > int64_t(area.bottom) - 10)
        y = area.top;
}

}  // namespace

IntRect ComputePlacement(const IntRect& monitorArea, const IntRect& desktop,
                         int32_t x, int32_t y, int32_t width, int32_t height)
{
    KeepOn(monitorArea, x, y);
    if (width < 400)
        width = 400;
    if (height < 300)
        height = 300;
    KeepOn(desktop, x, y);
    int32_t dw = desktop.right - desktop.left, dh = desktop.bottom - desktop.top;
    if (dw > 0 && width > dw)
        width = dw;
    if (dh > 0 && height > dh)
        height = dh;
    return {x, y, x + width, y + height};
}

}  // namespace tbxcore
