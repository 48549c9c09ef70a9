#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
// Wine names its socket length type by a macro; the C++ library that follows
// declares the system's own.
#undef socklen_t

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include "charsets.h"
#include "mailerrors.h"
#include "platform.h"
#include "sendrun.h"

namespace vnmail {

HINSTANCE g_module = nullptr;

std::string Utf8OfWide(const WideString& text)
{
    if (text.empty())
        return {};
    auto data = reinterpret_cast<LPCWSTR>(text.data());
    int n = WideCharToMultiByte(CP_UTF8, 0, data, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, data, static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

WideString WideOfUtf8(const std::string& text)
{
    if (text.empty())
        return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    WideString out(n, u'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<LPWSTR>(out.data()), n);
    return out;
}

namespace {

// ---- Winsock connections with bounded waits ----

std::string SocketError(const char* what)
{
    return std::string(what) + " failed (Winsock error " + std::to_string(WSAGetLastError()) + ")";
}

class WinsockStream : public ByteStream {
public:
    explicit WinsockStream(SOCKET s) : socket_(s) {}
    ~WinsockStream() override { close(); }

    size_t read(uint8_t* buffer, size_t size) override
    {
        wait(false);
        int n = recv(socket_, reinterpret_cast<char*>(buffer), static_cast<int>(std::min<size_t>(size, 1 << 20)), 0);
        if (n < 0)
            throw IoError(SocketError("recv"));
        return static_cast<size_t>(n);
    }
    void write(const uint8_t* data, size_t size) override
    {
        while (size > 0) {
            wait(true);
            int n = send(socket_, reinterpret_cast<const char*>(data), static_cast<int>(std::min<size_t>(size, 1 << 20)), 0);
            if (n <= 0)
                throw IoError(SocketError("send"));
            data += n;
            size -= static_cast<size_t>(n);
        }
    }
    void setTimeout(int milliseconds) override { timeout_ = milliseconds; }
    void close() override
    {
        if (socket_ != INVALID_SOCKET) {
            closesocket(socket_);
            socket_ = INVALID_SOCKET;
        }
    }

private:
    void wait(bool writing)
    {
        if (socket_ == INVALID_SOCKET)
            throw IoError("connection closed");
        fd_set set;
        set.fd_count = 1;
        set.fd_array[0] = socket_;
        timeval tv = {timeout_ / 1000, (timeout_ % 1000) * 1000};
        int r = select(0, writing ? nullptr : &set, writing ? &set : nullptr, nullptr, &tv);
        if (r == 0)
            throw TimeoutError("no answer within " + std::to_string(timeout_) + " ms");
        if (r < 0)
            throw IoError(SocketError("select"));
    }

    SOCKET socket_;
    int timeout_ = 60000;
};

class WinsockConnector : public Connector {
public:
    WinsockConnector()
    {
        WSADATA wsa;
        started_ = WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
    }
    ~WinsockConnector() override
    {
        if (started_)
            WSACleanup();
    }

    std::unique_ptr<ByteStream> connect(const std::string& host, int port, int timeoutMs) override
    {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
            throw UnknownHostError("unknown host: " + host);
        std::string failure = "no address";
        for (addrinfo* a = found; a; a = a->ai_next) {
            SOCKET s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
            if (s == INVALID_SOCKET)
                continue;
            if (connectWithin(s, a->ai_addr, static_cast<int>(a->ai_addrlen), timeoutMs, failure)) {
                freeaddrinfo(found);
                return std::make_unique<WinsockStream>(s);
            }
            closesocket(s);
        }
        freeaddrinfo(found);
        throw IoError("connection to " + host + ":" + std::to_string(port) + " failed: " + failure);
    }

    // The machine's DNS name (Winsock's gethostname would meet the C
    // library's under that name in a Winelib module).
    std::string clientName() override
    {
        char name[256] = {};
        DWORD size = sizeof name;
        if (!GetComputerNameExA(ComputerNameDnsFullyQualified, name, &size) || !name[0] ||
            std::string(name).find(' ') != std::string::npos)
            return "localhost";
        return name;
    }

private:
    static bool connectWithin(SOCKET s, const sockaddr* address, int length, int timeoutMs, std::string& failure)
    {
        u_long nonBlocking = 1;
        ioctlsocket(s, FIONBIO, &nonBlocking);
        if (::connect(s, address, length) != 0) {
            if (WSAGetLastError() != WSAEWOULDBLOCK) {
                failure = SocketError("connect");
                return false;
            }
            fd_set writable, failed;
            writable.fd_count = failed.fd_count = 1;
            writable.fd_array[0] = failed.fd_array[0] = s;
            timeval tv = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
            int r = select(0, nullptr, &writable, &failed, &tv);
            if (r == 0) {
                failure = "no answer within " + std::to_string(timeoutMs) + " ms";
                return false;
            }
            int error = 0;
            int size = sizeof error;
            getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
            if (r < 0 || error != 0 || failed.fd_count != 0) {
                failure = "connection refused (Winsock error " + std::to_string(error) + ")";
                return false;
            }
        }
        nonBlocking = 0;
        ioctlsocket(s, FIONBIO, &nonBlocking);
        return true;
    }

    bool started_ = false;
};

// ---- Files: Windows paths outside, the Unix file system underneath ----

class WineFileAccess : public FileAccess {
public:
    FileInfo info(const std::string& path) override
    {
        std::string unixPath = toUnix(path);
        return unixPath.empty() ? FileInfo{} : posix_.info(unixPath);
    }
    std::unique_ptr<InputFile> open(const std::string& path) override
    {
        std::string unixPath = toUnix(path);
        if (unixPath.empty())
            throw IoError(path + ": no such file");
        return posix_.open(unixPath);
    }
    std::string absolute(const std::string& path) override
    {
        WideString wide = WideOfUtf8(path.empty() ? std::string(".") : path);
        DWORD n = GetFullPathNameW(Wide(wide), 0, nullptr, nullptr);
        if (n == 0)
            return path;
        WideString full(n, u'\0');
        n = GetFullPathNameW(Wide(wide), n, reinterpret_cast<LPWSTR>(full.data()), nullptr);
        full.resize(n);
        return Utf8OfWide(full);
    }
    std::string name(const std::string& path) override
    {
        size_t at = path.find_last_of("\\/");
        return at == std::string::npos ? path : path.substr(at + 1);
    }
    std::string folder(const std::string& absolutePath) override
    {
        size_t at = absolutePath.find_last_of("\\/");
        return at == std::string::npos ? std::string() : absolutePath.substr(0, at + 1);
    }
    std::unique_ptr<ByteSink> openForWriting(const std::string& path, bool append) override
    {
        std::string unixPath = toUnix(path);
        if (unixPath.empty())
            throw IoError(path + ": no such folder");
        return posix_.openForWriting(unixPath, append);
    }

private:
    std::string toUnix(const std::string& path)
    {
        WideString wide = WideOfUtf8(absolute(path));
        char* unixName = wine_get_unix_file_name(Wide(wide));
        if (!unixName)
            return {};
        std::string result = unixName;
        HeapFree(GetProcessHeap(), 0, unixName);
        return result;
    }
    PosixFileAccess posix_;
};

// ---- Resources and code pages ----

std::string ResourceText(LPCWSTR name)
{
    HRSRC found = FindResourceW(g_module, name, L"TEXT");
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(g_module, found);
    const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    return data ? std::string(data, SizeofResource(g_module, found)) : std::string();
}

std::string MapText(const std::string& fileName)
{
    WideString name;
    for (char c : fileName.substr(0, fileName.find('.')))
        name += static_cast<char16_t>(std::toupper(static_cast<unsigned char>(c)));
    return ResourceText(Wide(name));
}

// Wine's code pages; a text that does not come back unchanged from the
// code page cannot be held by it.
std::optional<std::string> CodePageEncode(const std::string& utf8, const std::string& platformName)
{
    int codePage = CodePageOfPlatformName(platformName);
    if (codePage == 0 || !IsValidCodePage(codePage))
        return std::nullopt;
    if (codePage == CP_UTF8 || utf8.empty())
        return utf8;
    WideString wide = WideOfUtf8(utf8);
    auto data = reinterpret_cast<LPCWSTR>(wide.data());
    int n = WideCharToMultiByte(codePage, 0, data, static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return std::nullopt;
    std::string bytes(n, '\0');
    WideCharToMultiByte(codePage, 0, data, static_cast<int>(wide.size()), bytes.data(), n, nullptr, nullptr);
    int back = MultiByteToWideChar(codePage, 0, bytes.data(), n, nullptr, 0);
    WideString again(back, u'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), n, reinterpret_cast<LPWSTR>(again.data()), back);
    if (again != wide)
        return std::nullopt;
    return bytes;
}

void InstallPlatform()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CharsetHost host;
        host.maps = MapText;
        host.encode = CodePageEncode;
        host.defaultPlatformName = PlatformNameOfCodePage(GetACP());
        InstallCharsetHost(host);
    });
}

void ReportLogFailure(const std::string& text)
{
    fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace

int SendDescribedMail(const WideString& descriptionPath)
{
    InstallPlatform();
    WinsockConnector connector;
    WineFileAccess files;
    SendEnvironment env;
    env.files = &files;
    env.connector = &connector;
    env.messages = MessageTable(ResourceText(L"MESSAGES"));
    env.reportLogFailure = ReportLogFailure;
    // Authorities beyond the system's, named the way TLS libraries take them.
    WCHAR trust[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableW(L"SSL_CERT_FILE", trust, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        env.tlsUpgrade = GnuTlsUpgrade(Utf8OfWide(WideString(reinterpret_cast<const char16_t*>(trust), n)));
    return RunSend(env, Utf8OfWide(descriptionPath));
}

}  // namespace vnmail
