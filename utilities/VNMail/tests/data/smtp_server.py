"""SMTP server of the mail tests (aiosmtpd) on ADDRESS and a free port.

usage: smtp_server.py FOLDER PORTFILE ADDRESS MODE [USER PASSWORD [CERT KEY]]
MODE: plain, auth (AUTH LOGIN and PLAIN for the one account), plainonly
(AUTH PLAIN only), refuse (every RCPT refused until FOLDER/logged-in
exists, as a server that relays only after a login by IMAP or POP3), tls
(auth, and STARTTLS with CERT and KEY).
Each accepted message is stored as FOLDER/message-N.eml (the bytes as
received) and FOLDER/envelope-N.txt; every MAIL command adds a line to
FOLDER/transactions.txt.
"""
import os
import socket
import ssl
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def main():
    folder, port_file, address, mode = sys.argv[1:5]
    user = sys.argv[5] if len(sys.argv) > 5 else None
    password = sys.argv[6] if len(sys.argv) > 6 else None

    class Handler:
        count = 0

        async def handle_MAIL(self, server, session, envelope, address, options):
            with open(os.path.join(folder, "transactions.txt"), "a") as f:
                f.write("MAIL auth=%s tls=%s\n" % (bool(session.authenticated), session.ssl is not None))
            envelope.mail_from = address
            return "250 OK"

        async def handle_RCPT(self, server, session, envelope, address, options):
            if address.startswith("refused"):
                return "550 no such user here"
            if address.startswith("later"):
                return "451 try again later"
            if mode == "refuse" and not os.path.exists(os.path.join(folder, "logged-in")):
                return "550 relaying denied"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            Handler.count += 1
            n = Handler.count
            with open(os.path.join(folder, "message-%d.eml" % n), "wb") as f:
                f.write(envelope.original_content)
            with open(os.path.join(folder, "envelope-%d.txt" % n), "w") as f:
                f.write("from=%s\n" % envelope.mail_from)
                for r in envelope.rcpt_tos:
                    f.write("to=%s\n" % r)
                f.write("auth=%s\n" % bool(session.authenticated))
                f.write("tls=%s\n" % (session.ssl is not None))
            return "250 Message accepted"

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and user is not None
              and auth_data.login == user.encode() and auth_data.password == password.encode())
        return AuthResult(success=ok, handled=False)

    kwargs = {}
    if mode in ("auth", "plainonly", "tls"):
        kwargs.update(authenticator=authenticator, auth_require_tls=False)
    if mode == "plainonly":
        kwargs.update(auth_exclude_mechanism=["LOGIN"])
    if mode == "tls":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(sys.argv[7], sys.argv[8])
        kwargs.update(tls_context=context)

    probe = socket.socket()
    probe.bind((address, 0))
    port = probe.getsockname()[1]
    probe.close()
    controller = Controller(Handler(), hostname=address, port=port, data_size_limit=64 << 20, **kwargs)
    controller.start()
    with open(port_file + ".part", "w") as f:
        f.write(str(port))
    os.rename(port_file + ".part", port_file)
    try:
        while True:
            time.sleep(3600)
    finally:
        controller.stop()


main()
