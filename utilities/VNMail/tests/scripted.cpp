#include "scripted.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "charsets.h"

namespace vnmail::testing {

namespace {

std::string ReadResource(const std::string& name)
{
    std::ifstream in(std::string(VNMAIL_RESOURCES) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

void UseComponentMaps()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CharsetHost host;
    host.maps = [](const std::string& name) { return ReadResource(name); };
    host.defaultPlatformName = "cp1252";
    InstallCharsetHost(host);
}

std::string ComponentMessages() { return ReadResource("messages.txt"); }

size_t ScriptedStream::read(uint8_t* buffer, size_t size)
{
    const std::string& r = script_->replies;
    if (pos_ >= r.size()) {
        if (script_->silentAtEnd)
            throw TimeoutError("no reply within " + std::to_string(script_->timeouts.empty() ? 0 : script_->timeouts.back()) + " ms");
        return 0;
    }
    // One line at a time, as a peer that answers command by command.
    size_t end = r.find('\n', pos_);
    size_t n = std::min(size, (end == std::string::npos ? r.size() : end + 1) - pos_);
    std::memcpy(buffer, r.data() + pos_, n);
    pos_ += n;
    return n;
}

void ScriptedStream::write(const uint8_t* data, size_t size)
{
    if (script_->closed)
        throw IoError("connection closed");
    script_->written.append(reinterpret_cast<const char*>(data), size);
}

std::shared_ptr<Script> ScriptedConnector::add(const std::string& replies, bool silentAtEnd)
{
    auto s = std::make_shared<Script>();
    s->replies = replies;
    s->silentAtEnd = silentAtEnd;
    scripts_.push_back(s);
    unknown_.push_back(false);
    return s;
}

std::unique_ptr<ByteStream> ScriptedConnector::connect(const std::string& host, int port, int)
{
    connections.push_back(host + ":" + std::to_string(port));
    if (scripts_.empty())
        throw IoError("connection refused");
    auto s = scripts_.front();
    bool unknown = unknown_.front();
    scripts_.pop_front();
    unknown_.pop_front();
    if (unknown)
        throw UnknownHostError("unknown host " + host);
    return std::make_unique<ScriptedStream>(s);
}

std::string Lines(std::initializer_list<const char*> lines)
{
    std::string s;
    for (const char* l : lines)
        s += std::string(l) + "\r\n";
    return s;
}

}  // namespace vnmail::testing
