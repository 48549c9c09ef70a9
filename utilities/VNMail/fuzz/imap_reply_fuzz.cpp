// The IMAP login client against a server that says arbitrary bytes.
#include "loginclients.h"
#include "mailerrors.h"
#include "memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vnmail;
    fuzz::MemoryConnector connector(data, size);
    IMAPClient client(connector, "fuzz.example");
    try {
        client.connect();
        client.login("user", "secret");
        client.logout();
    } catch (const MailException&) {
    }
    return 0;
}
