# Parses a page with html5lib in strict mode: exit status 1 and the parse
# error on the first fault. Argument: the page file.
import sys

import html5lib


def main():
    data = open(sys.argv[1], "rb").read()
    try:
        html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data, transport_encoding="utf-8")
    except Exception as error:  # html5lib raises ParseError with the position
        print("html5lib strict: %s" % error)
        return 1
    return 0


sys.exit(main())
