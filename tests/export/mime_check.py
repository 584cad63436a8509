"""Checks of MIME export output (policy=default), for the export tests.

  message FILE   parse FILE as a message: print "subject: ..." (decoded),
                 then each part as "type [boundary]" in walk order and each
                 leaf's decoded payload length; fail on any defect, also of
                 the address headers
  json FILE      parse FILE as JSON: print the content entries' types
  ics FILE       parse FILE as iCalendar (component errors too): print the
                 component names
  calendar FILE  parse FILE as a message without defects and its text/calendar
                 part, decoded from its transfer encoding and charset, as
                 iCalendar: print "summary: ..." of each event
"""
import email.parser
import json
import sys
from email import policy


def fail(text):
    print(text)
    sys.exit(1)


def message(path):
    data = open(path, "rb").read()
    msg = email.parser.BytesParser(policy=policy.default).parsebytes(data)
    found = []
    for part in msg.walk():
        found += [f"{part.get_content_type()}: {d!r}" for d in part.defects]
        for name, value in part.items():
            found += [f"{name}: {d!r}" for d in getattr(value, "defects", ())]
    print("subject:", msg["subject"])
    for name in ("from", "to", "cc", "mime-version", "message-id", "date"):
        if msg[name] is not None:
            print(f"{name}: {msg[name]}")
    for part in msg.walk():
        if part.is_multipart():
            print(part.get_content_type(), part.get_param("boundary"))
        else:
            payload = part.get_payload(decode=True) or b""
            print(part.get_content_type(), len(payload), payload[:400])
    if found:
        fail("defects: " + "; ".join(found))


def json_check(path):
    tree = json.load(open(path, encoding="utf-8"))
    for entry in tree["content"]:
        print(entry.get("contentType"), entry.get("boundary", "-"), len(entry.get("data", "")))


def ics_check(path):
    import icalendar
    cal = icalendar.Calendar.from_ical(open(path, "rb").read())
    for comp in cal.walk():
        if getattr(comp, "errors", None):
            fail(f"{comp.name}: {comp.errors}")
        print(comp.name)


def calendar(path):
    import icalendar
    msg = email.parser.BytesParser(policy=policy.default).parsebytes(open(path, "rb").read())
    found = [f"{part.get_content_type()}: {d!r}" for part in msg.walk() for d in part.defects]
    if found:
        fail("defects: " + "; ".join(found))
    for part in msg.walk():
        if part.get_content_type() == "text/calendar":
            for event in icalendar.Calendar.from_ical(part.get_content()).walk("VEVENT"):
                print("summary:", event["SUMMARY"])


mode = sys.argv[1]
{"message": message, "json": json_check, "ics": ics_check, "calendar": calendar}[mode](sys.argv[2])
