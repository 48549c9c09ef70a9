#pragma once

// Texts by key, read from "key = text" lines; "{0}" in a text stands for
// its one argument.

#include <map>
#include <string>

namespace vnmail {

class MessageTable {
public:
    MessageTable() = default;
    explicit MessageTable(const std::string& lines);
    // The SMTP client's own English texts.
    static MessageTable smtpDefaults();

    // The text of the key with {0} replaced; the key itself when unknown.
    std::string text(const std::string& key, const std::string& argument = {}) const;

private:
    std::map<std::string, std::string> texts_;
};

}  // namespace vnmail
