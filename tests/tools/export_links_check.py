"""Follows every link and picture of exported files.

Usage: export_links_check.py KIND FILE EXPECTED...

KIND is "html" or "xhtml" (a page on disk), "mime" (an EML or MHT file) or "epub" (a
package); "epub-icons" prints "ALT ENTRY MD5" for every picture of a package's
pages (its alternate text, the name of the entry it links, that entry's digest). EXPECTED are files whose bytes must come out of the export: a
picture or an attachment put in. HTML pages parse with html5lib in strict
mode; every local src and href must name a file the export wrote, relative
to the page (or be a data: URL). Mail parses with Python's email package
(policy=default) without a defect; every cid: of its HTML names a part. A
package's pages parse as XML; every link names an entry. Prints the text
of the pages and one FAULT line per fault; exits 1 when there is any.
"""
import base64
import hashlib
import email
import os
import re
import subprocess
import sys
import urllib.parse
import zipfile
from email import policy
from xml.etree import ElementTree

import html5lib

faults = []


def fault(text):
    faults.append(text)
    print('FAULT', text)


def links(text):
    return re.findall(r'''(?:src|href)\s*=\s*["']([^"']*)["']''', text)


def html_text(data, fragment=False):
    # The strict parser knows only the HTML5 document type.
    data = re.sub(r'^<!DOCTYPE[^>]*>', '<!DOCTYPE html>', data.lstrip(), flags=re.I)
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    try:
        doc = parser.parseFragment(data) if fragment else parser.parse(data)
    except Exception as e:
        fault('html5lib: %s' % e)
        return ''
    body = doc if fragment else doc.find('body')
    return ' '.join(' '.join(body.itertext()).split()) if body is not None else ''


def data_url(url):
    head, _, payload = url.partition(',')
    return base64.b64decode(payload) if head.endswith(';base64') else urllib.parse.unquote_to_bytes(payload)


def xml_text(data, name):
    try:
        root = ElementTree.fromstring(data)
    except ElementTree.ParseError as e:
        fault('%s: %s' % (name, e))
        return ''
    return ' '.join(' '.join(root.itertext()).split())


def xhtml_text(path):
    # The page's entities are its DTD's: xmllint resolves them from the catalog.
    done = subprocess.run(['xmllint', '--nonet', '--loaddtd', '--noent', '--dropdtd', path], capture_output=True)
    if done.returncode != 0:
        fault('xmllint: %s' % done.stderr.decode('utf-8', 'replace'))
        return ''
    return xml_text(done.stdout, path)


def check_html(path):
    data = open(path, 'rb').read()
    text = data.decode('utf-8')
    print('TEXT', xhtml_text(path) if path.endswith('.xhtml') else html_text(text))
    found = []
    folder = os.path.dirname(path)
    for url in links(text):
        url = url.replace('&amp;', '&')
        if url.startswith('data:'):
            found.append(data_url(url))
            continue
        if re.match(r'^[a-z]+:', url) or url.startswith('#') or url.startswith('//'):
            if url.startswith('//') or url.startswith('file:'):
                fault('link to no file of the export: ' + url)
            continue
        target = os.path.join(folder, urllib.parse.unquote(url.split('#')[0]))
        if not os.path.isfile(target):
            fault('link leads nowhere: ' + url)
        else:
            found.append(open(target, 'rb').read())
    return found


def check_mime(path):
    msg = email.message_from_binary_file(open(path, 'rb'), policy=policy.default)
    parts = {}
    found = []
    for part in msg.walk():
        for d in part.defects:
            fault('defect: %r' % d)
        for name, value in part.items():
            for d in getattr(value, 'defects', ()):
                fault('defect in %s: %r' % (name, d))
        cid = (part.get('content-id') or '').strip().strip('<>')
        if not part.is_multipart():
            if cid:
                parts[cid] = part
            location = part.get('content-location')
            if location:
                parts[location] = part
    for part in msg.walk():
        if part.get_content_type() != 'text/html':
            continue
        text = part.get_content()
        print('TEXT', html_text(text, not text.lstrip().upper().startswith('<!DOCTYPE')))
        for url in links(text):
            url = url.replace('&amp;', '&')
            if url.startswith('cid:'):
                ref = urllib.parse.unquote(url[4:])
                if ref not in parts:
                    fault('cid leads to no part: ' + url)
                else:
                    found.append(parts[ref].get_content())
            elif url.startswith('data:'):
                found.append(data_url(url))
            elif url in parts:
                found.append(parts[url].get_content())
            elif not re.match(r'^(https?|mailto|notes):', url) and not url.startswith('#'):
                fault('link to no part of the archive: ' + url)
    for part in msg.walk():
        if part.get_content_disposition() == 'attachment':
            found.append(part.get_content())
    return found


def check_epub(path):
    found = []
    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        if len(names) != len(set(names)):
            fault('entries of one name: %s' % sorted(n for n in names if names.count(n) > 1))
        for name in names:
            if not name.endswith(('.xhtml', '.html')):
                continue
            data = z.read(name)
            print('TEXT', xml_text(data, name))
            for url in links(data.decode('utf-8')):
                if re.match(r'^[a-z]+:', url) or url.startswith('#'):
                    if url.startswith('file:'):
                        fault('link to no entry: ' + url)
                    continue
                target = os.path.normpath(os.path.join(os.path.dirname(name), urllib.parse.unquote(url.split('#')[0])))
                if target not in names:
                    fault('%s links no entry: %s' % (name, url))
                else:
                    found.append(z.read(target))
    return found


def check_epub_icons(path):
    with zipfile.ZipFile(path) as z:
        for name in z.namelist():
            if name.endswith(('.xhtml', '.html')):
                for src, alt in re.findall(r'<img src="([^"]*)" alt="([^"]*)"', z.read(name).decode('utf-8')):
                    entry = os.path.normpath(os.path.join(os.path.dirname(name), urllib.parse.unquote(src)))
                    print(alt, os.path.basename(entry), hashlib.md5(z.read(entry)).hexdigest())
    return []


def main():
    kind, path, expected = sys.argv[1], sys.argv[2], sys.argv[3:]
    found = {'html': check_html, 'xhtml': check_html, 'mime': check_mime, 'epub': check_epub, 'epub-icons': check_epub_icons}[kind](path)
    for want in expected:
        if open(want, 'rb').read() not in found:
            fault('not carried byte for byte: ' + os.path.basename(want))
    sys.exit(1 if faults else 0)


main()
