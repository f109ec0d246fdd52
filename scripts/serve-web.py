#!/usr/bin/env python3
"""Serves the browser game's folder (build-web/) for scripts/play.sh --web.

HTTP/1.1 with keep-alive; text, code and data gzip-compressed when the browser takes it (made
once per file version and kept); validators (ETag, Last-Modified) on every file, so a revalidation
costs a 304. Cache headers that suit the service worker: the page, the worker and the build's
files (their names do not change between builds) are revalidated on every fetch ("no-cache"),
the icons kept for a day. --cert/--key serve over TLS (a phone then has a secure context).
"""
import argparse
import email.utils
import gzip
import http.server
import os
import ssl
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}
COMPRESSED = {".html", ".js", ".wasm", ".data", ".webmanifest"}
LONG_LIVED = {".png"}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    gz_cache = {}  # (path, mtime, size) -> gzip bytes

    def log_message(self, fmt, *args):
        sys.stderr.write("%s %s\n" % (self.address_string(), fmt % args))

    def do_HEAD(self):
        self.serve(head=True)

    def do_GET(self):
        self.serve(head=False)

    def serve(self, head):
        name = self.path.split("?", 1)[0].split("#", 1)[0].lstrip("/") or "index.html"
        ext = os.path.splitext(name)[1]
        # Only the folder's own files, by plain name: no sub-folders, no dot files, no "..".
        if "/" in name or "\\" in name or name.startswith(".") or ext not in TYPES:
            return self.fail(404)
        path = os.path.join(self.root, name)
        try:
            st = os.stat(path)
            with open(path, "rb") as f:
                body = f.read()
        except OSError:
            return self.fail(404)
        etag = '"%x-%x"' % (int(st.st_mtime_ns), st.st_size)
        encoding = None
        if ext in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", ""):
            key = (path, st.st_mtime_ns, st.st_size)
            if key not in self.gz_cache:
                self.gz_cache[key] = gzip.compress(body, 9)
            body, encoding = self.gz_cache[key], "gzip"
            etag = etag[:-1] + '-gz"'
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(st.st_mtime, usegmt=True))
        self.send_header("Cache-Control", "public, max-age=86400" if ext in LONG_LIVED else "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if not head:
            self.wfile.write(body)

    def fail(self, code):
        self.send_response(code)
        self.send_header("Content-Length", "0")
        self.end_headers()


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("folder")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=8080)
    p.add_argument("--cert")
    p.add_argument("--key")
    a = p.parse_args()
    if not os.path.isfile(os.path.join(a.folder, "index.html")):
        sys.exit("serve-web: no index.html in %s (build it with scripts/build-web.sh)" % a.folder)
    Handler.root = a.folder
    server = http.server.ThreadingHTTPServer((a.host, a.port), Handler)
    if a.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(a.cert, a.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
