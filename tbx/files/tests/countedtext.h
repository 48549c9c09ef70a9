// Counted strings and small files for the File Manager tests.
#pragma once

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "include/files.h"

namespace filestest {

struct PStr {
    explicit PStr(const std::string& s) : bytes(s.size() + 1)
    {
        bytes[0] = uint8_t(s.size());
        std::memcpy(bytes.data() + 1, s.data(), s.size());
    }
    operator ConstStr255Param() const { return bytes.data(); }
    std::vector<unsigned char> bytes;
};

inline std::string Str(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

inline void Put(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace filestest
