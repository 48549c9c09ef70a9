#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <wininet.h>

#include "ftplisting.h"

#include <cstdio>
#include <cstring>

#include "ftplist.h"
#include "ftpnames.h"

namespace linkmgr {

namespace {

constexpr DWORD kTimeoutMs = 30000;
constexpr size_t kMaxLine = 8192;
constexpr size_t kMaxListing = 64u << 20;

// A growing block of the process heap.
class Buffer {
public:
    ~Buffer()
    {
        if (data_)
            HeapFree(GetProcessHeap(), 0, data_);
    }
    bool Append(const char* bytes, size_t count)
    {
        if (length_ + count > capacity_) {
            size_t wanted = capacity_ ? capacity_ * 2 : 16384;
            while (wanted < length_ + count)
                wanted *= 2;
            void* grown = data_ ? HeapReAlloc(GetProcessHeap(), 0, data_, wanted) : HeapAlloc(GetProcessHeap(), 0, wanted);
            if (!grown)
                return false;
            data_ = static_cast<char*>(grown);
            capacity_ = wanted;
        }
        memcpy(data_ + length_, bytes, count);
        length_ += count;
        return true;
    }
    void Erase(size_t count)
    {
        memmove(data_, data_ + count, length_ - count);
        length_ -= count;
    }
    char* Release()
    {
        char* d = data_;
        data_ = nullptr;
        length_ = capacity_ = 0;
        return d;
    }
    char* data() const { return data_; }
    size_t length() const { return length_; }

private:
    char* data_ = nullptr;
    size_t length_ = 0, capacity_ = 0;
};

class Socket {
public:
    ~Socket() { Close(); }
    void Close()
    {
        if (s_ != INVALID_SOCKET)
            closesocket(s_);
        s_ = INVALID_SOCKET;
    }
    bool Connect(const sockaddr* address, int length)
    {
        Close();
        s_ = socket(address->sa_family, SOCK_STREAM, IPPROTO_TCP);
        if (s_ == INVALID_SOCKET)
            return false;
        DWORD timeout = kTimeoutMs;
        setsockopt(s_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
        setsockopt(s_, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
        return connect(s_, address, length) == 0;
    }
    SOCKET get() const { return s_; }

private:
    SOCKET s_ = INVALID_SOCKET;
};

// The control connection: commands out, replies in.
class Control {
public:
    bool Open(const FtpLogin& login)
    {
        char port[8];
        snprintf(port, sizeof port, "%u", unsigned(login.port));
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(login.host, port, &hints, &found) != 0 || !found)
            return false;
        bool connected = false;
        for (addrinfo* a = found; a && !connected; a = a->ai_next)
            connected = socket_.Connect(a->ai_addr, int(a->ai_addrlen));
        freeaddrinfo(found);
        return connected;
    }

    // The final code of the next reply; 0 when the connection fails or
    // sends something that is not a reply.  line keeps its last line.
    int Reply()
    {
        ReplyReader reader;
        for (;;) {
            if (!ReadLine())
                return 0;
            int code = reader.Line(line, lineLength);
            if (code < 0)
                return 0;
            if (code > 0)
                return code;
        }
    }

    bool Send(const char* command, const char* argument)
    {
        if (argument && !IsSafeCommandText(argument))
            return false;
        char text[1100];
        int n = argument ? snprintf(text, sizeof text, "%s %s\r\n", command, argument)
                         : snprintf(text, sizeof text, "%s\r\n", command);
        if (n <= 0 || size_t(n) >= sizeof text)
            return false;
        for (int sent = 0; sent < n;) {
            int k = send(socket_.get(), text + sent, n - sent, 0);
            if (k <= 0)
                return false;
            sent += k;
        }
        return true;
    }

    int Command(const char* command, const char* argument = nullptr)
    {
        return Send(command, argument) ? Reply() : 0;
    }

    // Where the data connection goes: the control connection's own peer,
    // never an address that the server names.
    bool Peer(sockaddr_storage* address, int* length)
    {
        *length = sizeof *address;
        return getpeername(socket_.get(), reinterpret_cast<sockaddr*>(address), length) == 0;
    }

    char line[kMaxLine + 1];
    size_t lineLength = 0;

private:
    bool ReadLine()
    {
        for (;;) {
            const char* start = buffered_.data();
            const char* end = start ? static_cast<const char*>(memchr(start, '\n', buffered_.length())) : nullptr;
            if (end) {
                size_t n = size_t(end - start);
                size_t kept = n > 0 && start[n - 1] == '\r' ? n - 1 : n;
                if (kept > kMaxLine)
                    return false;
                memcpy(line, start, kept);
                line[kept] = 0;
                lineLength = kept;
                buffered_.Erase(n + 1);
                return true;
            }
            if (buffered_.length() > kMaxLine)
                return false;
            char chunk[1024];
            int k = recv(socket_.get(), chunk, sizeof chunk, 0);
            if (k <= 0 || !buffered_.Append(chunk, size_t(k)))
                return false;
        }
    }

    Socket socket_;
    Buffer buffered_;
};

bool Positive(int code) { return code >= 200 && code < 300; }

DWORD Login(Control& control, const FtpLogin& login)
{
    int code = control.Reply();
    if (code == 120)
        code = control.Reply();
    if (code != 220)
        return ERROR_INTERNET_CANNOT_CONNECT;
    // As WinINet does: anonymous without a user.
    bool named = login.user && *login.user;
    const char* user = named ? login.user : "anonymous";
    const char* password = login.password ? login.password : (named ? "" : "IEUser@");
    code = control.Command("USER", user);
    if (code == 331)
        code = control.Command("PASS", password);
    return Positive(code) ? 0 : ERROR_INTERNET_LOGIN_FAILURE;
}

DWORD Fetch(Control& control, const FtpLogin& login, const char* folder, Buffer* listing, StopQuery stopped,
            const void* context)
{
    if (!control.Open(login))
        return ERROR_INTERNET_CANNOT_CONNECT;
    if (DWORD error = Login(control, login))
        return error;
    if (!Positive(control.Command("TYPE", "A")) || !Positive(control.Command("CWD", folder)) ||
        control.Command("PASV") != 227)
        return ERROR_INTERNET_EXTENDED_ERROR;
    uint16_t port;
    if (!ParsePassiveReply(control.line, control.lineLength, &port))
        return ERROR_INTERNET_EXTENDED_ERROR;
    sockaddr_storage peer;
    int peerLength;
    if (!control.Peer(&peer, &peerLength))
        return ERROR_INTERNET_CANNOT_CONNECT;
    if (peer.ss_family == AF_INET)
        reinterpret_cast<sockaddr_in*>(&peer)->sin_port = htons(port);
    else if (peer.ss_family == AF_INET6)
        reinterpret_cast<sockaddr_in6*>(&peer)->sin6_port = htons(port);
    else
        return ERROR_INTERNET_CANNOT_CONNECT;
    Socket data;
    if (!data.Connect(reinterpret_cast<sockaddr*>(&peer), peerLength))
        return ERROR_INTERNET_CANNOT_CONNECT;
    int code = control.Command("LIST");
    if (code != 125 && code != 150)
        return ERROR_INTERNET_EXTENDED_ERROR;
    for (;;) {
        if (stopped(context))
            return ERROR_INTERNET_OPERATION_CANCELLED;
        char chunk[16384];
        int n = recv(data.get(), chunk, sizeof chunk, 0);
        if (n < 0)
            return ERROR_INTERNET_CONNECTION_ABORTED;
        if (n == 0)
            break;
        if (listing->length() + size_t(n) > kMaxListing || !listing->Append(chunk, size_t(n)))
            return ERROR_INTERNET_CONNECTION_ABORTED;
    }
    data.Close();
    if (!Positive(control.Reply()))
        return ERROR_INTERNET_EXTENDED_ERROR;
    control.Send("QUIT", nullptr);
    return 0;
}

}  // namespace

uint32_t FetchRemoteListing(const FtpLogin& login, const char* folder, char** data, size_t* length,
                            StopQuery stopped, const void* context)
{
    *data = nullptr;
    *length = 0;
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return ERROR_INTERNET_CANNOT_CONNECT;
    DWORD error;
    Buffer listing;
    {
        Control control;
        error = Fetch(control, login, folder, &listing, stopped, context);
    }
    WSACleanup();
    if (error == 0) {
        *length = listing.length();
        *data = listing.Release();
    }
    return error;
}

}  // namespace linkmgr
