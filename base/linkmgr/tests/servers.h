#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A server of the tests, started as a Unix process on a free port of
// 127.0.0.1 and stopped when the object goes.
class LocalServer {
public:
    // script: a file of tests/data; arguments after the folder and the port file.
    LocalServer(const std::string& script, const std::string& folder, const std::string& scratch,
                const std::vector<std::string>& arguments = {});
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    // "127.0.0.1:port"
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};
