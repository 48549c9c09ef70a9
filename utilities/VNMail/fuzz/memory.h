#pragma once

// A peer that says the fuzzer's bytes and ignores what it is told.

#include <algorithm>
#include <cstring>
#include <string>

#include "streams.h"

namespace vnmail::fuzz {

class MemoryStream : public ByteStream {
public:
    MemoryStream(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t read(uint8_t* buffer, size_t size) override
    {
        // Short reads, as a network gives them.
        size_t n = std::min({size, size_ - pos_, size_t(7)});
        std::memcpy(buffer, data_ + pos_, n);
        pos_ += n;
        return n;
    }
    void write(const uint8_t*, size_t) override {}
    void setTimeout(int) override {}
    void close() override {}

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

class MemoryConnector : public Connector {
public:
    MemoryConnector(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    std::unique_ptr<ByteStream> connect(const std::string&, int, int) override
    {
        return std::make_unique<MemoryStream>(data_, size_);
    }
    std::string clientName() override { return "fuzz.example"; }

private:
    const uint8_t* data_;
    size_t size_;
};

}  // namespace vnmail::fuzz
