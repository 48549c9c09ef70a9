#include "servers.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

extern char** environ;

LocalServer::LocalServer(const std::string& script, const std::string& folder, const std::string& scratch,
                         const std::vector<std::string>& arguments)
{
    std::string portFile = scratch + "/server.port";
    std::string path = std::string(LINKMGR_TEST_DATA) + "/" + script;
    std::vector<std::string> all = {"/usr/bin/python3", path, folder, portFile};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
        return;
    }
    for (int i = 0; i < 200 && port_ == 0; ++i) {
        std::ifstream in(portFile);
        if (!(in >> port_))
            port_ = 0;
        if (port_ == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

LocalServer::~LocalServer()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
}
