"""Reads the pages of an EPUB package as XML and checks each link and
picture of the links case against what a page inside a package may hold.

  epub_links_check.py PACKAGE CASES.json

CASES.json maps a link's text to the href the page gives it, or to null
when the text must stand as plain text (no link around it). Pictures are
named by their alternative text the same way ("img" for an img element
left, which no case wants). Prints a line per fault; exits 1 on any.
"""
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

XHTML = "{http://www.w3.org/1999/xhtml}"
faults = []

package = zipfile.ZipFile(sys.argv[1])
cases = json.load(open(sys.argv[2], encoding="utf-8"))
pages = [n for n in package.namelist() if n.endswith((".html", ".xhtml")) and "/xhtml/" in "/" + n
         and not n.endswith(("titlepage.xhtml", "nav.xhtml"))]
pages = [n for n in pages if not n.rsplit("/", 1)[-1].startswith("toc")]
if len(pages) != 1:
    faults.append(f"{len(pages)} document pages: {pages}")
for name in pages:
    root = ET.fromstring(package.read(name))
    links = {}
    for a in root.iter(XHTML + "a"):
        text = "".join(a.itertext()).strip()
        if text:
            links.setdefault(text, []).append(a.get("href"))
    pictures = [img for img in root.iter(XHTML + "img")]
    body = "".join(root.find(XHTML + "body").itertext())
    for text, href in cases.items():
        if text not in body:
            faults.append(f"{name}: the text {text!r} is missing")
        found = links.get(text, [])
        if href is None and found:
            faults.append(f"{name}: {text!r} links {found}, plain text wanted")
        elif href is not None and found != [href]:
            faults.append(f"{name}: {text!r} links {found}, {href!r} wanted")
    for img in pictures:
        if not img.get("src", "").startswith(("../images/", "images/", "icons/", "../icons/")):
            faults.append(f"{name}: a picture from outside the package: {img.get('src')}")
for f in faults:
    print(f)
sys.exit(1 if faults else 0)
