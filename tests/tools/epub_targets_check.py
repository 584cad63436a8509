"""Reads the document page of an EPUB package as XML and checks that each
in-page link of the cases leads where the page it came from led.

  epub_targets_check.py PACKAGE CASES.json

CASES.json maps a link's text to the text that starts at its target: the
link must be there with an href "#id", an element of the page must have
that id, and the page's text from that element on must start with the
target's text. No two elements may share an id. Prints a line per fault;
exits 1 on any.
"""
import collections
import json
import sys
import urllib.parse
import zipfile
import xml.etree.ElementTree as ET

XHTML = "{http://www.w3.org/1999/xhtml}"


def texts_from(root):
    """The page in document order: (element, text after its start) pairs
    and the page's text pieces, flattened into one list of (element or
    None, text)."""
    out = []

    def walk(e):
        out.append((e, e.text or ""))
        for child in e:
            walk(child)
            out.append((None, child.tail or ""))

    walk(root)
    return out


def main():
    package = zipfile.ZipFile(sys.argv[1])
    cases = json.load(open(sys.argv[2], encoding="utf-8"))
    pages = [n for n in package.namelist() if n.startswith("xhtml/") and n.endswith((".html", ".xhtml"))]
    faults = []
    if len(pages) != 1:
        faults.append(f"{len(pages)} document pages: {pages}")
    for name in pages:
        root = ET.fromstring(package.read(name))
        ids = collections.Counter(e.get("id") for e in root.iter() if e.get("id") is not None)
        faults += [f"{name}: the id {i!r} is there {n} times" for i, n in ids.items() if n > 1]
        flat = texts_from(root)
        links = {"".join(a.itertext()).strip(): a.get("href") for a in root.iter(XHTML + "a") if a.get("href")}
        for text, target in cases.items():
            href = links.get(text)
            if href is None or not href.startswith("#"):
                faults.append(f"{name}: {text!r} is no in-page link ({href!r})")
                continue
            wanted = urllib.parse.unquote(href[1:])
            at = next((k for k, (e, _) in enumerate(flat) if e is not None and e.get("id") == wanted), None)
            if at is None:
                faults.append(f"{name}: {text!r} links {href!r}, which no element has")
                continue
            after = "".join(t for _, t in flat[at:at + 40]).strip()
            if not after.startswith(target):
                faults.append(f"{name}: {text!r} leads to {after[:60]!r}, not {target!r}")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
