#pragma once

// A process of the tests: byte regions at addresses and a few symbols.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "code_decoder.h"

class FakeProcess : public crashcode::ProcessView {
public:
    void Put(uint64_t address, std::vector<uint8_t> bytes) { regions_[address] = std::move(bytes); }
    void Name(uint64_t address, const std::string& name) { symbols_[address] = name; }

    size_t Read(uint64_t address, void* buffer, size_t size) override
    {
        size_t done = 0;
        while (done < size) {
            auto it = regions_.upper_bound(address + done);
            if (it == regions_.begin())
                break;
            --it;
            uint64_t offset = address + done - it->first;
            if (offset >= it->second.size())
                break;
            size_t n = std::min(size - done, size_t(it->second.size() - offset));
            std::memcpy(static_cast<uint8_t*>(buffer) + done, it->second.data() + offset, n);
            done += n;
        }
        return done;
    }

    bool Symbol(uint64_t address, std::string& name, uint64_t& distance) override
    {
        auto it = symbols_.upper_bound(address);
        if (it == symbols_.begin())
            return false;
        --it;
        if (address - it->first > 0x100)
            return false;
        name = it->second;
        distance = address - it->first;
        return true;
    }

private:
    std::map<uint64_t, std::vector<uint8_t>> regions_;
    std::map<uint64_t, std::string> symbols_;
};
