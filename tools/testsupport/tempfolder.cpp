#include "tempfolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace swtest {

TempFolder::TempFolder()
{
    const char* base = std::getenv("SW_TEST_TMP");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/sw-test-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    path_ = buf.data();
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);  // removes links, never follows them
}

static std::string ToWin(const std::string& unixPath)
{
    std::string p = "Z:" + unixPath;
    for (char& c : p)
        if (c == '/')
            c = '\\';
    return p;
}

std::string TempFolder::winPath() const { return ToWin(path_); }
std::string TempFolder::winFile(const std::string& name) const { return ToWin(file(name)); }

}  // namespace swtest
