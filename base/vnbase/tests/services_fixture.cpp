#include "services_fixture.h"

#include "debug_interface.h"
#include "memory_manager.h"
#include "service_tables.h"

namespace servicetest {

namespace {

std::vector<std::string> captured;

void VN_STDCALL Collect(const char* text) { captured.push_back(text); }

const DBInterface* Channel() { return static_cast<const DBInterface*>(vnbase::DebugChannelTable()); }

}  // namespace

void StartServices()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    vnbase::ServicesUseMemory(vnbase::MemoryTableBM02());
    vnbase::MemoryManagerStart({vnbase::BugRep_ReportError, nullptr});
    vnbase::ServicesInit();
}

ChannelCapture::ChannelCapture()
{
    StartServices();
    captured.clear();
    Channel()->DBSetOutputHandler(Collect);
}

ChannelCapture::~ChannelCapture() { Channel()->DBSetOutputHandler(nullptr); }

const std::vector<std::string>& ChannelCapture::texts() const { return captured; }

std::string ChannelCapture::joined() const
{
    std::string all;
    for (const std::string& t : captured)
        all += t;
    return all;
}

}  // namespace servicetest
