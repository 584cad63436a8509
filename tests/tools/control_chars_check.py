"""Reads back the exports of a document whose texts hold every control
character, each with its own reader, and checks that the letters around the
controls came through.

  control_chars_check.py DATA_DIR

HTML pages (the document's and the collection's): html5lib strict; XHTML
and XML: xmllint --noout --nonet, silent; the iCalendar file:
python3-icalendar, whose values hold no escape it does not know (a
backslash left in) and no control but LF and TAB; the mail: Python's email
(policy=default) with no defects. Prints a line per fault; exits 1 on any.
"""
import email
import glob
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
from email import policy

import html5lib
import icalendar

WORDS = ["Ελληνικά Русский 中文 العربية 🎉", "Σύνδεσμος", "Ячейка", "表格", "Θέμα"]
faults = []


def letters(name, text, wanted):
    flat = re.sub(r"\s+", " ", text)
    for word in wanted:
        if word not in flat:
            faults.append(f"{name}: {word!r} missing")


def html_text(name, markup):
    # The strict parser knows only the HTML5 document type; a mail's part
    # may come without one.
    markup = re.sub(r"^\s*<!DOCTYPE[^>]*>", "", markup, flags=re.I)
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    try:
        return "".join(parser.parse("<!DOCTYPE html>" + markup).itertext())
    except Exception as e:
        faults.append(f"{name}: html5lib: {e} {parser.errors[:3]}")
        return ""


def html_page(path):
    letters(path, html_text(path, open(path, encoding="utf-8").read()), WORDS)


def xml_file(path, wanted):
    run = subprocess.run(["xmllint", "--noout", "--nonet", path], capture_output=True, text=True)
    if run.returncode != 0 or run.stdout or run.stderr:
        faults.append(f"{path}: xmllint: {run.stderr[:300]}")
        return
    letters(path, "".join(ET.parse(path).getroot().itertext()), wanted)


def calendar(path):
    cal = icalendar.Calendar.from_ical(open(path, "rb").read())
    events = [c for c in cal.walk() if c.name == "VEVENT"]
    for c in cal.walk():
        if c.errors:
            faults.append(f"{path}: {c.name} {c.errors}")
    if len(events) != 1:
        faults.append(f"{path}: {len(events)} events")
        return
    for key in ("SUMMARY", "LOCATION", "DESCRIPTION", "X-ALT-DESC"):
        value = str(events[0].get(key, ""))
        if re.search(r"\\[^\\;,nN]", value) or re.search(r"[\x00-\x08\x0b-\x1f\x7f]", value):
            faults.append(f"{path}: {key} holds an unknown escape or a control: {value[:120]!r}")
    letters(path, str(events[0].get("DESCRIPTION", "")), WORDS[:4])


def mail(path):
    message = email.message_from_binary_file(open(path, "rb"), policy=policy.default)
    text = ""
    for part in message.walk():
        if part.defects:
            faults.append(f"{path}: {part.get_content_type()} defects {part.defects}")
        if part.get_content_type() == "text/html":
            text = html_text(path + " (its HTML part)", part.get_content())
    letters(path, text, WORDS[:4])


data = sys.argv[1]
for page in [os.path.join(data, "c0.html")] + glob.glob(os.path.join(data, "coll_*.html")):
    html_page(page)
xml_file(os.path.join(data, "c0.xhtml"), WORDS[:1])
xml_file(os.path.join(data, "coll.xml"), ["Θέμα", "Αίθουσα"])
calendar(os.path.join(data, "c0.ics"))
mail(os.path.join(data, "c0.eml"))
if not glob.glob(os.path.join(data, "coll_*.html")):
    faults.append("no page of the collection's HTML export")
for f in faults:
    print(f)
sys.exit(1 if faults else 0)
