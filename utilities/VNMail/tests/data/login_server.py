"""IMAP or POP3 login server of the mail tests, on the protocol's fixed port
(143 or 110) of a loopback address of its own.

usage: login_server.py PROTOCOL FOLDER ADDRESSFILE USER PASSWORD [MODE]
PROTOCOL: imap or pop3.  MODE: ok (the account logs in) or refuse.
The address chosen (127.x.y.z) goes to ADDRESSFILE, or "skip: reason" when
the port cannot be bound.  A login creates FOLDER/logged-in; every line the
server reads goes to FOLDER/PROTOCOL.log.
"""
import os
import random
import socket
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


def main():
    protocol, folder, address_file, user, password = sys.argv[1:6]
    mode = sys.argv[6] if len(sys.argv) > 6 else "ok"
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
        with conn, conn.makefile("rwb") as io:
            def say(text):
                io.write(text.encode("latin-1") + b"\r\n")
                io.flush()

            say("* OK IMAP4rev1 ready" if protocol == "imap" else "+OK POP3 ready")
            pop_user = None
            for raw in io:
                line = raw.decode("latin-1").rstrip("\r\n")
                log.write(line + "\n")
                log.flush()
                words = line.split(" ")
                if protocol == "imap":
                    tag, command = words[0], (words[1].upper() if len(words) > 1 else "")
                    if command == "LOGIN":
                        if mode == "ok" and words[2:4] == [user, password]:
                            open(os.path.join(folder, "logged-in"), "w").close()
                            say("* CAPABILITY IMAP4rev1")
                            say(tag + " OK LOGIN completed")
                        else:
                            say(tag + " NO LOGIN failed")
                    elif command == "LOGOUT":
                        say("* BYE logging out")
                        say(tag + " OK LOGOUT completed")
                        break
                    else:
                        say(tag + " BAD unknown command")
                else:
                    command = words[0].upper()
                    if command == "USER":
                        pop_user = " ".join(words[1:])
                        say("+OK")
                    elif command == "PASS":
                        if mode == "ok" and pop_user == user and " ".join(words[1:]) == password:
                            open(os.path.join(folder, "logged-in"), "w").close()
                            say("+OK logged in")
                        else:
                            say("-ERR invalid login")
                    elif command == "QUIT":
                        say("+OK bye")
                        break
                    else:
                        say("-ERR unknown command")


main()
