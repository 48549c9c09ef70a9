// The IMAP login client against a server that says arbitrary bytes.
#include "loginclients.h"
#include "mailerrors.h"
#include "memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vnmail;
    fuzz::MemoryConnector connector(data, size);
    IMAPClient client(connector, "fuzz.example");
    // No TLS library under the fuzzer: an offered TLS fails the login.
    client.setTlsUpgrade([](std::unique_ptr<ByteStream>, const std::string&) -> std::unique_ptr<ByteStream> {
        throw IoError("no TLS here");
    });
    try {
        client.connect();
        client.login("user", "secret");
        client.logout();
    } catch (const MailException&) {
    }
    return 0;
}
