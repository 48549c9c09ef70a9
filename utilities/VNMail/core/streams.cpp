#include "streams.h"

#include <algorithm>

#include "mailerrors.h"

namespace vnmail {

void LineReader::setDeadline(int milliseconds)
{
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
}

int LineReader::get()
{
    if (pos_ == end_) {
        pos_ = end_ = 0;
        if (deadline_) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline_ - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                throw TimeoutError("no complete answer within the time set");
            stream_.get().setTimeout(static_cast<int>(left.count()));
        }
        end_ = stream_.get().read(buffer_.data(), buffer_.size());
        if (end_ == 0)
            return -1;
    }
    return buffer_[pos_++];
}

void BufferedSink::write(const uint8_t* data, size_t size)
{
    if (buffer_.size() + size > capacity_) {
        drain();
        if (size >= capacity_) {
            below_->write(data, size);
            return;
        }
    }
    buffer_.insert(buffer_.end(), data, data + size);
}

void BufferedSink::drain()
{
    if (!buffer_.empty()) {
        std::vector<uint8_t> out;
        out.swap(buffer_);
        below_->write(out.data(), out.size());
    }
}

void BufferedSink::flush()
{
    drain();
    below_->flush();
}

bool ReadLatin1Line(LineReader& reader, std::string& line, size_t maxLength)
{
    line.clear();
    bool any = false;
    for (;;) {
        int c = reader.get();
        if (c < 0)
            return any;
        any = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        if (line.size() >= maxLength)
            throw IoError("reply line longer than " + std::to_string(maxLength) + " bytes");
        line.push_back(static_cast<char>(c));
    }
}

}  // namespace vnmail
