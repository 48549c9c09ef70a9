#pragma once

// Byte streams under the mail dialogues and the message writer.  The
// platform supplies the network (Winsock in the component, sockets or
// scripted streams in tests); everything above stays free of Win32.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vnmail {

// Where bytes are written: encoders, the SMTP data writer, files.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Throws IoError (or a MailException) when the bytes cannot be written.
    virtual void write(const uint8_t* data, size_t size) = 0;
    virtual void flush() {}
    void write(const std::string& text) { write(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }
    void put(uint8_t byte) { write(&byte, 1); }
};

// A two-way connection to a server.
class ByteStream : public ByteSink {
public:
    // Reads up to size bytes; 0 at the end of the input.  Throws IoError on
    // a failure and TimeoutError when nothing arrives within the wait set.
    virtual size_t read(uint8_t* buffer, size_t size) = 0;
    // The longest wait of each later read and write, in milliseconds.
    virtual void setTimeout(int milliseconds) = 0;
    virtual void close() = 0;
};

// Opens connections.  connect throws UnknownHostError for a name that cannot
// be resolved and IoError (TimeoutError after timeoutMs) for other failures.
class Connector {
public:
    virtual ~Connector() = default;
    virtual std::unique_ptr<ByteStream> connect(const std::string& host, int port, int timeoutMs) = 0;
    // The name this machine gives itself to an SMTP server (EHLO, HELO).
    virtual std::string clientName() = 0;
};

// A text log of the dialogues; by default everything is discarded.
class Log {
public:
    virtual ~Log() = default;
    virtual void line(const std::string& text) { (void)text; }
};

// Reads lines from a stream through a buffer of its own.
class LineReader {
public:
    explicit LineReader(ByteStream& stream, size_t bufferSize = 1024) : stream_(stream), buffer_(bufferSize) {}
    // One byte, or -1 at the end of the input.
    int get();
    // Drops what is buffered (after a switch to TLS nothing read before it counts).
    void discard() { pos_ = end_ = 0; }
    // Bytes read ahead and not yet taken.
    size_t pending() const { return end_ - pos_; }
    // Replaces the stream (after a switch to TLS).
    void rebind(ByteStream& stream) { stream_ = std::ref(stream); discard(); }
    // Bounds everything read from now on (one reply) as a whole, not each
    // read, so that a peer trickling bytes cannot stretch the wait; get()
    // throws TimeoutError once the time is over.
    void setDeadline(int milliseconds);

private:
    std::reference_wrapper<ByteStream> stream_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    std::vector<uint8_t> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
};

// Collects bytes and hands them to a stream in blocks.
class BufferedSink : public ByteSink {
public:
    explicit BufferedSink(ByteSink& below, size_t bufferSize = 1024) : below_(&below), capacity_(bufferSize) {}
    using ByteSink::write;
    void write(const uint8_t* data, size_t size) override;
    // Hands the buffer on and flushes below (an encoder then ends its data).
    void flush() override;
    void rebind(ByteSink& below) { below_ = &below; buffer_.clear(); }

private:
    // Hands the buffer on without flushing below.
    void drain();
    ByteSink* below_;
    size_t capacity_;
    std::vector<uint8_t> buffer_;
};

// Reads one line in ISO-8859-1: the text up to LF, a CR before the LF
// dropped.  Returns false at the end of the input with nothing read.
// A line longer than maxLength ends the reading with IoError: a peer that
// never ends its line cannot fill the memory.
bool ReadLatin1Line(LineReader& reader, std::string& line, size_t maxLength = 64 * 1024);

}  // namespace vnmail
