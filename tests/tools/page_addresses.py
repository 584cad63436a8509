"""Prints every address of every HTML document an export wrote, each
read with its real reader: HTML files with html5lib, mail and web archives
(.eml, .mht) with Python's email (policy=default) and the pages of EPUB
packages from the zip.

  page_addresses.py FILE...

Prints "ADDR <file> <attribute> <value>" for each href, src, action,
background, poster, formaction, data and xlink:href, and "TEXT <file>
<text>" with the text of each document. Exits 1 when a file cannot be
read or a message has defects.
"""
import email
import sys
import zipfile
from email import policy

import html5lib

ATTRIBUTES = ("href", "src", "action", "background", "poster", "formaction", "data",
              "{http://www.w3.org/1999/xlink}href")
failed = False


def report(name, markup):
    tree = html5lib.parse(markup, namespaceHTMLElements=False)
    for element in tree.iter():
        for attribute in ATTRIBUTES:
            value = element.get(attribute)
            if value is not None:
                print("ADDR", name, attribute, value.replace("\n", "\\n").replace("\r", "\\r"))
    print("TEXT", name, " ".join("".join(tree.itertext()).split()))


def message_pages(name, data):
    global failed
    message = email.message_from_bytes(data, policy=policy.default)
    for part in message.walk():
        if part.defects:
            print("DEFECT", name, part.defects)
            failed = True
        if part.get_content_type() == "text/html":
            report(name, part.get_content())


for path in sys.argv[1:]:
    with open(path, "rb") as f:
        data = f.read()
    if path.endswith((".eml", ".mht")):
        message_pages(path, data)
    elif path.endswith(".epub"):
        with zipfile.ZipFile(path) as package:
            for entry in package.namelist():
                if entry.endswith((".xhtml", ".html", ".htm")):
                    report(path + "!" + entry, package.read(entry))
    else:
        report(path, data)
sys.exit(1 if failed else 0)
