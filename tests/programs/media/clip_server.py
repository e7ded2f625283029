#!/usr/bin/env python3
# A local HTTP server for the media tests: serves the files of the current
# folder on 127.0.0.1 (a port the system picks, written to the file named by
# the first argument). A name starting with "half-" is the file without that
# prefix announced whole but cut off halfway: the connection closes after
# half of its bytes.
import http.server
import os
import sys


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        name = os.path.basename(self.path)
        half = name.startswith("half-")
        path = name[5:] if half else name
        if not os.path.isfile(path):
            self.send_error(404)
            return
        data = open(path, "rb").read()
        self.send_response(200)
        self.send_header("Content-Type", "video/mp4")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data[: len(data) // 2] if half else data)
        self.wfile.flush()
        self.close_connection = True

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(sys.argv[1] + ".part", "w") as f:
    f.write(str(server.server_address[1]) + "\n")
os.rename(sys.argv[1] + ".part", sys.argv[1])
server.serve_forever()
