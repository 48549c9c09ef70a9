"""FTP server for the session tests, on a free port of 127.0.0.1.

usage: ftp_server.py FOLDER PORTFILE MODE USER PASSWORD
MODE: write (store and replace), noreplace (store new files only),
readonly.  The user logs in with the password; anonymous logins get the
same rights.
"""
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class NoReplaceHandler(FTPHandler):
    def ftp_STOR(self, file, mode="w"):
        if os.path.exists(file):
            self.respond("553 Not replacing an existing file.")
            return
        return super().ftp_STOR(file, mode)


def main():
    folder, port_file, mode, user, password = sys.argv[1:6]
    logging.basicConfig(level=logging.ERROR)
    perm = "elr" if mode == "readonly" else "elradfmw"
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, folder, perm=perm)
    authorizer.add_anonymous(folder, perm=perm)
    handler = NoReplaceHandler if mode == "noreplace" else FTPHandler
    handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), handler)
    with open(port_file + ".part", "w") as f:
        f.write(str(server.socket.getsockname()[1]))
    os.rename(port_file + ".part", port_file)
    server.serve_forever()


main()
