"""Reads the pages of an EPUB package as XML and checks the direction each
text reads in: the Arabic texts of the right-to-left page right to left,
the Greek paragraph left to right, by the nearest dir attribute or
direction style of the element or its ancestors (none: left to right).

  epub_direction_check.py PACKAGE.epub

Prints a line per fault; exits 1 on any.
"""
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

RTL = ["عنوان الصفحة", "فقرة أولى", "رابط", "عنصر أول", "عنصر ثان", "خلية", "اقتباس"]
LTR = ["Ελληνικά από αριστερά"]
faults = []


def direction(path):
    for element in reversed(path):
        if element.get("dir") in ("rtl", "ltr"):
            return element.get("dir")
        found = re.search(r"direction\s*:\s*(rtl|ltr)", element.get("style", ""))
        if found:
            return found.group(1)
    return "ltr"


def walk(element, path, found):
    path = path + [element]
    for text in (element.text or "", ):
        for word in RTL + LTR:
            if word in text:
                found.setdefault(word, direction(path))
    for child in element:
        walk(child, path, found)
        for word in RTL + LTR:
            if child.tail and word in child.tail:
                found.setdefault(word, direction(path))


package = zipfile.ZipFile(sys.argv[1])
found = {}
for name in package.namelist():
    if name.endswith((".xhtml", ".html")) and "nav" not in name and "toc" not in name:
        walk(ET.fromstring(package.read(name)), [], found)
for word in RTL:
    if found.get(word) != "rtl":
        faults.append(f"{word!r} reads {found.get(word, 'nowhere')}")
for word in LTR:
    if found.get(word) != "ltr":
        faults.append(f"{word!r} reads {found.get(word, 'nowhere')}")
for f in faults:
    print(f)
sys.exit(1 if faults else 0)
