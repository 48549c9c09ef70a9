#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Programs of the tests (Debian's python3 and the scripts of tests/data),
// started as Unix processes and stopped when the object goes.
class ScriptProcess {
public:
    // Starts the script and waits (up to 10 s) for resultFile to appear.
    ScriptProcess(const std::vector<std::string>& arguments, const std::string& resultFile);
    ~ScriptProcess();
    ScriptProcess(const ScriptProcess&) = delete;
    ScriptProcess& operator=(const ScriptProcess&) = delete;
    // The content of the result file ("" when it never came).
    const std::string& result() const { return result_; }

private:
    pid_t pid_ = -1;
    std::string result_;
};

// Runs a program to its end and returns what it printed.
std::string RunToEnd(const std::vector<std::string>& arguments);

std::string TestData(const std::string& name);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
