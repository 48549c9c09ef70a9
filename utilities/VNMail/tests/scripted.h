#pragma once

// Scripted peers for the dialogue tests: a stream that answers with
// prepared bytes and keeps what the client wrote, and a connector that
// hands such streams out in order.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "mailerrors.h"
#include "streams.h"

namespace vnmail::testing {

// Installs the component's maps (from the source tree) once.
void UseComponentMaps();
// The component's own message table.
std::string ComponentMessages();

struct Script {
    std::string replies;     // all the server says, in order
    bool silentAtEnd = false;  // after the replies: wait forever instead of closing
    std::string written;     // what the client sent
    std::vector<int> timeouts;  // every wait the client set
    bool closed = false;
};

class ScriptedStream : public ByteStream {
public:
    explicit ScriptedStream(std::shared_ptr<Script> script) : script_(std::move(script)) {}
    size_t read(uint8_t* buffer, size_t size) override;
    void write(const uint8_t* data, size_t size) override;
    void setTimeout(int milliseconds) override { script_->timeouts.push_back(milliseconds); }
    void close() override { script_->closed = true; }

private:
    std::shared_ptr<Script> script_;
    size_t pos_ = 0;
};

class ScriptedConnector : public Connector {
public:
    // Each connect takes the next script; an empty queue refuses the connection.
    std::shared_ptr<Script> add(const std::string& replies, bool silentAtEnd = false);
    void addUnknownHost() { scripts_.push_back(nullptr); unknown_.push_back(true); }
    std::unique_ptr<ByteStream> connect(const std::string& host, int port, int timeoutMs) override;
    std::string clientName() override { return "client.example"; }
    std::vector<std::string> connections;  // "host:port" in order

private:
    std::deque<std::shared_ptr<Script>> scripts_;
    std::deque<bool> unknown_;
};

// A server reply line by line: "250 OK" -> "250 OK\r\n".
std::string Lines(std::initializer_list<const char*> lines);

}  // namespace vnmail::testing
