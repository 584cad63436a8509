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
# nor data.
import os
import re
import sys

import html5lib

from page_text import local_name, significant, tree_text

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


def missing_text(expected, got):
    """The place of the first character of `expected` that `got` lacks, as
    a subsequence, with some context; None when nothing is missing."""
    at = 0
    for i, c in enumerate(expected):
        at = got.find(c, at)
        if at < 0:
            return "text missing from %r on: %r" % (expected[max(0, i - 20):i], expected[i:i + 40])
        at += 1
    return None


def check(folder, name):
    page = open(os.path.join(folder, name + ".page.html"), "rb").read().decode("utf-8", "replace")
    text = open(os.path.join(folder, name + ".text.txt"), "rb").read().decode("utf-8", "replace")
    out = open(os.path.join(folder, name + ".out.html"), "rb").read().decode("utf-8", "replace")
    faults = []
    source = parse(page)
    lost = missing_text(significant(tree_text(source, SKIP)), significant(text))
    if lost:
        faults.append(lost)
    try:
        parse(out, strict=True)
    except Exception as error:  # html5lib raises ParseError with the position
        faults.append("rendering not strict HTML: %s" % error)
    targets = set(links(source))
    anchors = {e.get("id") for e in parse(out).iter() if local_name(e.tag)} | \
              {e.get("name") for e in parse(out).iter() if local_name(e.tag)}
    for link in links(parse(out)):
        if link in targets or link.startswith("data:"):
            continue
        if link.startswith("#") and link[1:] in anchors:
            continue
        faults.append("rendered link %r is none of the page's targets" % link)
    return faults


def main():
    folder = sys.argv[1]
    names = sorted(f[:-len(".page.html")] for f in os.listdir(folder) if f.endswith(".page.html"))
    for name in names:
        if not os.path.exists(os.path.join(folder, name + ".out.html")):
            continue
        faults = check(folder, name)
        line = "; ".join(faults) if faults else "ok"
        print("%s\t%s" % (name, re.sub(r"[\r\n\t]", " ", line)))


if __name__ == "__main__":
    main()
