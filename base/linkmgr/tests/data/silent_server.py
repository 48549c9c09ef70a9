"""A server that accepts connections and never answers: it holds each one
open without a word until the client goes.

usage: silent_server.py FOLDER PORTFILE
"""
import os
import socket
import sys


def main():
    port_file = sys.argv[2]
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    with open(port_file + ".part", "w") as f:
        f.write(str(server.getsockname()[1]))
    os.rename(port_file + ".part", port_file)
    held = []
    while True:
        connection, _ = server.accept()
        held.append(connection)


main()
