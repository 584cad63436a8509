# Compares the text of a page as html5lib reads it with the text the
# cleaner's tree holds: white space (no-break space too) and control
# characters left out, and the content of elements read differently by
# design skipped. Arguments: page file, file of the cleaner's text (or, with
# a third argument "page", a second page whose text html5lib reads too).
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from page_text import page_text, significant  # noqa: E402

SKIP = {"script", "style", "title", "textarea", "select", "xmp", "listing", "plaintext", "noscript",
        "noframes", "iframe"}


def html5lib_text(page):
    return page_text(page, SKIP)


def main():
    page = open(sys.argv[1], "rb").read()
    ours = open(sys.argv[2], "rb").read()
    if len(sys.argv) > 3 and sys.argv[3] == "page":
        ours = html5lib_text(ours)
    else:
        ours = ours.decode("utf-8", "replace")
    theirs = significant(html5lib_text(page))
    mine = significant(ours)
    if theirs != mine:
        print("html5lib: " + theirs)
        print("cleaner:  " + mine)
        return 1
    return 0


sys.exit(main())
