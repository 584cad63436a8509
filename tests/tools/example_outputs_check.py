"""Reads every file an example wrote with the reader of its kind.

  example_outputs_check.py DIR VNU_JAR

XHTML, XML, RSS, OPF and NCX files: xmllint --noout --nonet, silent (no
DTD is loaded: the five XML entities are all a page may name), RSS also
feedparser; an XHTML page named .html as XHTML; HTML pages: html5lib strict and the Nu checker (errors), the
legacy document type the renderer writes read as HTML5's (html5lib knows
no other, and Nu calls it quirky); EPUB packages: epubcheck
--failonwarnings; iCalendar: python3-icalendar with no component errors;
CSV: Python's csv (strict); JSON: Python's json; EML, MHT: Python's email
(policy=default, no defects); MBOX: Python's mailbox, each message the
same; zip: unzip -tq. Prints "checked N files" and a line per fault;
exits 1 on any fault.
"""
import csv
import email
import io
import json
import mailbox
import os
import subprocess
import re
import sys
import tempfile
from email import policy

import feedparser
import html5lib
import icalendar

XML = {".xhtml", ".xml", ".rss", ".opf", ".ncx"}
HTML = {".html", ".htm"}
LEGACY_DOCTYPE = re.compile(rb'^<!DOCTYPE html PUBLIC "-//W3C//DTD HTML 4\.01 Transitional//EN">', re.I)

faults = []


def fault(path, text):
    faults.append(f"{os.path.relpath(path, sys.argv[1])}: {text}")


def run(path, command, quiet=False):
    """A fault when the command fails, or, with `quiet`, says anything: xmllint
    exits 0 on an entity that a DTD it did not load might define."""
    done = subprocess.run(command, capture_output=True, text=True, errors="replace")
    said = (done.stdout + done.stderr).strip()
    if done.returncode != 0 or (quiet and said):
        fault(path, said[:2000] or f"exit {done.returncode}")


def message_defects(path, message):
    for part in message.walk():
        if part.defects:
            fault(path, f"{part.get_content_type()}: {part.defects}")


def check(path, html_pages):
    ext = os.path.splitext(path)[1].lower()
    if ext in XML:
        run(path, ["xmllint", "--noout", "--nonet", path], quiet=True)
        if ext == ".rss":
            feed = feedparser.parse(path)
            if feed.bozo:
                fault(path, f"feedparser: {feed.bozo_exception}")
    elif ext in HTML:
        head = open(path, "rb").read(400)
        if head.startswith(b"<?xml") or b"-//W3C//DTD XHTML" in head:
            run(path, ["xmllint", "--noout", "--nonet", path], quiet=True)  # an XHTML page with an .html name
        else:
            html_pages.append(path)
    elif ext == ".epub":
        run(path, ["java", "-XX:TieredStopAtLevel=1", "-XX:+UseSerialGC", "-jar", "/usr/share/java/epubcheck.jar",
                   "--failonwarnings", path])
    elif ext == ".zip":
        run(path, ["unzip", "-tq", path])
    elif ext == ".ics":
        for c in icalendar.Calendar.from_ical(open(path, "rb").read()).walk():
            if c.errors:
                fault(path, f"{c.name}: {c.errors}")
    elif ext == ".csv":
        data = open(path, "rb").read()
        try:
            text = data.decode("utf-8")
        except UnicodeDecodeError:
            text = data.decode("latin-1")
        try:
            list(csv.reader(io.StringIO(text, newline=""), strict=True))
        except csv.Error as e:
            fault(path, f"csv: {e}")
    elif ext == ".json":
        try:
            json.load(open(path, encoding="utf-8"))
        except ValueError as e:
            fault(path, f"json: {e}")
    elif ext in (".eml", ".mht"):
        message_defects(path, email.message_from_binary_file(open(path, "rb"), policy=policy.default))
    elif ext == ".mbox":
        box = mailbox.mbox(path, factory=lambda f: email.message_from_binary_file(f, policy=policy.default),
                           create=False)
        for message in box:
            message_defects(path, message)
    else:
        return False
    return True


def main():
    folder, vnu = sys.argv[1], sys.argv[2]
    html_pages = []
    count = 0
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            count += check(os.path.join(root, name), html_pages)
    with tempfile.TemporaryDirectory() as pages:
        copies = {}
        for i, path in enumerate(html_pages):
            data = LEGACY_DOCTYPE.sub(b"<!DOCTYPE html>", open(path, "rb").read())
            try:
                html5lib.HTMLParser(strict=True).parse(data)
            except Exception as e:  # html5lib strict raises ParseError
                fault(path, f"html5lib: {e}")
            copy = os.path.join(pages, f"{i}.html")
            open(copy, "wb").write(data)
            copies[copy] = os.path.relpath(path, folder)
        if copies:
            done = subprocess.run(["java", "-jar", vnu, "--errors-only", "--format", "gnu"] + list(copies),
                                  capture_output=True, text=True, errors="replace")
            for line in (done.stdout + done.stderr).splitlines():
                for copy, name in copies.items():
                    line = line.replace("file:" + copy, name)
                if line.strip():
                    faults.append("vnu: " + line)
    for f in faults:
        print(f)
    print(f"checked {count} files")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
