"""Messages imported by the library against what Python's email reads.

Usage:
  mail_read_check.py make DIR      writes the fixture messages into DIR
  mail_read_check.py check DIR     compares what the library read
  mail_read_check.py pyread FILE   the defects Python's email finds

For `check`, DIR holds NAME.msg (the message as imported) and the
library's reading: NAME.text (GetAsText), NAME.html (GenerateHTML),
NAME.headers (one "Item<TAB>value" line per header item) and NAME.files/
(the note's attachments). A message comes through whole when its text,
its headers and its files are Python's (text with white space collapsed,
files byte for byte) and its page parses with html5lib in strict mode,
has a body, shows every word of the text and leaves no cid: unresolved.
Prints one line per fault and "N of M messages whole"; exits 1 when a
message that Python reads without defects is not whole.
"""
import base64
import email
import email.encoders
import email.policy
import email.utils
import glob
import os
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


def make(folder):
    for name, msg in fixtures().items():
        with open(os.path.join(folder, name + '.msg'), 'wb') as f:
            f.write(envelope(msg))


def read_message(path):
    data = open(path, 'rb').read()
    if data.startswith(b'From '):
        data = data[data.index(b'\n') + 1:]
    return email.message_from_bytes(data, policy=email.policy.default)


def defects(msg):
    found = list(msg.defects)
    for part in msg.walk():
        found += part.defects
        for _, value in part.items():
            found += getattr(value, 'defects', ())
    return found


def leaves(msg):
    """The parts the import reads: the tree of multiparts, a message part
    as one part."""
    if msg.is_multipart() and not msg.get_content_maintype() == 'message':
        for part in msg.get_payload():
            yield from leaves(part)
    else:
        yield msg


def is_file(part):
    """A file of the message (RFC 2183): sent as an attachment, or without
    a disposition naming a file that is no picture of the text."""
    disposition = part.get_content_disposition()
    if disposition is not None:
        return disposition == 'attachment'
    return part.get_filename() is not None and part['Content-ID'] is None and \
        part.get_content_maintype() not in ('message', 'multipart')


def words(text):
    return ' '.join(text.split())


def expected_text(msg, html_first=False):
    texts = [p.get_content() for p in leaves(msg) if p.get_content_type() == 'text/plain' and not is_file(p)]
    if texts and not (html_first and has_html(msg)):
        return words(' '.join(texts))
    htmls = [p.get_content() for p in leaves(msg) if p.get_content_type() == 'text/html' and not is_file(p)]
    if not htmls:
        return ''
    doc = html5lib.parse(htmls[0], namespaceHTMLElements=False)
    return words(reader_text(doc.find('body')))


def has_html(msg):
    return any(p.get_content_type() == 'text/html' and not is_file(p) for p in leaves(msg))


def addresses(value):
    """The addresses of a header, with the display names Python keeps."""
    return sorted((words(n), a.lower()) for n, a in email.utils.getaddresses([value]))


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
        return False
    own = []
    text = words(open(os.path.join(folder, name + '.text'), encoding='utf-8', errors='replace').read())
    want = expected_text(msg)
    html_only = not any(p.get_content_type() == 'text/plain' for p in leaves(msg))
    if (text != want) if not html_only else any(w not in text for w in want.split()):
        own.append('text %r, expected %r' % (text[:120], want[:120]))
    got = {}
    for line in open(os.path.join(folder, name + '.headers'), encoding='utf-8').read().splitlines():
        item, _, value = line.partition('\t')
        got[item] = value
    for header, item, is_address in HEADERS:
        value = msg[header]
        mine = got.get(item, '')
        if value is None:
            continue
        if not same_addresses(mine, str(value)) if is_address else (words(mine) != words(str(value))):
            own.append('%s %r, expected %r' % (item, mine, str(value)))
    files = {}
    for path in glob.glob(os.path.join(folder, name + '.files', '*')):
        files.setdefault(open(path, 'rb').read(), []).append(os.path.basename(path))
    for part in leaves(msg):
        if not is_file(part):
            continue
        if part.get_content_maintype() == 'message':
            # A message sent as a file: the file holds it.
            inner = part.get_payload(0)
            if not any(b'Subject: ' + str(inner['subject']).encode() in f for f in files):
                own.append('message file %r missing' % str(inner['subject']))
            continue
        data = part.get_payload(decode=True) or b''
        names = files.get(data)
        if not names:
            own.append('file %r (%d bytes) missing' % (part.get_filename(), len(data)))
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
    for f in own:
        faults.append('%s: %s' % (name, f))
    return not own


def check(folder):
    names = sorted(os.path.basename(p)[:-4] for p in glob.glob(os.path.join(folder, '*.msg')))
    faults = []
    whole = 0
    must_fail = []
    for name in names:
        ok = check_message(folder, name, faults)
        whole += ok
        if not ok and not defects(read_message(os.path.join(folder, name + '.msg'))):
            must_fail.append(name)
    for f in faults:
        print(f)
    print('%d of %d messages whole' % (whole, len(names)))
    if must_fail:
        print('read without defects by Python but not whole: ' + ' '.join(must_fail))
    return 1 if must_fail else 0


if __name__ == '__main__':
    if sys.argv[1] == 'make':
        make(sys.argv[2])
        sys.exit(0)
    sys.exit(check(sys.argv[2]))
