# Compares the text of a page as html5lib reads it with the text the
# cleaner's tree holds: white space (no-break space too) and control
# characters left out, and the content of elements read differently by
# design skipped. Arguments: page file, file of the cleaner's text (or, with
# a third argument "page", a second page whose text html5lib reads too).
import sys

import html5lib

SKIP = {"script", "style", "title", "textarea", "select", "xmp", "listing", "plaintext", "noscript",
        "noframes", "iframe"}


def significant(text):
    return "".join(c for c in text
                   if not (c.isspace() or c == "\xa0" or ord(c) < 32 or 0x7F <= ord(c) <= 0x9F))


def html5lib_text(page):
    doc = html5lib.parse(page, treebuilder="etree", namespaceHTMLElements=False, transport_encoding="utf-8")
    out = []
    stack = [("element", doc)]
    while stack:
        kind, item = stack.pop()
        if kind == "text":
            out.append(item)
            continue
        tag = item.tag if isinstance(item.tag, str) else None
        if tag is None or tag.split("}")[-1] in SKIP:
            continue
        for child in reversed(list(item)):
            stack.append(("text", child.tail or ""))
            stack.append(("element", child))
        out.append(item.text or "")
    return "".join(out)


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
