#include "recordreader.h"

namespace swharness {

RecordReader::RecordReader(const uint8_t* bytes, size_t size, ByteOrder order)
    : bytes_(bytes), size_(bytes ? size : 0), order_(order)
{
}

static uint32_t ReadUnsigned(const uint8_t* p, int count, ByteOrder order)
{
    uint32_t v = 0;
    for (int i = 0; i < count; ++i) {
        int k = order == ByteOrder::Big ? i : count - 1 - i;
        v = (v << 8) | p[k];
    }
    return v;
}

ReadResult RecordReader::next(Record& record)
{
    size_t left = size_ - offset_;
    if (left == 0)
        return ReadResult::End;
    if (left < kHeaderSize)
        return ReadResult::Truncated;
    const uint8_t* head = bytes_ + offset_;
    uint32_t length = ReadUnsigned(head + 2, 4, order_);
    // Compared against what is left, so that no sum can wrap.
    if (length > left - kHeaderSize)
        return ReadResult::Overlong;
    record.id = uint16_t(ReadUnsigned(head, 2, order_));
    record.length = length;
    record.data = head + kHeaderSize;
    offset_ += kHeaderSize + length;
    return ReadResult::Ok;
}

static void AppendUnsigned(std::vector<uint8_t>& out, uint32_t v, int count, ByteOrder order)
{
    for (int i = 0; i < count; ++i) {
        int shift = order == ByteOrder::Big ? 8 * (count - 1 - i) : 8 * i;
        out.push_back(uint8_t(v >> shift));
    }
}

void AppendRecord(std::vector<uint8_t>& out, uint16_t id, const uint8_t* data, uint32_t length,
                  ByteOrder order)
{
    AppendUnsigned(out, id, 2, order);
    AppendUnsigned(out, length, 4, order);
    if (length)
        out.insert(out.end(), data, data + length);
}

}  // namespace swharness
