#include "servers.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

pid_t Spawn(const std::vector<std::string>& arguments, const std::string& output)
{
    std::vector<std::string> all = arguments;
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

ScriptProcess::ScriptProcess(const std::vector<std::string>& arguments, const std::string& resultFile)
{
    pid_ = Spawn(arguments, resultFile + ".output");
    for (int i = 0; i < 200 && pid_ > 0; ++i) {
        if (FileExists(resultFile)) {
            result_ = ReadFile(resultFile);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

ScriptProcess::~ScriptProcess()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
}

std::string RunToEnd(const std::vector<std::string>& arguments)
{
    char name[] = "/tmp/vnmail-run-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        return {};
    close(fd);
    pid_t pid = Spawn(arguments, name);
    int status = 0;
    if (pid > 0)
        waitpid(pid, &status, 0);
    std::string out = ReadFile(name);
    unlink(name);
    return out;
}

std::string TestData(const std::string& name) { return std::string(VNMAIL_TEST_DATA) + "/" + name; }

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}
