#include "program_paths.h"

namespace vnbase {

namespace {

// Position of the extension's dot in the file-name part, or npos.  A dot in
// a folder name is not an extension.
size_t ExtensionDot(const std::string& path)
{
    size_t dot = path.find_last_of('.');
    size_t separator = path.find_last_of("\\/:");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return std::string::npos;
    return dot;
}

}  // namespace

std::string LogFileName(const std::string& programPath)
{
    size_t dot = ExtensionDot(programPath);
    if (dot == std::string::npos)
        return programPath + ".LOG";
    return programPath.substr(0, dot + 1) + "LOG";
}

std::string ReportFileName(const std::string& programPath)
{
    size_t dot = ExtensionDot(programPath);
    if (dot == std::string::npos || programPath.size() - dot - 1 <= 2)
        return programPath + ".RPT";
    return programPath.substr(0, dot + 1) + "RPT";
}

}  // namespace vnbase
