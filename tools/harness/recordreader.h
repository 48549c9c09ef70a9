#pragma once

// The harness's own fixture for the native check build: a reader of
// length-prefixed records (16-bit id, 32-bit length, data) in either byte
// order, the shape that the system's stored formats take.  It reads bytes
// only and includes no Win32 header.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace swharness {

enum class ByteOrder { Little, Big };

enum class ReadResult {
    Ok,         // a record was read
    End,        // no bytes left
    Truncated,  // fewer bytes left than a record header
    Overlong,   // the length runs past the end of the data
};

struct Record {
    uint16_t id = 0;
    const uint8_t* data = nullptr;
    uint32_t length = 0;
};

class RecordReader {
public:
    RecordReader(const uint8_t* bytes, size_t size, ByteOrder order);

    // Reads the next record; on any result but Ok the position stays where
    // it was, so that a caller can report the offset of the damage.
    ReadResult next(Record& record);
    size_t offset() const { return offset_; }

    static constexpr size_t kHeaderSize = 6;

private:
    const uint8_t* bytes_;
    size_t size_;
    size_t offset_ = 0;
    ByteOrder order_;
};

// Appends one record to a buffer, for writers and tests.
void AppendRecord(std::vector<uint8_t>& out, uint16_t id, const uint8_t* data, uint32_t length,
                  ByteOrder order);

}  // namespace swharness
