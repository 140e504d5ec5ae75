#!/usr/bin/env python3
"""Serves the browser build's page on 127.0.0.1 only: the four files of the page, nothing else of the build tree."""
import argparse
import hashlib
import http.server
import os
import sys

PAGE_FILES = {
    "/": ("index.html", "text/html; charset=utf-8"),
    "/index.html": ("index.html", "text/html; charset=utf-8"),
    "/index.js": ("index.js", "text/javascript"),
    "/index.wasm": ("index.wasm", "application/wasm"),
    "/index.data": ("index.data", "application/octet-stream"),
}


def accepts_gzip(header):
    for part in header.split(","):
        name, _, parameters = part.strip().partition(";")
        if name.strip().lower() == "gzip":
            return parameters.replace(" ", "") not in ("q=0", "q=0.0", "q=0.00", "q=0.000")
    return False


def handler_for(folder):
    class PageHandler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.send_page(with_body=True)

        def do_HEAD(self):
            self.send_page(with_body=False)

        def send_page(self, with_body):
            entry = PAGE_FILES.get(self.path.split("?", 1)[0])
            if entry is None:
                self.send_error(404)
                return
            path = os.path.join(folder, entry[0])
            # The build writes a gzip copy beside each file; a static host can serve the same pair.
            gzipped = accepts_gzip(self.headers.get("Accept-Encoding", "")) and os.path.isfile(path + ".gz")
            try:
                with open(path + ".gz" if gzipped else path, "rb") as file:
                    body = file.read()
            except OSError:
                self.send_error(404)
                return
            tag = '"%s%s"' % (hashlib.sha256(body).hexdigest()[:32], "-gz" if gzipped else "")
            if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
                self.send_response(304)
                self.send_header("ETag", tag)
                self.end_headers()
                return
            self.send_response(200)
            self.send_header("Content-Type", entry[1])
            self.send_header("Content-Length", str(len(body)))
            if gzipped:
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            if with_body:
                self.wfile.write(body)

        def log_message(self, format, *args):
            if os.environ.get("TOBBLE_SERVE_QUIET") != "1":
                sys.stderr.write("serve: " + (format % args) + "\n")

    return PageHandler


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    options = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler_for(options.folder))
    print("serve: http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
