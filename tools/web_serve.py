"""Serves the browser build's site on 127.0.0.1 for make web-play.

    python3 tools/web_serve.py PORT SITE_DIR

A port already taken, or not a port at all, is said in one line with the
way to choose another (make web-play WEB_PORT=N), and the status is 1.
"""
import errno
import functools
import http.server
import sys


def main() -> int:
    port_text, site = sys.argv[1], sys.argv[2]
    if not port_text.isdigit() or not 1 <= int(port_text) <= 65535:
        print(f"renda98: WEB_PORT must be a port number from 1 to 65535, not '{port_text}'", file=sys.stderr)
        return 1
    port = int(port_text)
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=site)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            reason = "is busy (another program serves on it)"
        else:
            reason = f"cannot be served on: {error.strerror}"
        other = port + 1 if port < 65535 else port - 1
        print(f"renda98: port {port} {reason}; choose another with make web-play WEB_PORT={other}", file=sys.stderr)
        return 1
    print(f"renda98: playing at http://127.0.0.1:{port}/ (Ctrl+C stops the server)", flush=True)
    with server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
