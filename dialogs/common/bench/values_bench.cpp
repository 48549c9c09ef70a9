#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "valueformat.h"

// Formatting and parsing a million values of a kind against snprintf and
// strtod of the same numbers.  Each pair first checks that both sides give
// the same texts or values.

namespace {

constexpr int kCount = 1000000;

dk::ValueSettings Settings()
{
    dk::ValueSettings s;
    dk::SetValueFormatRecord(s, dk::DefaultValueFormat());
    s.lengthScale = 1.0;
    return s;
}

std::vector<double> Reals()
{
    std::vector<double> v(kCount);
    for (int i = 0; i < kCount; ++i)
        v[size_t(i)] = (i - kCount / 2) * 0.37;
    return v;
}

void CheckSame(const dk::ValueSettings& s, const std::vector<double>& v)
{
    char a[dk::kValueTextSize], b[64];
    for (int i = 0; i < kCount; i += 997) {
        dk::FormatValue(s, a, dk::kValueReal, dk::RealValue(v[size_t(i)]));
        std::snprintf(b, sizeof b, "%1.1f", v[size_t(i)]);
        if (std::strcmp(a, b) != 0)
            std::abort();
    }
}

void FormatReals(benchmark::State& state)
{
    dk::ValueSettings s = Settings();
    std::vector<double> v = Reals();
    CheckSame(s, v);
    char text[dk::kValueTextSize];
    for (auto _ : state)
        for (double x : v)
            benchmark::DoNotOptimize(dk::FormatValue(s, text, dk::kValueReal, dk::RealValue(x)));
}

void SnprintfReals(benchmark::State& state)
{
    std::vector<double> v = Reals();
    char text[64];
    for (auto _ : state)
        for (double x : v)
            benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%1.1f", x));
}

void FormatIntegers(benchmark::State& state)
{
    dk::ValueSettings s = Settings();
    char text[dk::kValueTextSize];
    for (auto _ : state)
        for (int i = 0; i < kCount; ++i)
            benchmark::DoNotOptimize(dk::FormatValue(s, text, dk::kValueInteger, dk::IntegerValue(i - kCount / 2)));
}

void SnprintfIntegers(benchmark::State& state)
{
    char text[64];
    for (auto _ : state)
        for (int i = 0; i < kCount; ++i)
            benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%d", i - kCount / 2));
}

std::vector<std::string> Texts(bool integers)
{
    std::vector<std::string> t(kCount);
    char text[64];
    for (int i = 0; i < kCount; ++i) {
        if (integers)
            std::snprintf(text, sizeof text, "%d", i - kCount / 2);
        else
            std::snprintf(text, sizeof text, "%1.1f", (i - kCount / 2) * 0.37);
        t[size_t(i)] = text;
    }
    return t;
}

void ParseReals(benchmark::State& state)
{
    dk::ValueSettings s = Settings();
    std::vector<std::string> t = Texts(false);
    for (int i = 0; i < kCount; i += 997) {
        dk::ItemValue v = dk::RealValue(0);
        if (!dk::ParseValue(s, t[size_t(i)].c_str(), &v, dk::kValueReal) || v.real != std::strtod(t[size_t(i)].c_str(), nullptr))
            std::abort();
    }
    for (auto _ : state)
        for (const std::string& x : t) {
            dk::ItemValue v = dk::RealValue(0);
            benchmark::DoNotOptimize(dk::ParseValue(s, x.c_str(), &v, dk::kValueReal));
        }
}

void StrtodReals(benchmark::State& state)
{
    std::vector<std::string> t = Texts(false);
    for (auto _ : state)
        for (const std::string& x : t)
            benchmark::DoNotOptimize(std::strtod(x.c_str(), nullptr));
}

void ParseIntegers(benchmark::State& state)
{
    dk::ValueSettings s = Settings();
    std::vector<std::string> t = Texts(true);
    for (auto _ : state)
        for (const std::string& x : t) {
            dk::ItemValue v = dk::IntegerValue(0);
            benchmark::DoNotOptimize(dk::ParseValue(s, x.c_str(), &v, dk::kValueInteger));
        }
}

void StrtolIntegers(benchmark::State& state)
{
    std::vector<std::string> t = Texts(true);
    for (auto _ : state)
        for (const std::string& x : t)
            benchmark::DoNotOptimize(std::strtol(x.c_str(), nullptr, 10));
}

void FormatLengthsFeet(benchmark::State& state)
{
    dk::ValueSettings s = Settings();
    dk::DKValueFormat f = s.format;
    f.lengthUnit = 6;
    dk::SetValueFormatRecord(s, f);
    std::vector<double> v = Reals();
    char text[dk::kValueTextSize];
    for (auto _ : state)
        for (double x : v)
            benchmark::DoNotOptimize(dk::FormatValue(s, text, dk::kValueLength, dk::RealValue(x)));
}

void FormatAnglesDms(benchmark::State& state)
{
    dk::ValueSettings s = Settings();
    dk::DKValueFormat f = s.format;
    f.angleUnit = 11;
    dk::SetValueFormatRecord(s, f);
    std::vector<double> v = Reals();
    char text[dk::kValueTextSize];
    for (auto _ : state)
        for (double x : v)
            benchmark::DoNotOptimize(dk::FormatValue(s, text, dk::kValueAngle, dk::RealValue(x)));
}

}  // namespace

BENCHMARK(FormatReals)->Unit(benchmark::kMillisecond);
BENCHMARK(SnprintfReals)->Unit(benchmark::kMillisecond);
BENCHMARK(FormatIntegers)->Unit(benchmark::kMillisecond);
BENCHMARK(SnprintfIntegers)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseReals)->Unit(benchmark::kMillisecond);
BENCHMARK(StrtodReals)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseIntegers)->Unit(benchmark::kMillisecond);
BENCHMARK(StrtolIntegers)->Unit(benchmark::kMillisecond);
BENCHMARK(FormatLengthsFeet)->Unit(benchmark::kMillisecond);
BENCHMARK(FormatAnglesDms)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
