"""Checks of MIME messages with related and attached parts (policy=default).

  message FILE OUTDIR  parse FILE as a message; fail on any defect of the
                       message, a part or a header; fail when a "cid:"
                       reference of an HTML part names no part. Print one
                       tab-separated line per leaf: index, type, Content-ID, disposition,
                       file name, payload length; the decoded payload of
                       leaf N goes to OUTDIR/N.
  lax FILE OUTDIR      the same, without the cid: reference check
  structure FILE -     parse FILE as a message without defects; print its
                       tree: one line per part, indented by depth, with the
                       type and, for a multipart, its preamble's length
  json FILE OUTDIR     parse FILE as JSON; print one line per content entry
                       (index, type, Content-ID, data length) and decode the
                       base64 data of each image or attachment entry to
                       OUTDIR/N.
"""
import base64
import email.parser
import json
import os
import re
import sys
from email import policy


def fail(text):
    print(text)
    sys.exit(1)


def message(path, out, lax=False):
    data = open(path, "rb").read()
    msg = email.parser.BytesParser(policy=policy.default).parsebytes(data)
    found = []
    for part in msg.walk():
        found += [f"{part.get_content_type()}: {d!r}" for d in part.defects]
        for name, value in part.items():
            found += [f"{name}: {d!r}" for d in getattr(value, "defects", ())]
    if found:
        fail("defects: " + "; ".join(found))
    ids, refs = set(), set()
    index = 0
    for part in msg.walk():
        if part.is_multipart():
            continue
        payload = part.get_payload(decode=True) or b""
        cid = (part.get("content-id") or "").strip()
        if cid:
            ids.add(cid.strip("<>"))
        if part.get_content_type() == "text/html":
            refs.update(re.findall(r'cid:([^"\'\s>]+)', payload.decode("latin-1")))
        open(os.path.join(out, str(index)), "wb").write(payload)
        print(index, part.get_content_type(), cid or "-", part.get_content_disposition() or "-",
              part.get_filename() or "-", len(payload), sep="\t")
        index += 1
    missing = sorted(r for r in refs if r not in ids)
    if missing and not lax:
        fail("cid references without a part: " + ", ".join(missing))


def structure(path, _):
    msg = email.parser.BytesParser(policy=policy.default).parsebytes(open(path, "rb").read())

    def walk(part, depth):
        if part.defects:
            fail(f"defects: {part.defects!r}")
        line = "  " * depth + part.get_content_type()
        if part.is_multipart():
            line += f" preamble={len((part.preamble or '').strip())}"
        print(line)
        if part.is_multipart():
            for sub in part.get_payload():
                walk(sub, depth + 1)

    walk(msg, 0)


def json_check(path, out):
    tree = json.load(open(path, encoding="utf-8"))
    for index, entry in enumerate(tree["content"]):
        kind = entry.get("contentType", "")
        data = entry.get("data", "")
        if entry.get("contentTransferEncoding") == "base64" and (kind.startswith("image/") or "name=" in kind):
            open(os.path.join(out, str(index)), "wb").write(base64.b64decode(data))
        print(index, kind.split(";")[0], entry.get("contentID", "-"), len(data), sep="\t")


def lax_message(path, out):
    message(path, out, lax=True)


{"message": message, "lax": lax_message, "structure": structure, "json": json_check}[sys.argv[1]](sys.argv[2], sys.argv[3])
