#pragma once

// One call of send: read the description, build the message, deliver it
// (logging in by IMAP or POP3 first where the server wants that), and turn
// every failure into one result code.

#include <string>

#include "files.h"
#include "loginclients.h"
#include "messagetable.h"
#include "smtpclient.h"
#include "streams.h"
#include "tls.h"

namespace vnmail {

enum ResultCode : int {
    noError = 1,
    errFileError = -1,
    errXMLError = -2,
    errIOError = -3,
    errMailDescriptionError = -4,
    errMailAddressSyntaxError = -5,
    errSMTPAuthenticationError = -6,
    errMailSendingError = -7,
    errUnexpectedError = -8,
};

// What a run works with; the component fills it from the platform.
struct SendEnvironment {
    FileAccess* files = nullptr;
    Connector* connector = nullptr;
    MessageTable messages;
    SmtpTimeouts smtpTimeouts;
    LoginTimeouts loginTimeouts;
    TlsUpgrade tlsUpgrade;  // empty: GnuTLS with the system's authorities
    int imapPort = 143;
    int popPort = 110;
    // Where a run tells that its log cannot be made (the former output).
    void (*reportLogFailure)(const std::string& text) = nullptr;
};

// The STEM of the description: its absolute path without the extension
// of its file name (a "." in a folder name never counts).
std::string DescriptionStem(FileAccess& files, const std::string& absolutePath);

ResultCode RunSend(const SendEnvironment& environment, const std::string& descriptionPath);

}  // namespace vnmail
