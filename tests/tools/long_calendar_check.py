"""Reads back the calendar exports of long appointment bodies with
python3-icalendar (the .ics file, and the text/calendar part of the .eml
file read by Python's email with policy=default) and checks each against
what the body holds.

  long_calendar_check.py CASES.json DATA_DIR

CASES.json is a list of {"file", "description" (the plain description
whole, or null), "contains" (texts the plain description holds, each
"count" times), "html" (a piece of markup the HTML description holds
"count" times), "count", "longer" (the HTML description's least length in bytes:
the body is past what one buffer holds)}. Prints a line per fault; exits 1 on any.
"""
import email
import glob
import json
import os
import sys
from email import policy

import icalendar

faults = []


def calendar_of(path):
    if path.endswith(".ics"):
        return open(path, "rb").read()
    message = email.message_from_binary_file(open(path, "rb"), policy=policy.default)
    for part in message.walk():
        if part.defects:
            faults.append(f"{path}: {part.get_content_type()} defects {part.defects}")
    parts = [p for p in message.walk() if p.get_content_type() == "text/calendar"]
    if len(parts) != 1:
        faults.append(f"{path}: {len(parts)} calendar parts")
        return None
    return parts[0].get_content().encode("utf-8")


def check(case, data):
    path = os.path.join(data, case["file"])
    text = calendar_of(path)
    if text is None:
        return
    for line in text.split(b"\r\n"):
        if len(line) > 75:
            faults.append(f"{path}: a line of {len(line)} octets")
            break
    events = [c for c in icalendar.Calendar.from_ical(text).walk() if c.errors or c.name == "VEVENT"]
    for c in events:
        if c.errors:
            faults.append(f"{path}: {c.name} {c.errors}")
    if len(events) != 1:
        faults.append(f"{path}: {len(events)} events")
        return
    event = events[0]
    plain = str(event.get("DESCRIPTION", ""))
    markup = str(event.get("X-ALT-DESC", ""))
    if case["description"] is not None and plain.rstrip("\n") != case["description"].rstrip("\n"):
        at = next((i for i, (a, b) in enumerate(zip(plain, case["description"])) if a != b), min(len(plain), len(case["description"])))
        faults.append(f"{path}: description of {len(plain)} characters, {len(case['description'])} wanted; "
                      f"first difference at {at}: {plain[at:at + 40]!r}")
    for piece in case["contains"]:
        if plain.count(piece) != case["count"]:
            faults.append(f"{path}: {piece!r} {plain.count(piece)} times in the description, {case['count']} wanted")
    if markup.count(case["html"]) != case["count"]:
        faults.append(f"{path}: {case['html']!r} {markup.count(case['html'])} times in the HTML, {case['count']} wanted")
    if len(markup.encode("utf-8")) < case["longer"]:
        faults.append(f"{path}: an HTML description of {len(markup.encode())} bytes, at least {case['longer']} wanted")
    if not markup.rstrip().endswith("</html>"):
        faults.append(f"{path}: the HTML description ends {markup[-60:]!r}")


cases = json.load(open(sys.argv[1], encoding="utf-8"))
for case in cases:
    check(case, sys.argv[2])
for part in glob.glob(os.path.join(sys.argv[2], "*.part")) + glob.glob(os.path.join(sys.argv[2], ".*.part")):
    faults.append(f"left behind: {part}")
for f in faults:
    print(f)
sys.exit(1 if faults else 0)
