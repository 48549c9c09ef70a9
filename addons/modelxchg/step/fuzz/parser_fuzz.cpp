// Feeds arbitrary bytes to the parser through an in-memory file and takes
// every instance, printing each parameter as the value readers' messages do.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "stephost.h"
#include "stepparser.h"
#include "stepreport.h"
#include "stepreporttext.h"

namespace {

struct Memory {
    const uint8_t* data;
    size_t size;
    size_t at;
};

Memory memory;

void* Open(const char*, bool writing) { return writing ? nullptr : &memory; }
bool Close(void*) { return true; }
int32_t Read(void* f, void* buffer, int32_t n)
{
    Memory* m = static_cast<Memory*>(f);
    const size_t left = m->size - m->at;
    const size_t take = left < size_t(n) ? left : size_t(n);
    std::memcpy(buffer, m->data + m->at, take);
    m->at += take;
    return int32_t(take);
}
int64_t Size(void* f) { return int64_t(static_cast<Memory*>(f)->size); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const StepHost host = {Open, Close, Read, nullptr, Size, nullptr, nullptr, nullptr};
    SetStepHost(&host);
    StepReport report;
    StepReport* previous = StepReport::SetSink(&report);
    StepReport::Callback callback = StepReport::SetCallback(nullptr);
    memory = {data, size, 0};
    {
        StepParser parser;
        parser.OpenFile("fuzz.ifc");
        // Header trouble leaves the data section to the instances that follow.
        for (int section = 0; section < 2; ++section)
            while (StepParsedInstance* e = parser.NextInstance())
                for (const StepRecord* r = e->records; r; r = r->next) {
                    StepReportText t;
                    for (const StepParam* p = r->params; p; p = p->next)
                        StepParam::Print(p, t);
                }
        parser.CloseFile();
    }
    StepReport::SetCallback(callback);
    StepReport::SetSink(previous);
    return 0;
}
