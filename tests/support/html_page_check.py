# Checks imported pages against html5lib's reading of them. Argument: a
# folder of runs, each NAME.page.html (the page given to the import),
# NAME.text.txt (the text read back from the saved document) and
# NAME.out.html (the document rendered to HTML). Prints one line a run:
# "NAME<TAB>ok", or "NAME<TAB>" and the faults found, separated by "; ".
#
# Faults: text of the page's body missing from the text read back (white
# space, no-break spaces and control characters left out; extra text is
# allowed), a rendering that html5lib's strict mode refuses, and a rendered
# link that is neither one of the page's own targets, an in-page anchor
# nor data (percent-encoding aside).
import multiprocessing
import os
import re
import sys
from urllib.parse import unquote

import html5lib

from page_text import local_name, significant, tree_texts

# Elements whose content is no text of the page's body, or is not imported
# as text by design (form controls become fields).
SKIP = {"script", "style", "title", "textarea", "select", "datalist", "noscript", "template", "head"}
LINK_ATTRIBUTES = ("href", "src", "action", "background", "longdesc", "cite", "usemap")


def parse(data, strict=False):
    return html5lib.HTMLParser(strict=strict, namespaceHTMLElements=False).parse(data)


def links(doc):
    for e in doc.iter():
        if local_name(e.tag) is None:
            continue
        for name in LINK_ATTRIBUTES:
            value = e.get(name)
            if value is not None:
                yield value.strip()


def missing_text(pieces, got):
    """The first text piece of the page that the text read back lacks, with
    the piece before it; None when none is missing. Pieces are looked for in
    order, and anywhere when they moved (the cells of a row that a merged
    cell spans are read in another order)."""
    at = 0
    before = ""
    for piece in pieces:
        text = significant(piece)
        if not text:
            continue
        found = got.find(text, at)
        if found >= 0:
            at = found + len(text)
        elif got.find(text) < 0:
            return "text missing after %r: %r" % (before[-30:], text[:60])
        before = text
    return None


def check(folder, name):
    def read(suffix):
        return open(os.path.join(folder, name + suffix), "rb").read().decode("utf-8", "replace")

    faults = []
    source = parse(read(".page.html"))
    lost = missing_text(tree_texts(source, SKIP), significant(read(".text.txt")))
    if lost:
        faults.append(lost)
    out = read(".out.html")
    try:
        rendered = parse(out, strict=True)
    except Exception as error:  # html5lib raises ParseError with the position
        faults.append("rendering not strict HTML: %s" % error)
        rendered = parse(out)
    # A target and its percent-encoded form are one target.
    targets = {unquote(link) for link in links(source)}
    anchors = set()
    for e in rendered.iter():
        if local_name(e.tag):
            anchors.update(v for v in (e.get("id"), e.get("name")) if v)
    for link in links(rendered):
        if unquote(link) in targets or link.startswith("data:"):
            continue
        if link.startswith("#") and unquote(link[1:]) in anchors:
            continue
        faults.append("rendered link %r is none of the page's targets" % link)
    return name, faults


def main():
    folder = sys.argv[1]
    names = sorted(f[:-len(".page.html")] for f in os.listdir(folder)
                   if f.endswith(".page.html") and os.path.exists(os.path.join(folder, f[:-len(".page.html")] + ".out.html")))
    # Two processes: the pure-Python parser is the slow part of a large set.
    with multiprocessing.Pool(min(2, max(1, len(names)))) as pool:
        for name, faults in pool.starmap(check, [(folder, n) for n in names]):
            line = "; ".join(faults) if faults else "ok"
            print("%s\t%s" % (name, re.sub(r"[\r\n\t]", " ", line)))


if __name__ == "__main__":
    main()
