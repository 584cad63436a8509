"""Reads back the outputs of intl_roads_test with their real readers and
compares every text put in, after NFC.

  intl_roads_check.py MODE DIR

DIR/texts.json holds the texts put in. MODE names the outputs:
  json    item0.json ... (GetJSON of one document each, in the order of the
          texts) and collection.json (GenerateJSON of all): each document's
          Subject is its text; long-*.json files hold one 70 KB Subject each
          (DIR/long.txt).
  csv     plain.csv (no Charset=, one Subject a row) read as UTF-8;
          attachments.csv and attachments-plain.csv (by attachments, with
          titles) whose ATTNAME is DIR/attachment.json's one name.
  blocks  blocks.txt (text read back): the texts in order, white space
          aside, and no replacement character.
  titles  epubs.json maps each EPUB to the dc:title its package document
          holds ("creator": the dc:creator of those made with options);
          toc.html (a collection's table of contents) links every text whole.
  encode  writes NAME.html of each case of cases.json ({name, encoding,
          bom, transport}) from NAME.utf8.html in the case's encoding, with a
          byte-order mark when asked; "[MALFORMED]" becomes the byte 0xFF.
  html    NAME.text.txt (the text imported from NAME.html) against the text
          of the body html5lib reads from NAME.html (with the transport
          encoding when the case has one), white space aside.
  faces   faces.html (a rendered page): each text is the font-family of
          the text of the element html5lib reads it on.
Prints a line per fault; exits 1 on any fault.
"""
import csv
import glob
import io
import json
import os
import sys
import unicodedata

faults = []


def nfc(text):
    return unicodedata.normalize("NFC", text)


def fault(text):
    faults.append(text)


def read_text(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError as error:
        fault(f"{os.path.basename(path)} is not UTF-8: {error}")
        return data.decode("utf-8", "replace")


def documents(name, text):
    try:
        doc = json.loads(text)
    except ValueError as error:
        fault(f"{name}: not JSON ({error}): {text[:200]!r}")
        return []
    # One document alone (GetFirstDoc) is its own object.
    if "vorta-results" not in doc:
        return [doc]
    return doc["vorta-results"]["documents"]


def subjects(name, text):
    return [nfc(d.get("Subject", "")) for d in documents(name, text)]


def check_json(folder, texts):
    for i, text in enumerate(texts):
        path = os.path.join(folder, f"item{i}.json")
        got = subjects(f"item{i}.json", read_text(path))
        if got != [nfc(text)]:
            fault(f"item{i}.json: {got!r}, not {nfc(text)!r}")
    if texts:
        got = subjects("collection.json", read_text(os.path.join(folder, "collection.json")))
        if sorted(got) != sorted(nfc(t) for t in texts):
            fault(f"collection.json: {got!r}")
    long_path = os.path.join(folder, "long.txt")
    if os.path.exists(long_path):
        long_text = nfc(read_text(long_path))
        paths = sorted(glob.glob(os.path.join(folder, "long-*.json")))
        if len(paths) != 4:
            fault(f"four outputs of the long Subject expected, found {[os.path.basename(p) for p in paths]}")
        for path in paths:
            got = subjects(os.path.basename(path), read_text(path))
            if got != [long_text]:
                fault(f"{os.path.basename(path)}: the long Subject comes back as "
                      f"{[len(g) for g in got]} characters, not {len(long_text)}")


def csv_rows(name, folder):
    return list(csv.reader(io.StringIO(read_text(os.path.join(folder, name)), newline="")))


def check_csv(folder, texts):
    rows = csv_rows("plain.csv", folder)
    got = sorted(nfc(r[0]) for r in rows if r)
    if got != sorted(nfc(t) for t in texts):
        fault(f"plain.csv: {got!r}")
    with open(os.path.join(folder, "attachment.json"), encoding="utf-8") as f:
        attachment = nfc(json.load(f)[0])
    for name in ("attachments.csv", "attachments-plain.csv"):
        rows = csv_rows(name, folder)
        if not rows or rows[0][0].lstrip("\ufeff") != "ATTNAME":
            fault(f"{name}: no ATTNAME column: {rows[:1]!r}")
            continue
        names = [nfc(r[0]) for r in rows[1:] if r and r[0]]
        if not any(n.endswith(attachment) for n in names):
            fault(f"{name}: no ATTNAME ends in {attachment!r}: {names!r}")


def check_blocks(folder, texts):
    text = nfc(read_text(os.path.join(folder, "blocks.txt")))
    if "\ufffd" in text:
        fault(f"blocks.txt holds a replacement character: {text!r}")
    # Blocks may be read back without a break between them; no character of
    # theirs may be lost or added (a no-break space that stayed included).
    squeezed = "".join(c for c in text if c not in " \t\r\n")
    wanted = "".join(c for c in nfc("".join(texts)) if c not in " \t\r\n")
    if squeezed != wanted:
        fault(f"blocks.txt: {squeezed!r}, not {wanted!r}")


BOMS = {"utf-8": b"\xef\xbb\xbf", "utf-16-le": b"\xff\xfe", "utf-16-be": b"\xfe\xff"}


def cases(folder):
    with open(os.path.join(folder, "cases.json"), encoding="utf-8") as f:
        return json.load(f)


def encode_files(folder, texts):
    for case in cases(folder):
        with open(os.path.join(folder, case["name"] + ".utf8.html"), encoding="utf-8") as f:
            page = f.read()
        parts = [p.encode(case["encoding"]) for p in page.split("[MALFORMED]")]
        data = b"\xff".join(parts)
        if case["bom"]:
            data = BOMS[case["encoding"]] + data
        with open(os.path.join(folder, case["name"] + ".html"), "wb") as f:
            f.write(data)


def squeezed(text):
    return "".join(c for c in nfc(text) if not c.isspace())


def check_html(folder, texts):
    import html5lib

    for case in cases(folder):
        name = case["name"]
        with open(os.path.join(folder, name + ".html"), "rb") as f:
            data = f.read()
        doc = html5lib.parse(data, treebuilder="etree", namespaceHTMLElements=False,
                             transport_encoding=case["transport"] or None)
        body = doc.find("body")
        wanted = squeezed("".join(body.itertext()) if body is not None else "")
        got = squeezed(read_text(os.path.join(folder, name + ".text.txt")))
        if got != wanted:
            fault(f"{name}: {got!r}, html5lib reads {wanted!r}")


def check_faces(folder, texts):
    import html5lib

    with open(os.path.join(folder, "faces.html"), "rb") as f:
        doc = html5lib.parse(f.read(), treebuilder="etree", namespaceHTMLElements=False)
    families = {}
    for element in doc.iter():
        style = element.get("style") or ""
        for declaration in style.split(";"):
            name, _, value = declaration.partition(":")
            if name.strip().lower() == "font-family":
                families.setdefault(nfc("".join(element.itertext())).strip(), nfc(value.strip().strip("'\"")))
    for text in texts:
        got = families.get(nfc("Text " + text))
        if got != nfc(text):
            fault(f"faces.html: the text of face {nfc(text)!r} has font-family {got!r}; all: {families!r}")


def check_titles(folder, texts):
    import html5lib
    import xml.dom.minidom
    import zipfile

    with open(os.path.join(folder, "epubs.json"), encoding="utf-8") as f:
        epubs = json.load(f)
    creator = nfc(epubs.pop("creator"))
    for name, title in epubs.items():
        with zipfile.ZipFile(os.path.join(folder, name)) as z:
            opf = next(n for n in z.namelist() if n.endswith(".opf"))
            doc = xml.dom.minidom.parseString(z.read(opf))
        def texts_of(tag):
            return [nfc("".join(n.data for n in e.childNodes if n.nodeType == n.TEXT_NODE))
                    for e in doc.getElementsByTagName(tag)]
        if texts_of("dc:title") != [nfc(title)]:
            fault(f"{name}: dc:title {texts_of('dc:title')!r}, not {nfc(title)!r}")
        if "option" in name and texts_of("dc:creator") != [creator]:
            fault(f"{name}: dc:creator {texts_of('dc:creator')!r}, not {creator!r}")
    with open(os.path.join(folder, "toc.html"), "rb") as f:
        toc = html5lib.parse(f.read(), treebuilder="etree", namespaceHTMLElements=False)
    links = [nfc("".join(a.itertext())) for a in toc.iter("a")]
    for text in texts:
        if nfc(text) not in links:
            fault(f"toc.html: no link {nfc(text)!r} in {links!r}")


def main():
    mode, folder = sys.argv[1], sys.argv[2]
    with open(os.path.join(folder, "texts.json"), encoding="utf-8") as f:
        texts = json.load(f)
    {"json": check_json, "csv": check_csv, "blocks": check_blocks, "encode": encode_files,
     "titles": check_titles, "faces": check_faces,
     "html": check_html}[mode](folder, texts)
    for line in faults:
        print(line)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
