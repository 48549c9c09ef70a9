#pragma once

// Starts the services in process, as the library's load does, so that the
// tests call the tables without loading the library.

#include <string>
#include <vector>

#include "interface_codes.h"

namespace servicetest {

// Starts the memory manager and the services once per program.
void StartServices();

// Collects every text of the debug channel while it exists.
class ChannelCapture {
public:
    ChannelCapture();
    ~ChannelCapture();
    const std::vector<std::string>& texts() const;
    std::string joined() const;
};

}  // namespace servicetest
