#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "files.h"
#include "mailerrors.h"

namespace vnmail {

namespace {

class PosixInputFile : public InputFile {
public:
    explicit PosixInputFile(int fd) : fd_(fd) {}
    ~PosixInputFile() override { ::close(fd_); }
    size_t read(uint8_t* buffer, size_t size) override
    {
        for (;;) {
            ssize_t n = ::read(fd_, buffer, size);
            if (n >= 0)
                return static_cast<size_t>(n);
            if (errno != EINTR)
                throw IoError(std::string("read failed: ") + std::strerror(errno));
        }
    }

private:
    int fd_;
};

class PosixOutputFile : public ByteSink {
public:
    explicit PosixOutputFile(int fd) : fd_(fd) {}
    ~PosixOutputFile() override { ::close(fd_); }
    void write(const uint8_t* data, size_t size) override
    {
        while (size > 0) {
            ssize_t n = ::write(fd_, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw IoError(std::string("write failed: ") + std::strerror(errno));
            data += n;
            size -= static_cast<size_t>(n);
        }
    }

private:
    int fd_;
};

}  // namespace

std::unique_ptr<ByteSink> PosixFileAccess::openForWriting(const std::string& path, bool append)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0644);
    if (fd < 0)
        throw IoError(path + ": " + std::strerror(errno));
    return std::make_unique<PosixOutputFile>(fd);
}

FileInfo PosixFileAccess::info(const std::string& path)
{
    FileInfo result;
    struct stat st;
    if (::stat(path.empty() ? "." : path.c_str(), &st) != 0)
        return result;
    result.kind = S_ISREG(st.st_mode) ? FileInfo::Kind::Regular
                  : S_ISDIR(st.st_mode) ? FileInfo::Kind::Folder
                                        : FileInfo::Kind::Other;
    result.size = static_cast<uint64_t>(st.st_size);
    result.modified = st.st_mtime;
    return result;
}

std::unique_ptr<InputFile> PosixFileAccess::open(const std::string& path)
{
    // Non-blocking, so that a pipe put in place of the file cannot stall the
    // open; the kind is checked on what was opened.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw IoError(path + ": " + std::strerror(errno));
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw IoError(path + ": not a regular file");
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<PosixInputFile>(fd);
}

// Joined with the current folder and cleared of "." and ".." by hand:
// std::filesystem's paths fail in a Winelib module (its conversions meet
// Wine's two-byte wchar_t).
std::string PosixFileAccess::absolute(const std::string& path)
{
    std::string full = path;
    if (path.empty() || path[0] != '/') {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd))
            return path;
        full = std::string(cwd) + "/" + path;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= full.size()) {
        size_t slash = full.find('/', start);
        if (slash == std::string::npos)
            slash = full.size();
        std::string part = full.substr(start, slash - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

std::string PosixFileAccess::name(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PosixFileAccess::folder(const std::string& absolutePath)
{
    size_t slash = absolutePath.find_last_of('/');
    return slash == std::string::npos ? std::string() : absolutePath.substr(0, slash + 1);
}

}  // namespace vnmail
