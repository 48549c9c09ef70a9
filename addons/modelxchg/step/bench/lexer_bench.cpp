// Throughput of the reading chain on a generated exchange file of several
// megabytes (mixed entities, strings, lists, typed parameters): the raw read
// of its bytes in the lexer's blocks, the token scan, and the parse with
// every instance handed out. All three pass over the same bytes; the scan
// and the parse first check that they saw the whole file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "stephost.h"
#include "stepparser.h"
#include "stepreport.h"

namespace {

void* Open(const char* path, bool writing) { return std::fopen(path, writing ? "wb" : "rb"); }
bool Close(void* f) { return std::fclose(static_cast<FILE*>(f)) == 0; }
int32_t Read(void* f, void* b, int32_t n) { return int32_t(std::fread(b, 1, size_t(n), static_cast<FILE*>(f))); }
int64_t Size(void* f)
{
    FILE* file = static_cast<FILE*>(f);
    const long at = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, at, SEEK_SET);
    return size;
}

struct Sample {
    std::string path;
    int64_t bytes = 0;
    uint32_t instances = 0;
};

const Sample& TheSample()
{
    static Sample sample = [] {
        static const StepHost host = {Open, Close, Read, nullptr, Size, nullptr, nullptr, nullptr};
        SetStepHost(&host);
        StepReport::SetCallback(nullptr);
        Sample s;
        s.path = "step_bench_sample.ifc";
        std::string text =
            "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('bench'),'2;1');\n"
            "FILE_NAME('bench.ifc','2026-01-01T00:00:00',('a'),('o'),'p','s','');\n"
            "FILE_SCHEMA(('IFC20_LONGFORM'));\nENDSEC;\nDATA;\n";
        char line[512];
        uint32_t n = 0;
        while (text.size() < 8u * 1024 * 1024) {
            ++n;
            switch (n % 4) {
            case 0:
                std::snprintf(line, sizeof line, "#%u=IFCCARTESIANPOINT((%u.5,-%u.25,1.E-3));\n", n, n, n % 977);
                break;
            case 1:
                std::snprintf(line, sizeof line,
                              "#%u=IFCWALLSTANDARDCASE('2O2Fr$t4X7Zf8NOew3FL%02u',#%u,'Wall %u','It''s a wall',$,#%u,#%u,"
                              "'T%u');\n", n, n % 100, n > 1 ? n - 1 : 1, n, n > 2 ? n - 2 : 1, n > 3 ? n - 3 : 1, n);
                break;
            case 2:
                std::snprintf(line, sizeof line,
                              "#%u=IFCPROPERTYSINGLEVALUE('Height',$,IFCLENGTHMEASURE(%u.125),$);\n", n, n % 3000);
                break;
            default:
                std::snprintf(line, sizeof line,
                              "#%u=IFCRELCONTAINEDINSPATIALSTRUCTURE('x',$,$,$,(#%u,#%u,#%u,#%u),.ELEMENT.,\"0A\");\n",
                              n, n > 1 ? n - 1 : 1, n > 2 ? n - 2 : 1, n > 3 ? n - 3 : 1, n > 4 ? n - 4 : 1);
                break;
            }
            text += line;
        }
        text += "ENDSEC;\nEND-ISO-10303-21;\n";
        FILE* f = std::fopen(s.path.c_str(), "wb");
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size())
            std::abort();
        std::fclose(f);
        s.bytes = int64_t(text.size());
        s.instances = n;
        return s;
    }();
    return sample;
}

void RawRead(benchmark::State& state)
{
    const Sample& s = TheSample();
    static char buffer[32767];
    for (auto _ : state) {
        FILE* f = std::fopen(s.path.c_str(), "rb");
        int64_t total = 0;
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            total += int64_t(got);
        std::fclose(f);
        if (total != s.bytes)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(state.iterations() * s.bytes);
}

void Lex(benchmark::State& state)
{
    const Sample& s = TheSample();
    for (auto _ : state) {
        StepReport report;
        StepReport* previous = StepReport::SetSink(&report);
        StepLexer lexer;
        lexer.OpenInput(s.path.c_str());
        int64_t tokens = 0;
        while (lexer.Token().kind != StepToken::kEof && lexer.Token().kind != StepToken::kInvalid) {
            lexer.NextToken();
            ++tokens;
        }
        StepReport::SetSink(previous);
        if (lexer.CharactersRead() != s.bytes || report.texts.Count() != 0)
            state.SkipWithError("scan did not see the whole file cleanly");
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(state.iterations() * s.bytes);
}

void Parse(benchmark::State& state)
{
    const Sample& s = TheSample();
    for (auto _ : state) {
        StepReport report;
        StepReport* previous = StepReport::SetSink(&report);
        StepParser parser;
        parser.OpenFile(s.path.c_str());
        uint32_t instances = 0;
        while (parser.NextInstance())
            ++instances;
        parser.CloseFile();
        StepReport::SetSink(previous);
        if (instances != s.instances || report.texts.Count() != 0)
            state.SkipWithError("parse did not hand out every instance cleanly");
    }
    state.SetBytesProcessed(state.iterations() * s.bytes);
}

}  // namespace

BENCHMARK(RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(Lex)->Unit(benchmark::kMillisecond);
BENCHMARK(Parse)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
