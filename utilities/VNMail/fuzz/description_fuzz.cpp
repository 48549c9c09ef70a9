// The mail description reader over arbitrary bytes.
#include <cstdint>
#include <string>

#include "maildesc.h"
#include "mailerrors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vnmail;
    static PosixFileAccess files;
    static MessageTable messages;
    try {
        auto xml = XmlDocument::parse(std::string(reinterpret_cast<const char*>(data), size));
        MailDescParser parser;
        parser.parse(*xml, files, messages);
    } catch (const XmlParseError&) {
    } catch (const MailException&) {
    }
    return 0;
}
