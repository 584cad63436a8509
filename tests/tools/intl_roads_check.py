"""Reads back the outputs of intl_roads_test with their real readers and
compares every text put in, after NFC.

  intl_roads_check.py MODE DIR

DIR/texts.json holds the texts put in. MODE names the outputs:
  json    item0.json ... (GetJSON of one document each, in the order of the
          texts) and collection.json (GenerateJSON of all): each document's
          Subject is its text; long.json files hold one 70 KB Subject each
          (DIR/long.txt).
  csv     plain.csv (no Charset=, one Subject a row) read as UTF-8;
          attachments.csv and attachments-plain.csv (by attachments, with
          titles) whose ATTNAME is DIR/attachment.json's one name.
  blocks  blocks.txt (text read back): the texts in order, white space
          aside, and no replacement character.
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
    return doc["vorta-results"]["documents"]


def subjects(name, text):
    return [nfc(d.get("Subject", "")) for d in documents(name, text)]


def check_json(folder, texts):
    for i, text in enumerate(texts):
        path = os.path.join(folder, f"item{i}.json")
        got = subjects(f"item{i}.json", read_text(path))
        if got != [nfc(text)]:
            fault(f"item{i}.json: {got!r}, not {nfc(text)!r}")
    got = subjects("collection.json", read_text(os.path.join(folder, "collection.json")))
    if sorted(got) != sorted(nfc(t) for t in texts):
        fault(f"collection.json: {got!r}")
    long_path = os.path.join(folder, "long.txt")
    if os.path.exists(long_path):
        long_text = nfc(read_text(long_path))
        for path in sorted(glob.glob(os.path.join(folder, "long-*.json"))):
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


def main():
    mode, folder = sys.argv[1], sys.argv[2]
    with open(os.path.join(folder, "texts.json"), encoding="utf-8") as f:
        texts = json.load(f)
    {"json": check_json, "csv": check_csv, "blocks": check_blocks}[mode](folder, texts)
    for line in faults:
        print(line)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
