"""Reads back every export of the text-beyond-ASCII document with its real
reader and compares each text put in, after NFC.

  intl_exports_check.py TEXTS.json DATA_DIR

TEXTS.json holds subject, from, to (display names, also the chair's and
the attendee's), body, link and file (the attachment's name, whose bytes
are DATA_DIR/source.txt). Prints "ok
NAME" per file checked and a line per fault; exits 1 on any fault.
"""
import csv
import email
import email.header
import email.parser
import glob
import json
import mailbox
import os
import re
import subprocess
import sys
import unicodedata
import urllib.parse
import xml.dom.minidom
import zipfile
from email import policy

import html5lib
import icalendar

faults = []


def nfc(text):
    return unicodedata.normalize("NFC", text)


def fault(name, text):
    faults.append(f"{name}: {text}")


def html_text(markup, strict=False):
    doc = html5lib.HTMLParser(strict=strict, namespaceHTMLElements=False).parse(markup)
    # Blanks collapse, as a browser shows them: a line the renderer breaks is one space.
    return nfc(re.sub(r"[ \t\r\n]+", " ", "".join(doc.itertext())))


def expect_texts(name, found, wanted):
    if "?" in found or "\ufffd" in found:
        fault(name, "a '?' or a replacement character: " + found)
    for text in wanted:
        if nfc(text) not in found:
            fault(name, f"missing {text!r} in {found!r}")


def decoded_header(value):
    # RFC 2047 decoding: adjacent encoded words join without their blanks.
    return nfc(str(email.header.make_header(email.header.decode_header(value))))


def check_message(name, msg, texts, mail_fields):
    for part in msg.walk():
        for d in part.defects:
            fault(name, f"{part.get_content_type()}: {d!r}")
        for header, value in part.items():
            for d in getattr(value, "defects", ()):
                fault(name, f"{header}: {d!r}")
    for header, value in msg.raw_items():
        if any(ord(c) > 127 for c in value):
            fault(name, f"{header} is not ASCII: {value!r}")
    # Mail is seven-bit: text beyond ASCII travels in a transfer encoding.
    for part in msg.walk():
        if not part.is_multipart() and any(ord(c) > 127 for c in part.get_payload(decode=False)):
            fault(name, f"{part.get_content_type()} holds 8-bit text under "
                        f"{part.get('content-transfer-encoding', 'no transfer encoding')!r}")
    wanted = [texts["subject"]]
    found = decoded_header(msg.get("subject", ""))
    if mail_fields:
        for header, key, address in (("from", "from", "juergen@example.com"), ("to", "to", "sofia@example.org")):
            raw = dict((k.lower(), v) for k, v in msg.raw_items()).get(header, "")
            if msg[header] is None or [a.addr_spec for a in msg[header].addresses] != [address]:
                fault(name, f"{header} does not name {address}: {raw!r}")
            found += " " + decoded_header(raw.split("<")[0])
            wanted.append(texts[key])
    attached = [p for p in msg.walk() if not p.is_multipart() and nfc(
        p.get_filename() or os.path.basename(urllib.parse.unquote(p.get("content-location", "")))) == nfc(texts["file"])]
    if not attached or attached[0].get_payload(decode=True).replace(b"\r\n", b"\n") != SOURCE:
        fault(name, "no part carries the attachment under its name")
    html = [p for p in msg.walk() if p.get_content_type() == "text/html"]
    if not html:
        fault(name, "no text/html part")
    for part in html:
        found += " " + html_text(part.get_content())
    expect_texts(name, found, wanted + [texts["body"], texts["link"]])
    print("ok", name)


def read_message(path):
    with open(path, "rb") as f:
        return email.parser.BytesParser(policy=policy.default).parse(f)


def check_mail_files(data, texts):
    check_message("intl.eml", read_message(os.path.join(data, "intl.eml")), texts, True)
    mbox = os.path.join(data, "intl.mbox")
    with open(mbox, "rb") as f:
        enveloped = f.read(5) == b"From "
    messages = (list(mailbox.mbox(mbox, factory=lambda f: email.message_from_binary_file(f, policy=policy.default)))
                if enveloped else [read_message(mbox)])
    if len(messages) != 1:
        fault("intl.mbox", f"{len(messages)} messages")
    for msg in messages:
        check_message("intl.mbox", msg, texts, True)
    check_message("intl.mht", read_message(os.path.join(data, "intl.mht")), texts, False)
    for path in glob.glob(os.path.join(data, "coll_*.eml")) + glob.glob(os.path.join(data, "coll_*.mht")):
        check_message(os.path.basename(path), read_message(path), texts, path.endswith(".eml"))
    ascii_mail = os.path.join(data, "intl-ascii.eml")
    raw = open(ascii_mail, "rb").read()
    body = raw.split(b'charset="us-ascii"', 1)[-1]
    if any(b > 127 for b in body):
        fault("intl-ascii.eml", "a us-ascii part holds bytes beyond ASCII")
    check_message("intl-ascii.eml", read_message(ascii_mail), texts, True)
    # An appointment's mail carries its calendar as a part of its own.
    event = read_message(os.path.join(data, "intl-event.eml"))
    check_message("intl-event.eml", event, texts, False)
    calendars = [p for p in event.walk() if p.get_content_type() == "text/calendar"]
    if len(calendars) != 1:
        return fault("intl-event.eml", f"{len(calendars)} calendar parts")
    try:
        calendar = icalendar.Calendar.from_ical(calendars[0].get_payload(decode=True).decode("utf-8"))
    except (UnicodeDecodeError, ValueError) as e:
        return fault("intl-event.eml", f"the calendar part cannot be read: {e}")
    summaries = " ".join(nfc(str(c.get("summary", ""))) for c in calendar.walk() if c.name == "VEVENT")
    expect_texts("intl-event.eml", summaries, [texts["subject"]])


def check_mime_json(data, texts):
    tree = json.load(open(os.path.join(data, "intl-mime.json"), encoding="utf-8"))
    html = [e for e in tree["content"] if e.get("contentType", "").startswith("text/html")]
    if not html or 'charset="UTF-8"' not in html[0]["contentType"]:
        fault("intl-mime.json", "no text/html entry in UTF-8")
    found = " ".join(html_text(e.get("data", "")) for e in html)
    expect_texts("intl-mime.json", found, [texts["body"], texts["link"]])
    print("ok intl-mime.json")


def local_links(text):
    return [u.replace("&amp;", "&") for u in re.findall(r'''(?:src|href)\s*=\s*["']([^"']*)["']''', text)
            if not re.match(r"^[a-z]+:", u) and not u.startswith("#")]


def check_epub(name, path, title, page_texts, texts):
    # The attachment's icon: its name in UTF-8, spaces as "_", and ".gif".
    icon = nfc(texts["file"].replace(" ", "_") + ".gif")
    with zipfile.ZipFile(path) as z:
        if z.testzip() is not None:
            fault(name, "a corrupt entry")
        names = z.namelist()
        if not any(nfc(os.path.basename(n)) == icon for n in names):
            fault(name, f"no icon entry {icon!r} in {names!r}")
        found = ""
        for info in z.infolist():
            if any(ord(c) > 127 for c in info.filename) and not info.flag_bits & 0x800:
                fault(name, f"{info.filename!r} without the UTF-8 flag")
            if info.filename.endswith((".opf", ".ncx", ".xhtml", ".html")):
                text = z.read(info).decode("utf-8")  # fails the check when not UTF-8
                dom = xml.dom.minidom.parseString(text.encode("utf-8"))
                found += " " + nfc("".join(n.data for n in _text_nodes(dom)))
                folder = os.path.dirname(info.filename)
                for url in local_links(text):
                    target = os.path.normpath(os.path.join(folder, urllib.parse.unquote(url.split("#")[0])))
                    if target not in names:
                        fault(name, f"{info.filename} links no entry: {url}")
    expect_texts(name, found, [title] + page_texts)
    print("ok", name)


def check_page(name, path, texts):
    """A page on disk: its text, and every local link leading to a file, the
    attachment's under its own name with its own bytes."""
    markup = open(path, "rb").read().decode("utf-8")
    expect_texts(name, html_text(markup), [texts["body"], texts["link"]])
    attached = False
    for url in local_links(markup):
        target = os.path.join(os.path.dirname(path), urllib.parse.unquote(url.split("#")[0]))
        if not os.path.isfile(target):
            fault(name, f"{url!r} leads nowhere")
        elif nfc(os.path.basename(target)) == nfc(texts["file"]):
            attached = open(target, "rb").read() == SOURCE
    if not attached:
        fault(name, "no link leads to the attachment under its name")
    print("ok", name)


def _text_nodes(node):
    for child in node.childNodes:
        if child.nodeType == child.TEXT_NODE:
            yield child
        else:
            yield from _text_nodes(child)


def check_toc(data, texts):
    toc = open(os.path.join(data, "coll.html"), "rb").read().decode("utf-8")
    # The strict parse knows only the HTML5 document type.
    html5lib.HTMLParser(strict=True).parse(re.sub(r"^<!DOCTYPE[^>]*>", "<!DOCTYPE html>", toc))
    links = re.findall(r'<a href="([^"]+)">(.*?)</a>', toc)
    if len(links) != 1:
        fault("coll.html", f"{len(links)} links")
    for target, label in links:
        shown = html_text(label)
        if "&" in shown or not shown or not nfc(texts["subject"]).startswith(shown):
            fault("coll.html", f"the line {shown!r} is not the Subject's beginning")
        page = os.path.join(data, urllib.parse.unquote(target))
        if not os.path.exists(page):
            fault("coll.html", f"{target!r} leads nowhere")
        elif nfc(os.path.basename(page)) != nfc(texts["subject"]) + ".html":
            fault("coll.html", f"{target!r} is not named by the Subject")
        else:
            check_page(os.path.basename(page), page, texts)
    print("ok coll.html")


def xmllint(name, path):
    # Silent too: xmllint exits 0 on an entity a DTD it did not load might define.
    run = subprocess.run(["xmllint", "--noout", "--nonet", path], capture_output=True, text=True)
    if run.returncode != 0 or run.stderr.strip():
        fault(name, "xmllint: " + run.stderr.strip())


def check_ics(data, texts):
    raw = open(os.path.join(data, "intl.ics"), "rb").read()
    for line in raw.split(b"\r\n" if b"\r\n" in raw else b"\n"):
        if len(line) > 75:
            fault("intl.ics", f"a line of {len(line)} octets: {line!r}")
        try:
            line.decode("utf-8")
        except UnicodeDecodeError:
            fault("intl.ics", f"a fold splits a character or the line is not UTF-8: {line!r}")
    try:
        calendar = icalendar.Calendar.from_ical(raw.decode("utf-8"))
    except UnicodeDecodeError as e:
        return fault("intl.ics", f"not UTF-8: {e}")
    events = [c for c in calendar.walk() if c.name == "VEVENT"]
    if len(events) != 1:
        fault("intl.ics", f"{len(events)} events in {[c.name for c in calendar.walk()]}")
    for component in calendar.walk():
        for key in component:
            try:
                component.decoded(key)
            except Exception as e:
                fault("intl.ics", f"{component.name} {key} not decoded: {e!r}")
    for event in events:
        found = nfc(str(event.get("summary", ""))) + " " + nfc(str(event.get("description", "")))
        attendees = event.get("attendee", [])
        for attendee in attendees if isinstance(attendees, list) else [attendees]:
            found += " " + nfc(str(attendee.params.get("CN", "")))
        attached = event.get("attach", [])
        for attach in attached if isinstance(attached, list) else [attached]:
            found += " " + nfc(str(attach.params.get("X-FILENAME", "")))
        expect_texts("intl.ics", found, [texts["subject"], texts["body"], texts["link"], texts["from"], texts["to"],
                                         texts["file"]])
    print("ok intl.ics")


def check_view(data, texts):
    markup = open(os.path.join(data, "view.html"), "rb").read().decode("utf-8")
    labels = re.findall(r"charset=([^\"';\s]+)", markup)
    if labels != ["UTF-8"]:
        fault("view.html", f"the declared charset is {labels!r}, not UTF-8")
    expect_texts("view.html", html_text(markup), [texts["subject"], texts["from"]])
    print("ok view.html")


def check_data_exports(data, texts):
    """The collection's CSV, JSON and XML: one record of Subject, From and SendTo."""
    wanted = [texts["subject"], texts["from"], texts["to"]]
    with open(os.path.join(data, "coll.csv"), encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    if not rows or rows[0] != ["Subject", "From", "SendTo"] or len(rows) != 2:
        fault("coll.csv", f"rows {rows!r}")
    expect_texts("coll.csv", nfc(" ".join(rows[1] if len(rows) > 1 else [])), wanted)
    print("ok coll.csv")
    records = json.load(open(os.path.join(data, "coll.json"), encoding="utf-8"))["vorta-results"]["documents"]
    if len(records) != 1:
        fault("coll.json", f"{len(records)} records")
    expect_texts("coll.json", nfc(" ".join(str(r.get(k, "")) for r in records for k in ("Subject", "From", "SendTo"))),
                 wanted)
    print("ok coll.json")
    xml_path = os.path.join(data, "coll.xml")
    xmllint("coll.xml", xml_path)
    dom = xml.dom.minidom.parse(xml_path)
    found = " ".join(nfc("".join(n.data for n in _text_nodes(e))) for k in ("Subject", "From", "SendTo")
                     for e in dom.getElementsByTagName(k))
    expect_texts("coll.xml", found, wanted)
    print("ok coll.xml")


SOURCE = b""


def main():
    global SOURCE
    texts = json.load(open(sys.argv[1], encoding="utf-8"))
    data = sys.argv[2]
    SOURCE = open(os.path.join(data, "source.txt"), "rb").read()
    check_page("intl.html", os.path.join(data, "intl.html"), texts)
    check_page("intl.xhtml", os.path.join(data, "page", "intl.xhtml"), texts)
    xmllint("intl.xhtml", os.path.join(data, "page", "intl.xhtml"))
    check_mail_files(data, texts)
    check_mime_json(data, texts)
    check_epub("intl.epub", os.path.join(data, "intl.epub"), texts["subject"], [texts["body"], texts["link"]], texts)
    check_epub("coll.epub", os.path.join(data, "coll.epub"), "", [texts["body"], texts["link"]], texts)
    check_toc(data, texts)
    check_ics(data, texts)
    check_view(data, texts)
    check_data_exports(data, texts)
    for text in faults:
        print(text)
    sys.exit(1 if faults else 0)


main()
