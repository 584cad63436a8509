"""Fixture mails for the MIME readers, made by Python's email generator
(policy=default), and the checks of what the readers give.

  mbox CASE MBOX EXPECT  write the fixture mail CASE as the only message of
                         MBOX; write to EXPECT, as UTF-8, the get_content()
                         of its text/html part (else its text/plain part)
  html5 FILE             FILE (a page, or a fragment put into one) parses
                         with html5lib in strict mode
  json FILE              FILE is one JSON value; print it back compactly
"""
import base64
import email
import json
import mailbox
import sys
from email import policy
from email.message import EmailMessage

PNG = base64.b64decode(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==")
PAGE = "<!DOCTYPE html><html><head><title>t</title></head><body>{}</body></html>"


def base(subject):
    m = EmailMessage(policy=policy.default)
    m["From"] = "Ann Lee <ann@example.com>"
    m["To"] = "bob@example.com"
    m["Subject"] = subject
    return m


def inline_file(m, data, filename=None, subtype="pdf"):
    m.add_attachment(data, "application", subtype, disposition="inline", filename=filename)
    return m.get_payload()[-1]


def fixture(case):
    m = base(case)
    if case == "html_after_plain":
        m.set_content("Hello plain\nline two\n")
        m.add_alternative(PAGE.format("<p>Hello <b>HTML</b> caf\u00e9</p>"), subtype="html")
    elif case == "html_first":
        m.set_content(PAGE.format("<p>First HTML</p>"), subtype="html")
        m.add_alternative("the plain text\n")
    elif case == "plain_only":
        m.set_content("Just text\nsecond line < & >\n")
    elif case == "qp_latin1":
        m.set_content("caf\u00e9 au lait\n", charset="iso-8859-1", cte="quoted-printable")
    elif case == "base64_utf8":
        m.set_content(PAGE.format("<p>\u00fcber \u20ac \u6f22\u5b57</p>"), subtype="html", charset="utf-8",
                      cte="base64")
    elif case == "nbsp_utf8":
        m.set_content("a\u00a0b caf\u00e9\n", charset="utf-8", cte="quoted-printable")
    elif case == "nbsp_latin1":
        m.set_content("a\u00a0b\n", charset="iso-8859-1", cte="quoted-printable")
    elif case == "lone_cr":
        m.set_content(b"one\rtwo\r\nthree\r\n", "text", "plain", cte="base64")
        m.set_param("charset", "utf-8")
    elif case == "format_flowed":
        m.set_content("caf\u00e9 flowed\n", charset="iso-8859-1", cte="quoted-printable")
    elif case == "remote_image":
        m.set_content("plain instead\n")
        m.add_alternative(PAGE.format('<p><img src="http://example.com/x.png" alt="x"></p>'), subtype="html")
    elif case == "two_png":
        m.set_content(PAGE.format('<p><img src="cid:one@x" alt="1"><img src="cid:two@x" alt="2"></p>'),
                      subtype="html")
        m.add_related(PNG, "image", "png", cid="<one@x>")
        m.add_related(PNG + b"2", "image", "png", cid="<two@x>")
    elif case in ("svg", "bmp"):
        m.set_content(PAGE.format('<p><img src="cid:pic@x" alt="p"></p>'), subtype="html")
        if case == "svg":
            m.add_related(b"<svg xmlns='http://www.w3.org/2000/svg'/>", "image", "svg+xml", cid="<pic@x>")
        else:
            m.add_related(b"BM" + bytes(60), "image", "bmp", cid="<pic@x>")
    elif case == "pdf_2047":
        m.set_content("see the file\n")
        inline_file(m, b"%PDF-1.4 one", "r\u00e9sum\u00e9.pdf")
    elif case == "dotdot":
        m.set_content("see the file\n")
        inline_file(m, b"%PDF-1.4 two", "../x.pdf")
    elif case == "nameless":
        m.set_content("two files\n")
        inline_file(m, b"first", subtype="octet-stream")
        inline_file(m, b"second", subtype="octet-stream")
    else:
        raise SystemExit(f"unknown case {case}")
    return m


# Header lines the generator would write in another form, as mailers write them.
PATCHES = {
    "format_flowed": (b'Content-Type: text/plain; charset="iso-8859-1"; format="flowed"',
                      b"Content-Type: text/plain; charset=iso-8859-1; format=flowed"),
    "pdf_2047": (b"filename*=utf-8''r%C3%A9sum%C3%A9.pdf",
                 b'filename="=?UTF-8?B?' + base64.b64encode("r\u00e9sum\u00e9.pdf".encode()) + b'?="'),
}


def generated(case):
    m = fixture(case)
    if case == "format_flowed":
        m.set_param("format", "flowed")
    data = m.as_bytes()
    if case in PATCHES:
        old, new = PATCHES[case]
        if old not in data:
            raise SystemExit(f"{case}: no {old!r} in {data!r}")
        data = data.replace(old, new)
    return data, email.message_from_bytes(data, policy=policy.default)


def text_part(m):
    for kind in ("text/html", "text/plain"):
        for p in m.walk():
            if p.get_content_type() == kind and not p.is_attachment():
                return p
    return None


def main():
    mode = sys.argv[1]
    if mode == "mbox":
        data, m = generated(sys.argv[2])
        box = mailbox.mbox(sys.argv[3])
        box.add(data)
        box.flush()
        box.close()
        part = text_part(m)
        with open(sys.argv[4], "wb") as out:
            out.write(part.get_content().encode("utf-8") if part is not None else b"")
    elif mode == "html5":
        import html5lib
        text = open(sys.argv[2], encoding="utf-8").read()
        if not text.lstrip().lower().startswith("<!doctype"):
            text = PAGE.format("<p>" + text + "</p>")
        html5lib.HTMLParser(strict=True).parse(text)
    elif mode == "json":
        print(json.dumps(json.load(open(sys.argv[2], encoding="utf-8")), separators=(",", ":"),
                         ensure_ascii=False))
    else:
        raise SystemExit(f"unknown mode {mode}")


main()
