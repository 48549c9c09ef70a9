#pragma once

// The file system as the mail sender sees it: what lies at a path, and
// reading regular files.  The component supplies Win32's, tests the POSIX one.

#include <cstdint>
#include <memory>
#include <string>

#include "streams.h"

namespace vnmail {

struct FileInfo {
    enum class Kind { Missing, Regular, Folder, Other };
    Kind kind = Kind::Missing;
    uint64_t size = 0;
    int64_t modified = 0;  // seconds since 1970
};

class InputFile {
public:
    virtual ~InputFile() = default;
    // Up to size bytes, 0 at the end; throws IoError.
    virtual size_t read(uint8_t* buffer, size_t size) = 0;
};

class FileAccess {
public:
    virtual ~FileAccess() = default;
    virtual FileInfo info(const std::string& path) = 0;
    // Opens a regular file for reading only; anything else throws IoError.
    virtual std::unique_ptr<InputFile> open(const std::string& path) = 0;
    virtual std::string absolute(const std::string& path) = 0;
    // The last component of the path.
    virtual std::string name(const std::string& path) = 0;
    // The folder part of an absolute path, with its trailing separator.
    virtual std::string folder(const std::string& absolutePath) = 0;
    // A file for writing, created when missing; replaced, or appended to.
    // Throws IoError.
    virtual std::unique_ptr<ByteSink> openForWriting(const std::string& path, bool append) = 0;
};

// The POSIX file system (native tests and tools).
class PosixFileAccess : public FileAccess {
public:
    FileInfo info(const std::string& path) override;
    std::unique_ptr<InputFile> open(const std::string& path) override;
    std::string absolute(const std::string& path) override;
    std::string name(const std::string& path) override;
    std::string folder(const std::string& absolutePath) override;
    std::unique_ptr<ByteSink> openForWriting(const std::string& path, bool append) override;
};

}  // namespace vnmail
