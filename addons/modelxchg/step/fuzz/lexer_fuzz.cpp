// Feeds arbitrary bytes to the lexer through an in-memory file and scans
// every token, resynchronising as the parser would.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "stephost.h"
#include "steplexer.h"
#include "stepreport.h"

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
        StepLexer lexer;
        if (lexer.OpenInput("fuzz.ifc")) {
            for (int guard = 0; guard < 1000000 && lexer.Token().kind != StepToken::kEof; ++guard) {
                if (lexer.Token().kind == StepToken::kInvalid && !lexer.Resync())
                    break;
                lexer.TokenName();
                lexer.NextToken();
            }
        }
    }
    StepReport::SetCallback(callback);
    StepReport::SetSink(previous);
    return 0;
}
