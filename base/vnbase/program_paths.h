#pragma once

// Names of the files that the library writes beside the program.

#include <string>

namespace vnbase {

// The program's path with the extension of its file name replaced by
// "LOG"; a name without extension gets ".LOG".
std::string LogFileName(const std::string& programPath);

// The program's path with an extension of three or more characters
// replaced by "RPT"; any other name gets ".RPT" appended, so that the
// report never lands in the program file itself.
std::string ReportFileName(const std::string& programPath);

}  // namespace vnbase
