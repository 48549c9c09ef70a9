#pragma once

#include <string>

namespace swtest {

// A folder of its own for one test, removed with everything in it when the
// object goes.  Tests run in parallel processes, so nothing is shared.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Unix path, for the C and C++ libraries.
    const std::string& path() const { return path_; }
    // The same folder as Wine's Win32 calls name it (drive Z: is the root).
    std::string winPath() const;
    // Path of a file in the folder, Unix and Win32 forms.
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string winFile(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace swtest
