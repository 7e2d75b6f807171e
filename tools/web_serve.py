"""Serves the browser build's site on 127.0.0.1 for make web-play.

    python3 tools/web_serve.py PORT SITE_DIR [LOCALE_DIR]

A port already taken, or not a port at all, is said in one line with the
way to choose another (make web-play WEB_PORT=N), and the status is 1. The
lines are in the player's language as the program's messages are, from the
same catalogue (LOCALE_DIR, the native build's po/locale).
"""
import errno
import functools
import gettext
import http.server
import os
import sys


def messages(locale_dir: str):
    """The catalogue's gettext for the language the C library's gettext
    would take: LANGUAGE's list unless the locale is C or POSIX, else the
    locale of the messages (LC_ALL, LC_MESSAGES, LANG)."""
    locale = next((os.environ[name] for name in ("LC_ALL", "LC_MESSAGES", "LANG") if os.environ.get(name)), "C")
    if locale in ("C", "POSIX") or not locale_dir:
        return gettext.NullTranslations().gettext
    languages = [language for language in os.environ.get("LANGUAGE", "").split(":") if language] or [locale]
    return gettext.translation("renda98", locale_dir, languages, fallback=True).gettext


def main() -> int:
    port_text, site = sys.argv[1], sys.argv[2]
    _ = messages(sys.argv[3] if len(sys.argv) > 3 else "")
    if not port_text.isdigit() or not 1 <= int(port_text) <= 65535:
        print("renda98: " + _("WEB_PORT must be a port number from 1 to 65535, not '%(port)s'") % {"port": port_text},
              file=sys.stderr)
        return 1
    port = int(port_text)
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=site)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        other = port + 1 if port < 65535 else port - 1
        if error.errno == errno.EADDRINUSE:
            said = _("port %(port)d is busy (another program serves on it); choose another with "
                     "make web-play WEB_PORT=%(other)d") % {"port": port, "other": other}
        else:
            said = _("port %(port)d cannot be served on: %(reason)s; choose another with "
                     "make web-play WEB_PORT=%(other)d") % {"port": port, "reason": error.strerror, "other": other}
        print("renda98: " + said, file=sys.stderr)
        return 1
    print("renda98: " + _("playing at http://127.0.0.1:%(port)d/ (Ctrl+C stops the server)") % {"port": port},
          flush=True)
    with server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
