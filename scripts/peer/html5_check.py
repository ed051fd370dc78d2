#!/usr/bin/python3
"""Parses an HTML page with an HTML5 parser (Debian's python3-html5lib) and prints each
parse error as "line:column error-code"; exits with 1 when there was any, 2 when the
parser is missing. Usage: html5_check.py FILE.html"""
import sys

try:
    import html5lib
except ImportError:
    sys.stderr.write("html5_check: python3-html5lib is not installed\n")
    sys.exit(2)


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    parser = html5lib.HTMLParser(strict=False)
    parser.parse(data)
    for (line, col), code, params in parser.errors:
        detail = " ".join("%s=%s" % kv for kv in sorted((params or {}).items()))
        print("%d:%d %s %s" % (line, col, code, detail))
    sys.exit(1 if parser.errors else 0)


if __name__ == "__main__":
    main()
