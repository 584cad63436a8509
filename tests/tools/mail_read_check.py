"""Messages imported by the library against what Python's email reads.

Usage:
  mail_read_check.py make DIR      writes the fixture messages into DIR
  mail_read_check.py check DIR     compares what the library read
  mail_read_check.py pyread FILE   the defects Python's email finds
  mail_read_check.py pagetext FILE the text of a page as html5lib reads it
                                   (its title on the first line)
  mail_read_check.py png FILE      writes a PNG of 160 x 160 noise (77 KB)
  mail_read_check.py sent FILE     what Python's email reads of a message
                                   sent out: one "Header<TAB>value" line
                                   per address of To and Cc, the Subject,
                                   "File<TAB>name<TAB>bytes<TAB>sha256"
                                   per attachment, "Defects<TAB>count"

For `check`, DIR holds NAME.msg (the message as imported) and the
library's reading: NAME.text (GetAsText), NAME.chunk (the UnformattedText of a chunk
over the whole item, read first), NAME.html (GenerateHTML),
NAME.headers (one "Item<TAB>value" line per header item, PostedDate in
UTC), NAME.files/ (the note's attachments), NAME.names (their names, one a
line), NAME.out.eml and NAME.fields.eml (the imported document sent out
again with ExportToMime, with the default options and with
UseMailFields='Yes'). A message comes through whole
when its text, its headers, its date and its files are Python's (text
with white space collapsed, a message inside the message read in place
as its From, Subject and Date and its own text, files byte for byte), its
page parses with html5lib in strict mode, has a body, shows every word of
the text and leaves no cid: unresolved, and both messages sent out again
are whole.
Prints one line per fault, "N of M messages whole, Date included", "K of
M sent out again whole" (the messages both exports sent out keep the text,
the files, To, Cc, the Subject and the Date) and the messages Python
itself reads with defects; exits 1 when a message that Python reads
without defects is not whole.
"""
import base64
import codecs
import datetime
import email
import email.errors
import email.header
import email.encoders
import email.policy
import email.utils
import glob
import os
import re
import sys
from email.message import EmailMessage
from email.mime.application import MIMEApplication
from email.mime.image import MIMEImage
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText

import html5lib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from render_corpus_check import reader_text  # noqa: E402

TEXT = 'Grüße, Ελληνικά, Русский, 中文, عربي 😀'
P = email.policy.default
GIF = base64.b64decode('R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==')


def envelope(msg):
    return b'From sender@example.com Thu Dec 17 10:00:00 2026\n' + msg.as_bytes(policy=email.policy.SMTP).replace(
        b'\r\n', b'\n')


def base(msg, subject):
    msg['From'] = 'Jürgen Müller <j@example.de>'
    msg['To'] = 'Ann Lee <ann@example.com>, 张三 <z@example.cn>'
    msg['Cc'] = 'carl@example.com'
    msg['Subject'] = subject
    return msg


def plain(text=TEXT, charset='utf-8'):
    return MIMEText(text, 'plain', charset, policy=P)


def fixtures():
    out = {}
    m = EmailMessage()
    base(m, 'Plain ' + TEXT)
    m.set_content('Hello,\n' + TEXT + '\n')
    out['plain'] = m
    m = EmailMessage()
    base(m, 'HTML only')
    m.set_content('<p>Only <b>HTML</b>: ' + TEXT + '</p>', subtype='html')
    out['html_only'] = m
    m = EmailMessage()
    base(m, 'Alternative')
    m.set_content('Plain side: ' + TEXT)
    m.add_alternative('<p>HTML side: ' + TEXT + '</p>', subtype='html')
    out['alternative'] = m
    m = base(MIMEMultipart('mixed', policy=P), 'Two text parts')
    m.attach(plain('First part ' + TEXT))
    m.attach(plain('Second part, ein zweiter Teil'))
    out['two_texts'] = m
    m = EmailMessage()
    base(m, 'Attachments')
    m.set_content('See the files. ' + TEXT)
    m.add_attachment(GIF, maintype='image', subtype='gif', filename='pixel.gif')
    m.add_attachment(bytes(range(256)) * 3, maintype='application', subtype='octet-stream',
                     filename='Übersicht données.bin')
    m.add_attachment('quarter,total\nQ1,120\n', filename='figures.csv')
    out['attachments'] = m
    m = EmailMessage()
    base(m, 'Nested')
    m.set_content('The forwarded message follows.')
    inner = EmailMessage()
    base(inner, 'Inner message')
    inner.set_content('Inner text ' + TEXT)
    m.add_attachment(inner)
    out['nested'] = m
    out['report'] = email.message_from_bytes(
        b'From: Mail Delivery System <mailer-daemon@example.com>\nTo: ann@example.com\nSubject: Undelivered Mail\n'
        b'MIME-Version: 1.0\nContent-Type: multipart/report; report-type=delivery-status; boundary="rb"\n\n'
        b'--rb\nContent-Type: text/plain; charset=us-ascii\n\nThe message could not be delivered.\n\n'
        b'--rb\nContent-Type: message/delivery-status\n\nReporting-MTA: dns; mx.example.com\n\n'
        b'Final-Recipient: rfc822; x@example.com\nAction: failed\nStatus: 5.1.1\n\n'
        b'--rb\nContent-Type: text/rfc822-headers\n\nSubject: lost\n\n--rb--\n', policy=P)
    m = base(MIMEMultipart('signed', protocol='application/pgp-signature', micalg='pgp-sha256', policy=P), 'Signed')
    m.attach(plain('Signed text ' + TEXT))
    sig = MIMEApplication(b'-----BEGIN PGP SIGNATURE-----\nAAAA\n-----END PGP SIGNATURE-----\n', 'pgp-signature',
                          email.encoders.encode_7or8bit, name='signature.asc', policy=P)
    sig.add_header('Content-Disposition', 'attachment', filename='signature.asc')
    m.attach(sig)
    out['signed'] = m
    m = base(MIMEText('Café crème, naïve façade\n', 'plain', 'iso-8859-1', policy=P), 'Caf\xe9')
    out['latin1'] = m
    m = base(MIMEText('日本語のテキストです。\n', 'plain', 'iso-2022-jp', policy=P), '日本語の件名')
    out['iso2022jp'] = m
    m = EmailMessage()
    base(m, 'Long body')
    m.set_content(''.join('Line %05d %s\n' % (i, TEXT) for i in range(3000)))
    out['long_body'] = m
    m = EmailMessage()
    base(m, 'Big attachment')
    m.set_content('A 70 KB file is attached.')
    m.add_attachment(bytes((i * 7) % 251 for i in range(70 * 1024)), maintype='application', subtype='pdf',
                     filename='report.pdf')
    out['big_attachment'] = m
    m = EmailMessage()
    m['From'] = '=?UTF-8?B?' + base64.b64encode('Ελένη'.encode()).decode() + '?= <e@example.gr>'
    m['To'] = '=?ISO-8859-1?Q?J=F6rg?= <j@example.de>'
    m['Subject'] = '=?UTF-8?Q?Encoded_words_=F0=9F=98=80?= and =?windows-1251?B?' + \
        base64.b64encode('Привет'.encode('cp1251')).decode() + '?='
    m.set_content('Encoded headers.')
    out['encoded_words'] = m
    m = EmailMessage()
    base(m, 'Odd encoding')
    m.set_content('<p>Eight bits ' + TEXT + '</p>', subtype='html', cte='8bit')
    del m['Content-Transfer-Encoding']
    m['Content-Transfer-Encoding'] = '8bits'
    out['odd_encoding'] = m
    return out


ENVELOPE = b'From sender@example.com Thu Dec 17 10:00:00 2026\n'
BOM = b'\xef\xbb\xbf'


def head(subject, date='Tue, 15 Dec 2026 10:00:00 +0100', to=b'Bob Brown <bob@example.com>'):
    return (b'From: Ann Lee <ann@example.com>\nTo: ' + to + b'\nSubject: ' + subject.encode() +
            b'\nDate: ' + date.encode() + b'\nMIME-Version: 1.0\n')


def b64(data):
    return base64.encodebytes(data)


def uuencoded(data, name):
    import binascii
    lines = [binascii.b2a_uu(data[i:i + 45]) for i in range(0, len(data), 45)]
    return b'begin 644 ' + name.encode() + b'\n' + b''.join(lines) + b'`\nend\n'


INNER = (b'From: =?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?= <j@example.de>\nTo: ann@example.com\n'
         b'Subject: =?UTF-8?B?' + base64.b64encode('Inner Grüße'.encode()) + b'?=\n'
         b'Date: Mon, 14 Dec 2026 09:30:00 +0100\nMIME-Version: 1.0\n'
         b'Content-Type: multipart/mixed; boundary="inner1"\n\n'
         b'--inner1\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n'
         b'Inner text \xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac, '
         b'\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9, \xe4\xb8\xad\xe6\x96\x87\n'
         b'--inner1\nContent-Type: application/pdf; name="inner.pdf"\n'
         b'Content-Disposition: attachment; filename="inner.pdf"\nContent-Transfer-Encoding: base64\n\n' +
         b64(bytes((i * 13) % 256 for i in range(3000))) + b'--inner1--\n')

PLAIN_PART = b'Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n'


def mixed(subject, *parts, boundary=b'mix', kind=b'mixed', more=b''):
    out = head(subject) + b'Content-Type: multipart/' + kind + b'; boundary="' + boundary + b'"' + more + b'\n\n'
    for p in parts:
        out += b'--' + boundary + b'\n' + p
    return out + b'--' + boundary + b'--\n'


def raw_fixtures():
    """Messages in the shapes mail programs write, as bytes."""
    out = {}
    out['forward_inline'] = mixed(
        'Fwd: inline', PLAIN_PART + 'See the forward below, Grüße.\n'.encode(),
        b'Content-Type: message/rfc822\nContent-Disposition: inline\n\n' + INNER)
    out['forward_attached'] = mixed(
        'Fwd: attached', PLAIN_PART + b'The forward is attached.\n',
        b'Content-Type: message/rfc822; name="forward.eml"\nContent-Disposition: attachment; filename="forward.eml"\n\n'
        b'From: carl@example.com\nSubject: Attached one\nDate: Sun, 13 Dec 2026 08:00:00 -0500\n'
        b'Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n'
        b'Caf=C3=A9 and Stra=C3=9Fe, attached text.\n')
    png = b'\x89PNG\r\n\x1a\n' + bytes(range(256)) * 40
    out['delivery_report'] = mixed(
        'Undelivered Mail Returned to Sender', b'Content-Type: text/plain; charset=us-ascii\n\n'
        b'This is the mail system. Your message could not be delivered.\n',
        b'Content-Type: message/delivery-status\n\nReporting-MTA: dns; mx.example.com\n\n'
        b'Final-Recipient: rfc822; x@example.com\nAction: failed\nStatus: 5.1.1\n\n',
        b'Content-Type: message/rfc822\nContent-Description: Undelivered Message\n\n'
        b'From: ann@example.com\nTo: x@example.com\nSubject: Holiday picture\nDate: Mon, 14 Dec 2026 18:00:00 +0000\n'
        b'Content-Type: multipart/mixed; boundary="lost"\n\n--lost\nContent-Type: text/plain\n\nThe picture of the bay.\n'
        b'--lost\nContent-Type: image/png; name="bay.png"\nContent-Disposition: attachment; filename="bay.png"\n'
        b'Content-Transfer-Encoding: base64\n\n' + b64(png) + b'--lost--\n',
        kind=b'report', boundary=b'rpt', more=b'; report-type=delivery-status')
    out['disposition_report'] = mixed(
        'Read: Minutes', b'Content-Type: text/plain\n\nYour message was displayed.\n',
        b'Content-Type: message/disposition-notification\n\nFinal-Recipient: rfc822; bob@example.com\n'
        b'Disposition: manual-action/MDN-sent-manually; displayed\n',
        b'Content-Type: message/rfc822\n\nFrom: ann@example.com\nSubject: Minutes\n'
        b'Date: Mon, 14 Dec 2026 11:00:00 +0100\n\nThe minutes of Monday.\n',
        kind=b'report', boundary=b'mdn', more=b'; report-type=disposition-notification')
    out['digest'] = mixed(
        'Digest of the list', b'\nFrom: one@example.com\nSubject: First entry\nDate: Sat, 12 Dec 2026 10:00:00 +0000\n\n'
        b'The first entry of the digest.\n\n',
        b'\nFrom: two@example.com\nSubject: Second entry\nDate: Sat, 12 Dec 2026 11:00:00 +0000\n\n'
        b'The second entry, with more words.\n\n', kind=b'digest', boundary=b'dig')
    out['no_content_type'] = head('No type') + b'Content-Transfer-Encoding: 7bit\n\nA body without a Content-Type.\n'
    out['type_only'] = head('Type alone') + b'Content-Type: text\n\nA body typed text alone.\n'
    out['description_type'] = mixed(
        'Description', PLAIN_PART + b'Outer text.\n',
        b'Content-Type: message/rfc822\nContent-Description: a message with a text/plain body\n\n'
        b'From: dora@example.com\nSubject: Described\nDate: Fri, 11 Dec 2026 09:00:00 +0200\n\nThe described message.\n')
    out['boundary_newline'] = (head('Boundary on the next line') + b'Content-Type: multipart/mixed; boundary=\n "b1"\n\n'
                               b'--b1\n' + PLAIN_PART + b'Text after a boundary on its own line.\n--b1--\n')
    out['boundary_blank'] = (head('Boundary after a blank') + b'Content-Type: multipart/alternative; boundary= "b2"\n\n'
                             b'--b2\nContent-Type: text/plain\n\nPlain side of b2.\n'
                             b'--b2\nContent-Type: text/html\n\n<p>Plain side of b2.</p>\n--b2--\n')
    out['boundary_folded'] = (head('Folded boundary') + b'Content-Type: multipart/mixed; boundary="b1\n tail"\n\n'
                              b'--b1 tail\n' + PLAIN_PART + b'Text inside a folded boundary.\n--b1 tail--\n')
    # A line of a closed multipart's boundary in a later text part is text.
    out['closed_boundary_in_text'] = mixed(
        'Closed boundary',
        b'Content-Type: multipart/alternative; boundary="alt"\n\n--alt\nContent-Type: text/plain\n\nThe plain side.\n'
        b'--alt\nContent-Type: text/html\n\n<p>The plain side.</p>\n--alt--\n',
        PLAIN_PART + b'A quoted line follows:\n--alt\nand the text goes on, Gr\xc3\xbc\xc3\x9fe.\n--alt--\nTo the end.\n')
    out['inline_files'] = mixed(
        'Inline files', PLAIN_PART + b'Two inline files and an empty one.\n',
        b'Content-Type: application/octet-stream\nContent-Disposition: inline; filename="=?iso-8859-1?Q?Fr=F6sche.bin?="\n'
        b'Content-Transfer-Encoding: quoted-printable\n\nFr=F6sche\nline two\n',
        b'Content-Type: text/plain; charset=utf-8; name="=?UTF-8?B?' + base64.b64encode('Übersicht.txt'.encode()) +
        b'?="\nContent-Disposition: inline; filename="=?UTF-8?B?' + base64.b64encode('Übersicht.txt'.encode()) +
        b'?="\nContent-Transfer-Encoding: base64\n\n' + b64('line one\nline two, Grüße\n'.encode()),
        b'Content-Type: application/octet-stream\nContent-Disposition: inline; filename="empty.dat"\n'
        b'Content-Transfer-Encoding: base64\n\n')
    out['uuencoded'] = mixed(
        'Uuencoded', PLAIN_PART + b'A uuencoded file.\n',
        b'Content-Type: application/octet-stream; name="data.bin"\nContent-Disposition: attachment; filename="data.bin"\n'
        b'Content-Transfer-Encoding: x-uuencode\n\n' + uuencoded(bytes(range(200)), 'data.bin'))
    out['binary_crlf'] = mixed(
        'Binary', PLAIN_PART + b'A binary file holding CR LF.\n',
        b'Content-Type: application/octet-stream; name="crlf.bin"\nContent-Disposition: attachment; filename="crlf.bin"\n'
        b'Content-Transfer-Encoding: binary\n\none\r\ntwo\r\nend\n')
    to = b',\n '.join(b'Person %d <person%d@example.com>' % (i, i) for i in range(3500))
    out['long_to'] = head('Many recipients', to=to) + b'Content-Type: text/plain\n\nTo thousands.\n'
    out['bom_mbox'] = BOM + head('Marked') + b'Content-Type: text/plain\n\nA message after a byte-order mark.\n'
    out['headerless'] = b'\nJust a body, without any header at all.\n'
    for i, date in enumerate(['Tue, 15 Dec 2026 10:00:00 +0100', '15 Dec 2026 10:00:00 -0500',
                              'Tue, 15 Dec 2026 10:00 GMT', 'Sat, 5 Dec 26 10:00:00 EST',
                              'Tue, 15 Dec 2026 10:00:00 +0000 (UTC)', 'Mon, 14 Dec 2026 23:59:59 -0800 (PST)',
                              'Tue, 15 Dec 2026 10:00:00 -0000', 'Wed, 16 Dec 2026 04:15:00 +0530']):
        out['date_%d' % i] = head('Dated %d' % i, date=date) + b'Content-Type: text/plain\n\nDated text.\n'
    return out


# Files of one message without an mbox envelope.
BARE = {'bom_eml': BOM + head('Marked file') + b'Content-Type: text/plain\n\nAn EML file after a byte-order mark.\n'}


def make(folder):
    for name, msg in fixtures().items():
        with open(os.path.join(folder, name + '.msg'), 'wb') as f:
            f.write(envelope(msg))
    for name, data in raw_fixtures().items():
        with open(os.path.join(folder, name + '.msg'), 'wb') as f:
            f.write(ENVELOPE + data)
    for name, data in BARE.items():
        with open(os.path.join(folder, name + '.msg'), 'wb') as f:
            f.write(data)


def read_message(path):
    """The message a user means: after its envelope and a byte-order mark."""
    data = open(path, 'rb').read()
    if data.startswith(BOM):
        data = data[len(BOM):]
    if data.startswith(b'From '):
        data = data[data.index(b'\n') + 1:]
        # A file of several messages (an mbox archive) means its first: up
        # to the next line that begins "From ", less the line end of an
        # empty line before it, as mailbox.mbox splits them.
        following = re.search(rb'^From ', data, re.M)
        if following:
            end = following.start()
            for blank in (b'\r\n\r\n', b'\n\n'):
                if data.endswith(blank, 0, end):
                    end -= len(blank) // 2
                    break
            data = data[:end]
    if data.startswith(BOM):
        data = data[len(BOM):]
    return email.message_from_bytes(data, policy=email.policy.default)


class UnreadableHeader(email.errors.HeaderDefect):
    """A header Python's email cannot read at all (it raises)."""


# What Python's header parser raises on a header it cannot read (a
# display name that is a lone dot ends in an AttributeError of its own).
UNREADABLE = (ValueError, IndexError, AttributeError)


class RawHeader(str):
    """A header Python could not read, decoded word by word: where its
    decoder keeps or drops blanks between words is its own, so only the
    characters compare."""


def header_value(msg, name):
    """The header as Python's email reads it; one it cannot read (it
    raises) as its encoded words decoded."""
    try:
        return msg[name]
    except UNREADABLE:
        raw = raw_header(msg, name)
        if raw is None:
            return None
        return RawHeader(''.join(text.decode(charset or 'ascii', 'replace') if isinstance(text, bytes) else text
                                 for text, charset in email.header.decode_header(raw)))


def defects(msg):
    found = list(msg.defects)
    for part in msg.walk():
        found += part.defects
        for key in part.keys():
            try:
                found += getattr(part[key], 'defects', ())
            except UNREADABLE:
                found.append(UnreadableHeader(key))
    return found


def is_message(part):
    return part.get_content_type() in ('message/rfc822', 'message/global') and part.is_multipart()


def reading(msg):
    """The parts in reading order: the tree of multiparts; a message inside
    the message gives ('headers', message), then its own parts."""
    if is_message(msg):
        inner = msg.get_payload(0)
        yield ('headers', inner)
        yield from reading(inner)
    elif msg.is_multipart() and not msg.get_content_maintype() == 'message':
        for part in msg.get_payload():
            yield from reading(part)
    else:
        yield msg


def leaves(msg):
    return (p for p in reading(msg) if not isinstance(p, tuple))


def raw_header(msg, name):
    for key, value in msg.raw_items():
        if key.lower() == name.lower():
            return value
    return None


def header_block(msg):
    """The From, Subject and Date of a message inside the message."""
    lines = []
    for name in ('From', 'Subject', 'Date'):
        value = raw_header(msg, name)
        if value is not None:
            lines.append('%s: %s' % (name, str(email.header.make_header(email.header.decode_header(value)))))
    return '\n'.join(lines)


def text_file_names(part, data, files):
    """The stored files a text file sent as it stands matches, line ends
    aside: a part keeps its text's lines, which the mail file may end with
    CR LF or LF."""
    if part.get_content_maintype() != 'text' or part['Content-Transfer-Encoding'] in ('base64', 'quoted-printable'):
        return None
    lines = data.replace(b'\r\n', b'\n')
    return [n for stored, names in files.items() if stored.replace(b'\r\n', b'\n') == lines for n in names]


def is_file(part):
    """A file of the message (RFC 2183): sent as an attachment, a named
    inline part that is no picture, or without a disposition naming a file
    that is no picture of the text."""
    if part.get_content_maintype() in ('message', 'multipart'):
        return False
    disposition = part.get_content_disposition()
    if disposition == 'attachment':
        return True
    if not part.get_filename():
        return False
    if disposition is not None:
        return part.get_content_maintype() != 'image'
    return part['Content-ID'] is None


# Control characters no reader shows, left out of a text; those of 128 to
# 159 read as the windows-1252 characters a page shows for them.
CONTROLS = dict.fromkeys([c for c in range(32) if chr(c) not in '\t\n\r\f\v'] + [0x7F])
CONTROLS.update((c, bytes([c]).decode('cp1252', errors='ignore') or None) for c in range(0x80, 0xA0))


def words(text):
    """The words of a text, control characters as above."""
    return ' '.join(text.translate(CONTROLS).split())


def holds_messages(msg):
    return any(isinstance(p, tuple) for p in reading(msg))


def windows_1252_byte(error):
    """A byte that starts no UTF-8 character, as windows-1252 reads it (its
    five unassigned bytes as the controls they stand for)."""
    bad = error.object[error.start:error.start + 1]
    return (bad.decode('cp1252', errors='ignore') or '\ufffd'), error.start + 1


codecs.register_error('windows-1252-byte', windows_1252_byte)


def utf8_or_windows_1252(data):
    return data.decode('utf-8', errors='windows-1252-byte')


META = re.compile(rb'<meta[^>]*charset\s*=\s*["\']?([-\w.:]+)', re.I)


def part_text(part):
    """A text part as a reader shows it: in the set its header names, an HTML
    part without one in the set of its <meta>; a set no codec knows, and
    bytes that fit no set named (or none), as UTF-8 where they are and
    windows-1252 else."""
    data = part.get_payload(decode=True) or b''
    if any(isinstance(d, email.errors.InvalidBase64LengthDefect) for d in part.defects):
        # No base64 has its length: the text as it stands, lines kept.
        data = part.get_payload(decode=False).encode('utf-8', 'surrogateescape')
    charset = part.get_content_charset()
    if charset is None and part.get_content_type() == 'text/html':
        found = META.search(data[:1024])
        charset = found.group(1).decode('ascii').lower() if found else None
    try:
        codec = codecs.lookup(charset).name if charset else 'utf-8'
    except LookupError:
        codec = 'utf-8'
    if codec == 'gb2312':
        # Read as GBK, which it is part of, as browsers and mail programs do.
        codec = 'gbk'
    if codec in ('utf-8', 'ascii'):
        return utf8_or_windows_1252(data)
    return data.decode(codec, errors='replace')


def shown_reading(msg):
    """reading() as the page of a message that holds messages shows it:
    each multipart/alternative as its last alternative holding HTML, when
    one does."""
    if is_message(msg):
        inner = msg.get_payload(0)
        yield ('headers', inner)
        yield from shown_reading(inner)
    elif msg.is_multipart() and not msg.get_content_maintype() == 'message':
        parts = msg.get_payload()
        if msg.get_content_subtype() == 'alternative':
            rich = [p for p in parts if has_html(p)]
            parts = rich[-1:] or parts
        for part in parts:
            yield from shown_reading(part)
    else:
        yield msg


def html_text(html):
    return words(reader_text(html5lib.parse(html, namespaceHTMLElements=False).find('body')))


def expected_text(msg, html_first=False):
    if html_first and has_html(msg) and holds_messages(msg):
        shown = []
        for p in shown_reading(msg):
            if isinstance(p, tuple):
                shown.append(header_block(p[1]))
            elif p.get_content_type() == 'text/plain' and not is_file(p):
                shown.append(part_text(p))
            elif p.get_content_type() == 'text/html' and not is_file(p):
                shown.append(html_text(part_text(p)))
        return words(' '.join(shown))
    texts = [header_block(p[1]) if isinstance(p, tuple) else part_text(p) for p in reading(msg)
             if isinstance(p, tuple) or (p.get_content_type() == 'text/plain' and not is_file(p))]
    plain = any(not isinstance(p, tuple) and p.get_content_type() == 'text/plain' and not is_file(p)
                for p in reading(msg))
    if not plain:
        texts = []
    if texts and not (html_first and has_html(msg)):
        return words(' '.join(texts))
    htmls = [part_text(p) for p in leaves(msg) if p.get_content_type() == 'text/html' and not is_file(p)]
    if not htmls:
        return ''
    return html_text(htmls[0])


def has_html(msg):
    return any(p.get_content_type() == 'text/html' and not is_file(p) for p in leaves(msg))


def addresses(value):
    """The addresses of a header as Python's email reads them (a header
    line it cannot read, by getaddresses), with their display names."""
    try:
        header = email.policy.default.header_factory('To', value.replace('\r', ' ').replace('\n', ' '))
        found = [(a.display_name, a.addr_spec) for a in header.addresses]
    except UNREADABLE:
        found = email.utils.getaddresses([value])
    return sorted((words(n), a.lower()) for n, a in found)


def same_addresses(mine, python):
    ours, theirs = addresses(mine), addresses(python)
    return len(ours) == len(theirs) and all(
        a == b and (not m or not n or m == n) for (m, a), (n, b) in zip(ours, theirs))


HEADERS = [('Subject', 'Subject', False), ('From', 'Principal', True), ('To', 'SendTo', True),
           ('Cc', 'CopyTo', True), ('Sender', 'From', True)]


def check_message(folder, name, faults):
    msg = read_message(os.path.join(folder, name + '.msg'))
    refused = os.path.join(folder, name + '.refused')
    if os.path.exists(refused):
        faults.append('%s: not imported: %s' % (name, open(refused).read().strip()))
        return False, False
    own = []
    text = words(open(os.path.join(folder, name + '.text'), encoding='utf-8', errors='replace').read())
    want = expected_text(msg)
    html_only = not any(p.get_content_type() == 'text/plain' for p in leaves(msg))
    if (text != want) if not html_only else any(w not in text for w in want.split()):
        own.append('text %r, expected %r' % (text[:120], want[:120]))
    got = {}
    # Lines end at LF only: a header may hold U+0085, which splitlines() takes for a line end.
    for line in open(os.path.join(folder, name + '.headers'), encoding='utf-8').read().split('\n'):
        item, _, value = line.partition('\t')
        got[item] = value
    for header, item, is_address in HEADERS:
        value = header_value(msg, header)
        mine = got.get(item, '')
        if value is None:
            continue
        if isinstance(value, RawHeader):
            if ''.join(mine.split()) != ''.join(value.split()):
                own.append('%s %r, expected %r' % (item, mine, str(value)))
        elif not same_addresses(mine, str(value)) if is_address else (words(mine) != words(str(value))):
            own.append('%s %r, expected %r' % (item, mine, str(value)))
    stored = set(n.lower() for n in open(os.path.join(folder, name + '.names'), encoding='utf-8',
                                          errors='replace').read().split('\n'))
    files = {}
    for path in glob.glob(os.path.join(folder, name + '.files', '*')):
        files.setdefault(open(path, 'rb').read(), []).append(os.path.basename(path))
    for part in msg.walk():
        if is_message(part) and part.get_content_disposition() == 'attachment':
            # A message sent as a file: the file holds it.
            subject = raw_header(part.get_payload(0), 'Subject') or ''
            if not any(b'Subject: ' + subject.encode('utf-8', 'surrogateescape') in f for f in files):
                own.append('message file %r missing' % subject)
    for part in leaves(msg):
        if not is_file(part):
            continue
        data = part.get_payload(decode=True) or b''
        # An empty file without a name holds nothing to keep.
        if not data and not part.get_filename():
            continue
        names = files.get(data) or text_file_names(part, data, files)
        if not names:
            own.append('file %r (%d bytes) missing' % (part.get_filename(), len(data)))
        wanted = os.path.basename((part.get_filename() or '').replace('\\', '/'))
        if wanted and wanted.lower() not in stored:
            own.append('no file named %r among %r' % (wanted, sorted(stored)[:5]))
    own += date_faults(msg, got)
    sent_back = round_trip_faults(folder, name, msg)
    own += sent_back
    page = open(os.path.join(folder, name + '.html'), 'rb').read().decode('utf-8', 'replace')
    try:
        doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(page)
        body = doc.find('body')
        if body is None or '</body>' not in page:
            own.append('page without a body')
        else:
            # Words as the page lays them out: runs may join or break
            # apart, their characters stay in place.
            shown = ''.join(reader_text(body).split())
            missing = [w for w in expected_text(msg, True).split()[:200] if w not in shown]
            if missing:
                own.append('page lacks %r' % missing[:5])
            if 'cid:' in page:
                own.append('page keeps a cid: reference')
    except Exception as e:  # html5lib strict raises ParseError
        own.append('html5lib: %s' % e)
    # A chunk reads the content the page shows. (A chunk's text property
    # holds one 64 KB conversion buffer: a longer text is not its to read.)
    chunk = ''.join(open(os.path.join(folder, name + '.chunk'), encoding='utf-8', errors='replace').read().split())
    unread = [w for w in expected_text(msg, True).split()[:200] if w not in chunk]
    if unread and len(text.encode()) < 60000:
        own.append('chunk lacks %r' % unread[:5])
    for f in own:
        faults.append('%s: %s' % (name, f))
    return not own, not sent_back


def utc_text(value):
    """A Date header's time as ISO UTC; a time without a zone is UTC."""
    when = getattr(value, 'datetime', None)
    if when is None:
        return None
    if when.tzinfo is None:
        when = when.replace(tzinfo=datetime.timezone.utc)
    return when.astimezone(datetime.timezone.utc).strftime('%Y-%m-%dT%H:%M:%SZ')


def date_faults(msg, got):
    """The Date as PostedDate."""
    want = utc_text(msg['Date']) if msg['Date'] is not None else None
    if want is None or got.get('PostedDate', '') == want:
        return []
    return ['PostedDate %r, expected %r' % (got.get('PostedDate', ''), want)]


def sent_files(msg):
    """The files of a message: (name, bytes) of every part with a name or
    sent as an attachment."""
    found = []
    for part in msg.walk():
        if part.is_multipart() or (part.get_filename() is None and part.get_content_disposition() != 'attachment'):
            continue
        found.append((os.path.basename((part.get_filename() or '').replace('\\', '/')).lower(),
                      part.get_payload(decode=True) or b''))
    return found


def sent_text(msg):
    """Every text of a message sent out, its HTML as html5lib reads it, as
    one run of characters."""
    texts = []
    for part in msg.walk():
        if part.is_multipart() or part.get_filename() is not None:
            continue
        if part.get_content_type() == 'text/plain':
            texts.append(part_text(part))
        elif part.get_content_type() == 'text/html':
            texts.append(html_text(part_text(part)))
    return ''.join(words(''.join(texts)).split())


# The longest recipient line the export writes whole; past it the list
# ends at a whole address.
RECIPIENTS_WHOLE = 3500


def round_trip_faults(folder, name, msg):
    """The message sent out again (with the default options and with the
    mail fields) keeps the text, the files (names and bytes), To, Cc, the
    Subject and the Date, and Python reads it with no defect the message
    lacks."""
    faults = []
    date = utc_text(msg['Date']) if msg['Date'] is not None else None
    want_text = expected_text(msg, True).split()[:200]
    files = [(os.path.basename((p.get_filename() or '').replace('\\', '/')).lower(), p.get_payload(decode=True) or b'',
              text_file_names(p, b'', {}) is not None)
             for p in leaves(msg) if is_file(p) and (p.get_payload(decode=True) or p.get_filename())]
    kinds = set(type(d).__name__ for d in defects(msg))
    for kind, options in (('out', 'the default options'), ('fields', "UseMailFields='Yes'")):
        path = os.path.join(folder, '%s.%s.eml' % (name, kind))
        if not os.path.exists(path):
            faults.append('not sent out again with ' + options)
            continue
        again = email.message_from_bytes(open(path, 'rb').read(), policy=email.policy.default)
        back = utc_text(again['Date']) if again['Date'] is not None else None
        if date is not None and back != date:
            faults.append('Date sent out again with %s %r, expected %r' % (options, back, date))
        new = sorted(set(type(d).__name__ for d in defects(again)) - kinds)
        if new:
            faults.append('sent out again with %s, Python finds %s' % (options, ', '.join(new)))
        shown = sent_text(again)
        lost = [w for w in want_text if w not in shown]
        if lost:
            faults.append('sent out again with %s, the text lacks %r' % (options, lost[:5]))
        kept = sent_files(again)
        for wanted, data, lines in files:
            same = (lambda a, b: a.replace(b'\r\n', b'\n') == b.replace(b'\r\n', b'\n')) if lines else bytes.__eq__
            if not any(same(data, d) and (not wanted or wanted == n) for n, d in kept):
                faults.append('sent out again with %s, no file %r of %d bytes' % (options, wanted, len(data)))
        subject = header_value(msg, 'Subject')
        if subject is not None and str(subject).strip() and words(str(again['Subject'] or '')) != words(str(subject)):
            faults.append('sent out again with %s, Subject %r' % (options, str(again['Subject'])))
        if kind != 'fields':
            continue
        for header in ('To', 'Cc'):
            value = header_value(msg, header)
            if value is None or isinstance(value, RawHeader) or not addresses(str(value)):
                continue
            ours, theirs = addresses(str(again[header] or '')), addresses(str(value))
            whole = len(str(value).encode()) < RECIPIENTS_WHOLE
            if (ours != theirs) if whole else (not ours or any(a not in theirs for a in ours)):
                faults.append('sent out again with %s, %s %r' % (options, header, str(again[header])[:200]))
    return faults


def check(folder):
    names = sorted(os.path.basename(p)[:-4] for p in glob.glob(os.path.join(folder, '*.msg')))
    faults = []
    whole = 0
    sent_whole = 0
    must_fail = []
    for name in names:
        ok, sent_ok = check_message(folder, name, faults)
        whole += ok
        sent_whole += sent_ok
        if not ok and not defects(read_message(os.path.join(folder, name + '.msg'))):
            must_fail.append(name)
    dated = sum(1 for name in names if read_message(os.path.join(folder, name + '.msg'))['Date'] is not None)
    for f in faults:
        print(f)
    # Whole includes the Date: stored as PostedDate and written back by
    # both exports, for every message that has one.
    print('%d of %d messages whole, Date included (%d of them dated)' % (whole, len(names), dated))
    print('%d of %d sent out again whole (text, files by name and bytes, To, Cc, Subject, Date; no new defects)'
          % (sent_whole, len(names)))
    for name in names:
        found = defects(read_message(os.path.join(folder, name + '.msg')))
        if found:
            print('%s: Python reads it with defects: %s' % (name, ', '.join(type(d).__name__ for d in found)))
    if must_fail:
        print('read without defects by Python but not whole: ' + ' '.join(must_fail))
    return 1 if must_fail else 0


def sent(path):
    import hashlib
    msg = email.message_from_bytes(open(path, 'rb').read(), policy=email.policy.default)
    for header in ('To', 'Cc'):
        for value in msg.get_all(header) or []:
            for address in value.addresses:
                print('%s\t%s <%s>' % (header, address.display_name, address.addr_spec))
    print('Subject\t%s' % (msg['Subject'] or ''))
    for part in msg.walk():
        if part.is_multipart() or part.get_filename() is None:
            continue
        data = part.get_payload(decode=True) or b''
        print('File\t%s\t%d\t%s' % (part.get_filename(), len(data), hashlib.sha256(data).hexdigest()))
    print('Defects\t%d' % len(defects(msg)))


def page_text(path):
    doc = html5lib.parse(open(path, 'rb').read().decode('utf-8'), namespaceHTMLElements=False)
    title = doc.find('head/title')
    print(title.text if title is not None and title.text else '')
    print(words(reader_text(doc.find('body'))))


def noise_png(path):
    import random
    import struct
    import zlib
    random.seed(7)
    raw = b''.join(b'\0' + bytes(random.randrange(256) for _ in range(480)) for _ in range(160))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 160, 160, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


if __name__ == '__main__':
    if sys.argv[1] == 'png':
        noise_png(sys.argv[2])
        sys.exit(0)
    if sys.argv[1] == 'pagetext':
        page_text(sys.argv[2])
        sys.exit(0)
    if sys.argv[1] == 'sent':
        sent(sys.argv[2])
        sys.exit(0)
    if sys.argv[1] == 'make':
        make(sys.argv[2])
        sys.exit(0)
    sys.exit(check(sys.argv[2]))
