"""IMAP or POP3 login server of the mail tests, on the protocol's fixed port
(143 or 110) of a loopback address of its own.

usage: login_server.py PROTOCOL FOLDER ADDRESSFILE USER PASSWORD [MODE [CERT KEY]]
PROTOCOL: imap or pop3.  MODE: ok (the account logs in), refuse, or tls (the
account logs in, and the server offers STLS or STARTTLS with CERT and KEY,
read when a client asks for TLS, so that they may be made after the address
is known).
The address chosen (127.x.y.z) goes to ADDRESSFILE, or "skip: reason" when
the port cannot be bound.  A login creates FOLDER/logged-in; every line the
server reads goes to FOLDER/PROTOCOL.log, and "(tls)" where TLS began.
"""
import os
import random
import socket
import ssl
import sys


def bind(port):
    last = None
    for _ in range(40):
        address = "127.%d.%d.%d" % (random.randint(1, 254), random.randint(0, 255), random.randint(2, 254))
        s = socket.socket()
        try:
            s.bind((address, port))
            s.listen(4)
            return s, address
        except PermissionError as e:
            return None, "skip: port %d cannot be bound (%s)" % (port, e)
        except OSError as e:
            last = e
            s.close()
    return None, "skip: no free loopback address for port %d (%s)" % (port, last)


class Session:
    def __init__(self, conn):
        self.sock = conn
        self.io = conn.makefile("rwb")
        self.tls = False

    def say(self, text):
        self.io.write(text.encode("latin-1") + b"\r\n")
        self.io.flush()

    def start_tls(self, cert, key):
        self.io.close()
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        self.sock = context.wrap_socket(self.sock, server_side=True)
        self.io = self.sock.makefile("rwb")
        self.tls = True


def serve(conn, protocol, folder, log, user, password, mode, cert, key):
    s = Session(conn)
    s.say("* OK IMAP4rev1 ready" if protocol == "imap" else "+OK POP3 ready")
    accepts = mode in ("ok", "tls")
    pop_user = None
    while True:
        raw = s.io.readline()
        if not raw:
            break
        line = raw.decode("latin-1").rstrip("\r\n")
        log.write(line + "\n")
        log.flush()
        words = line.split(" ")
        offers_tls = mode == "tls" and not s.tls
        if protocol == "imap":
            tag, command = words[0], (words[1].upper() if len(words) > 1 else "")
            if command == "CAPABILITY":
                s.say("* CAPABILITY IMAP4rev1" + (" STARTTLS" if offers_tls else ""))
                s.say(tag + " OK CAPABILITY completed")
            elif command == "STARTTLS" and offers_tls:
                s.say(tag + " OK begin TLS")
                s.start_tls(cert, key)
                log.write("(tls)\n")
            elif command == "LOGIN":
                if accepts and words[2:4] == [user, password]:
                    open(os.path.join(folder, "logged-in"), "w").close()
                    s.say("* CAPABILITY IMAP4rev1")
                    s.say(tag + " OK LOGIN completed")
                else:
                    s.say(tag + " NO LOGIN failed")
            elif command == "LOGOUT":
                s.say("* BYE logging out")
                s.say(tag + " OK LOGOUT completed")
                break
            else:
                s.say(tag + " BAD unknown command")
        else:
            command = words[0].upper()
            if command == "CAPA":
                s.say("+OK capability list follows")
                s.say("USER")
                if offers_tls:
                    s.say("STLS")
                s.say(".")
            elif command == "STLS" and offers_tls:
                s.say("+OK begin TLS")
                s.start_tls(cert, key)
                log.write("(tls)\n")
            elif command == "USER":
                pop_user = " ".join(words[1:])
                s.say("+OK")
            elif command == "PASS":
                if accepts and pop_user == user and " ".join(words[1:]) == password:
                    open(os.path.join(folder, "logged-in"), "w").close()
                    s.say("+OK logged in")
                else:
                    s.say("-ERR invalid login")
            elif command == "QUIT":
                s.say("+OK bye")
                break
            else:
                s.say("-ERR unknown command")
    s.io.close()
    s.sock.close()


def main():
    protocol, folder, address_file, user, password = sys.argv[1:6]
    mode = sys.argv[6] if len(sys.argv) > 6 else "ok"
    cert, key = (sys.argv[7], sys.argv[8]) if len(sys.argv) > 8 else (None, None)
    port = 143 if protocol == "imap" else 110
    server, address = bind(port)
    with open(address_file + ".part", "w") as f:
        f.write(address)
    os.rename(address_file + ".part", address_file)
    if server is None:
        return
    log = open(os.path.join(folder, protocol + ".log"), "a")
    while True:
        conn, _ = server.accept()
        try:
            serve(conn, protocol, folder, log, user, password, mode, cert, key)
        except (OSError, ssl.SSLError) as e:
            # A client that gives up the handshake (an untrusted
            # certificate) ends its session, not the server.
            log.write("(failed: %s)\n" % e.__class__.__name__)
            log.flush()
            conn.close()


main()
