// The SMTP reply reader and the dialogue it drives, against a server that
// says arbitrary bytes.
#include "memory.h"
#include "mailerrors.h"
#include "smtpclient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vnmail;
    {
        fuzz::MemoryStream stream(data, size);
        LineReader reader(stream);
        for (int i = 0; i < 64; ++i)
            if (ReadSmtpReply(reader, 4096).text.empty())
                break;
    }
    fuzz::MemoryConnector connector(data, size);
    SMTPClient client(connector, "fuzz.example", 25);
    // No TLS library under the fuzzer: an offered STARTTLS fails the dialogue.
    client.setTlsUpgrade([](std::unique_ptr<ByteStream>, const std::string&) -> std::unique_ptr<ByteStream> {
        throw IoError("no TLS here");
    });
    try {
        client.connect(std::string("user"), std::string("secret"));
        MimeMessage message;
        message.setSender(MailAddress("a@b"));
        message.addTo(MailAddress("c@d"));
        message.addCc(MailAddress("<e@f>"));
        message.setBody(std::make_unique<MimeMultipart>());
        client.send(message);
        client.close();
    } catch (const MailException&) {
    }
    return 0;
}
