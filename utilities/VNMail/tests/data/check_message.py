"""Reads a stored message with Python's e-mail parser (policy default) and
prints what the tests compare, one "key=value" a line.

usage: check_message.py MESSAGE [ATTACHMENT-FILE ...]
"""
import hashlib
import sys
from email import policy
from email.parser import BytesParser


def main():
    # parsebytes: parse() would read through a text layer that turns CR LF
    # into LF, and the bytes are what is compared.
    with open(sys.argv[1], "rb") as f:
        message = BytesParser(policy=policy.default).parsebytes(f.read())
    files = sys.argv[2:]
    out = []
    out.append("type=" + message.get_content_type())
    for name in ("from", "sender", "reply-to", "to", "cc", "subject", "mime-version"):
        if message[name] is not None:
            out.append("%s=%s" % (name, str(message[name])))
    defects = list(message.defects)
    index = 0
    for part in message.iter_parts():
        defects += part.defects
        filename = part.get_filename()
        if filename is None:
            out.append("text.type=" + part.get_content_type())
            out.append("text.charset=" + str(part.get_content_charset()))
            out.append("text.encoding=" + part["content-transfer-encoding"])
            out.append("text.content=" + part.get_content().replace("\r", "\\r").replace("\n", "\\n"))
            continue
        data = part.get_payload(decode=True)
        out.append("attachment.%d.name=%s" % (index, filename))
        out.append("attachment.%d.type=%s" % (index, part.get_content_type()))
        out.append("attachment.%d.encoding=%s" % (index, part["content-transfer-encoding"]))
        out.append("attachment.%d.size=%d" % (index, len(data)))
        if index < len(files):
            with open(files[index], "rb") as f:
                expected = f.read()
            out.append("attachment.%d.same=%s" % (index, expected == data))
        index += 1
    out.append("attachments=%d" % index)
    out.append("defects=%d" % len(defects))
    print("\n".join(out))


main()
