// Plain files behind the toolbox's file services, and a report sink that
// collects the messages of one test.
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "stephost.h"
#include "stepreport.h"

namespace steptest {

inline void* PlainOpen(const char* path, bool writing) { return std::fopen(path, writing ? "wb" : "rb"); }
inline bool PlainClose(void* f) { return std::fclose(static_cast<FILE*>(f)) == 0; }
inline int32_t PlainRead(void* f, void* b, int32_t n) { return int32_t(std::fread(b, 1, size_t(n), static_cast<FILE*>(f))); }
inline bool PlainWrite(void* f, const void* b, int32_t n)
{
    return std::fwrite(b, 1, size_t(n), static_cast<FILE*>(f)) == size_t(n);
}
inline int64_t PlainSize(void* f)
{
    FILE* file = static_cast<FILE*>(f);
    const long at = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, at, SEEK_SET);
    return size;
}

// Installs plain files and collects messages for the life of the object.
class Session {
public:
    Session()
    {
        static const StepHost host = {PlainOpen, PlainClose, PlainRead, PlainWrite, PlainSize, nullptr, nullptr, nullptr};
        SetStepHost(&host);
        previousSink = StepReport::SetSink(&report);
        previousCallback = StepReport::SetCallback(nullptr);
        dir = std::filesystem::temp_directory_path() /
              ("steptest-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
    }
    ~Session()
    {
        StepReport::SetCallback(previousCallback);
        StepReport::SetSink(previousSink);
        SetStepHost(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string File(const std::string& name, const std::string& bytes)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    static std::string Slurp(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (uint32_t i = 0; i < report.texts.Count(); ++i)
            lines.push_back(report.texts.TextAt(i));
        return lines;
    }
    // True when some collected message has the number (as "NNNNN: ").
    bool Has(int number) const
    {
        const std::string key = std::to_string(number) + ": ";
        for (const std::string& l : Lines())
            if (l.compare(10, key.size(), key) == 0)
                return true;
        return false;
    }
    int Count() const { return int(report.texts.Count()); }

    StepReport report;

private:
    StepReport* previousSink;
    StepReport::Callback previousCallback;
    std::filesystem::path dir;
    static inline int counter = 0;
};

}  // namespace steptest
