#pragma once

// TLS over a byte stream (GnuTLS), for the STARTTLS switch of a dialogue.

#include <functional>
#include <memory>
#include <string>

#include "streams.h"

namespace vnmail {

// Turns a plain connection into a TLS one after the peer agreed to it.
// Throws IoError when the handshake fails or the peer's certificate is not
// valid for the host (signed by a trusted authority, in date, right name).
using TlsUpgrade = std::function<std::unique_ptr<ByteStream>(std::unique_ptr<ByteStream>, const std::string& host)>;

// The GnuTLS upgrade: the system's trusted authorities, plus those of
// trustFile (PEM) when it is not empty.
TlsUpgrade GnuTlsUpgrade(const std::string& trustFile = {});

}  // namespace vnmail
