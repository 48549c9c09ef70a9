#pragma once

// Failures of the mail sender.  Inside the component every failure is typed;
// the COM boundary turns it into one result code.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vnmail {

// Failures of the byte streams below the dialogues (network, files).
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A host name that cannot be resolved.
class UnknownHostError : public IoError {
public:
    using IoError::IoError;
};

// A wait that ran out: a silent peer.
class TimeoutError : public IoError {
public:
    using IoError::IoError;
};

// A failure's description: its kind, its message, its cause.
class MailException : public std::exception {
public:
    explicit MailException(std::string message = {}, std::string cause = {})
        : message_(std::move(message)), cause_(std::move(cause))
    {
        description_ = typeName();
        refresh();
    }
    const char* what() const noexcept override { return description_.c_str(); }
    const std::string& message() const { return message_; }
    const std::string& cause() const { return cause_; }
    virtual const char* typeName() const { return "MailException"; }

protected:
    // Called again by each kind's constructor, whose type name is known then.
    void refresh()
    {
        description_ = typeName();
        if (!message_.empty())
            description_ += ": " + message_;
        if (!cause_.empty())
            description_ += " [ Nested Exception : " + cause_ + " ]";
    }

private:
    std::string message_;
    std::string cause_;
    std::string description_;
};

// The server's reply did not carry the expected code; the message is the reply.
class InternalMailException : public MailException {
public:
    explicit InternalMailException(std::string message = {}, std::string cause = {})
        : MailException(std::move(message), std::move(cause)) { refresh(); }
    const char* typeName() const override { return "InternalMailException"; }
};

// No recipient was accepted.
class NoValidSentAddressException : public InternalMailException {
public:
    NoValidSentAddressException(std::string message, std::vector<std::string> invalid,
                                std::vector<std::string> validUnsent)
        : InternalMailException(std::move(message)), invalid_(std::move(invalid)),
          validUnsent_(std::move(validUnsent)) { refresh(); }
    const char* typeName() const override { return "NoValidSentAddressException"; }
    const std::vector<std::string>& invalid() const { return invalid_; }
    const std::vector<std::string>& validUnsent() const { return validUnsent_; }

private:
    std::vector<std::string> invalid_;
    std::vector<std::string> validUnsent_;
};

// The server refused the account.
class AuthenticationException : public MailException {
public:
    AuthenticationException() { refresh(); }
    const char* typeName() const override { return "AuthenticationException"; }
};

// The mail description is not valid; the message is the formatted text.
class MailDescException : public MailException {
public:
    explicit MailDescException(std::string message) : MailException(std::move(message)) { refresh(); }
    const char* typeName() const override { return "MailDescException"; }
};

// An address of the description is not an e-mail address.
class MailAddressException : public MailException {
public:
    explicit MailAddressException(std::string address) : address_(std::move(address)) { refresh(); }
    const char* typeName() const override { return "MailAddressException"; }
    const std::string& address() const { return address_; }

private:
    std::string address_;
};

// A caller's argument out of its range (the run reports it as unexpected).
class InvalidArgument : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

}  // namespace vnmail
