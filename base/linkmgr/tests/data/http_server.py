"""HTTP server for the download tests: files of a folder, plus a slow
stream (/slow) and a body without length (/nolength).

usage: http_server.py FOLDER PORTFILE
"""
import http.server
import os
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path.startswith("/slow"):
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(400 * 4096))
            self.end_headers()
            try:
                for _ in range(400):
                    self.wfile.write(b"s" * 4096)
                    self.wfile.flush()
                    time.sleep(0.05)
            except (BrokenPipeError, ConnectionResetError):
                pass
            return
        if self.path.startswith("/nolength"):
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.end_headers()
            self.wfile.write(b"n" * 5000)
            self.close_connection = True
            return
        super().do_GET()


def main():
    folder, port_file = sys.argv[1], sys.argv[2]
    os.chdir(folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    with open(port_file + ".part", "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(port_file + ".part", port_file)
    server.serve_forever()


main()
