#!/usr/bin/env python3
"""Serves the browser build's folder on 127.0.0.1 the way a web host should: the right types
(application/wasm), gzip for clients that take it (files compressed once, kept beside the
originals), and no caching of the page's own files during development.

    python3 platform/web/serve.py DIR [--port 8080] [--host 127.0.0.1]
"""
import argparse
import gzip
import http.server
import os
import shutil
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".html": "text/html; charset=utf-8", ".png": "image/png"}


def compressed(path):
    """The .gz copy of a file, made again when the file is newer."""
    gz = path + ".gz"
    if not os.path.exists(gz) or os.path.getmtime(gz) < os.path.getmtime(path):
        tmp = gz + ".tmp"
        with open(path, "rb") as src, gzip.open(tmp, "wb", compresslevel=9) as dst:
            shutil.copyfileobj(src, dst)
        os.replace(tmp, gz)
    return gz


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        if not os.path.isfile(path) or path.endswith(".gz"):
            self.send_error(404, "not found")
            return None
        send = path
        gzipped = "gzip" in self.headers.get("Accept-Encoding", "") and ext in TYPES
        if gzipped:
            send = compressed(path)
        f = open(send, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        if os.environ.get("ZARVOK_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A tab closed in the middle of a download is no error of the server's.
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("dir")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--host", default="127.0.0.1")
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "index.html")):
        sys.exit(f"serve.py: {a.dir} holds no index.html (build it with scripts/web.sh)")
    os.chdir(a.dir)
    server = Server((a.host, a.port), Handler)
    print(f"Zarvok in the browser: http://{a.host}:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
