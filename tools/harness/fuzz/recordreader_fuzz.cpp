#include "recordreader.h"

#include <cstdlib>
#include <cstring>

// Every record the reader hands out lies inside the input, the reader only
// moves forward, and whatever it reads a writer writes back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace swharness;
    for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        RecordReader reader(data, size, order);
        std::vector<uint8_t> copy;
        Record r;
        size_t last = 0;
        while (reader.next(r) == ReadResult::Ok) {
            if (r.data < data || r.data + r.length > data + size || reader.offset() <= last)
                std::abort();
            last = reader.offset();
            AppendRecord(copy, r.id, r.data, r.length, order);
        }
        if (copy.size() != reader.offset() || (size && !copy.empty() && memcmp(copy.data(), data, copy.size())))
            std::abort();
    }
    return 0;
}
