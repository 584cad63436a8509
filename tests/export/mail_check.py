"""Checks of mail text through Python's email and mailbox packages
(policy=default), for the export tests.

  headers FILE            parse FILE as a header block; print each header as
                          "name: value" (decoded); fail on any defect
  message FILE            parse FILE as a message; print each leaf part's
                          type and payload; fail on any defect
  compare MESSAGE MBOX    MESSAGE's leaf payloads equal those of MBOX's first
                          message, neither has a defect
  mbox CASE FILE          write the fixture mbox CASE into FILE
"""
import email.parser
import mailbox
import sys
from email import policy
from email.message import EmailMessage


def parse(data):
    return email.parser.BytesParser(policy=policy.default).parsebytes(data)


def defects(msg):
    found = []
    for part in msg.walk():
        found += [f"{part.get_content_type()}: {d!r}" for d in part.defects]
        for name, value in part.items():
            found += [f"{name}: {d!r}" for d in getattr(value, "defects", ())]
    return found


def leaves(msg):
    """Each leaf part's type and decoded payload; text line ends as LF, since
    a text-mode stream writes CR LF."""
    found = []
    for p in msg.walk():
        if p.is_multipart():
            continue
        payload = p.get_payload(decode=True)
        if p.get_content_maintype() == "text":
            payload = payload.replace(b"\r\n", b"\n")
        found.append((p.get_content_type(), payload))
    return found


def fail(text):
    print(text)
    sys.exit(1)


def first_message(path):
    box = mailbox.mbox(path, factory=lambda f: email.parser.BytesParser(policy=policy.default).parse(f))
    return next(iter(box))


def message(subject, sender="Ann Lee <ann@example.com>", to="bob@example.com", **more):
    m = EmailMessage()
    m["From"] = sender
    m["To"] = to
    m["Subject"] = subject
    for name, value in more.items():
        m[name.replace("_", "-")] = value
    return m


def fixture(case):
    if case == "alternative":
        m = message("Plain and HTML", Cc="carl@example.com")
        m.set_content("Hello Bob,\nthe plain part.\n")
        m.add_alternative("<p>Hello <b>Bob</b></p>\n", subtype="html")
        return [m]
    if case == "mixed":
        m = message("With a file")
        m.set_content("See the file.\n")
        m.add_attachment(bytes(range(256)) * 3, maintype="application", subtype="octet-stream",
                         filename="data.bin")
        return [m]
    if case == "single":
        m = message("Just text", Sender="desk@example.com")
        m.set_content("One text part.\nTwo lines.\n")
        return [m]
    if case == "signature":
        m = message("Signed")
        m.set_content("Body text.\n-- \nAnn\n")
        m.add_alternative("<p>Body text.</p>\n<p>-- <br>Ann</p>\n", subtype="html")
        return [m]
    if case == "indented":
        m = message("Indented lines")
        m.set_content("List:\n    first\n\tsecond\n  - third\n")
        return [m]
    if case == "two":
        a = message("First of two")
        a.set_content("First message.\n")
        b = message("Second of two")
        b.set_content("Second message.\n")
        b.add_alternative("<p>Second</p>\n", subtype="html")
        return [a, b]
    raise SystemExit(f"unknown case {case}")


def main():
    mode = sys.argv[1]
    if mode == "headers":
        msg = parse(open(sys.argv[2], "rb").read() + b"\n")
        for name, value in msg.items():
            print(f"{name}: {value}")
        found = defects(msg)
        if found:
            fail("defects: " + "; ".join(found))
    elif mode == "message":
        msg = parse(open(sys.argv[2], "rb").read())
        for kind, payload in leaves(msg):
            print(kind, repr(payload))
        found = defects(msg)
        if found:
            fail("defects: " + "; ".join(found))
    elif mode == "compare":
        written = parse(open(sys.argv[2], "rb").read())
        original = first_message(sys.argv[3])
        found = defects(written) + defects(original)
        if found:
            fail("defects: " + "; ".join(found))
        if leaves(written) != leaves(original):
            fail(f"written {leaves(written)!r}\noriginal {leaves(original)!r}")
        print(len(leaves(written)), "parts equal")
    elif mode == "mbox":
        box = mailbox.mbox(sys.argv[3])
        for m in fixture(sys.argv[2]):
            box.add(m)
        box.flush()
        box.close()
    else:
        raise SystemExit(f"unknown mode {mode}")


main()
