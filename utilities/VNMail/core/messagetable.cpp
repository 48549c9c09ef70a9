#include "messagetable.h"

#include <sstream>

namespace vnmail {

namespace {

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

MessageTable::MessageTable(const std::string& lines)
{
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos)
            continue;
        texts_[Trim(t.substr(0, eq))] = Trim(t.substr(eq + 1));
    }
}

MessageTable MessageTable::smtpDefaults()
{
    return MessageTable(
        "ID-ME-001 = Network communication error.\n"
        "ID-ME-002 = Mail sending failed: not connected yet.\n"
        "ID-ME-003 = Failed to connect to SMTP host: {0}.\n"
        "ID-ME-004 = Unknow SMTP host: {0}.\n"
        "ID-ME-005 = There is no valid e-mail address among recipient list.\n");
}

std::string MessageTable::text(const std::string& key, const std::string& argument) const
{
    auto it = texts_.find(key);
    std::string t = it == texts_.end() ? key : it->second;
    size_t at = t.find("{0}");
    if (at != std::string::npos)
        t.replace(at, 3, argument);
    return t;
}

}  // namespace vnmail
