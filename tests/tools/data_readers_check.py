"""Reads the data exports of data_readers_test back with each format's own
reader and compares every value with the one put in, after the escaping
each format prescribes (below). Prints one line per difference; exits 1
when there is any.

    data_readers_check.py DATA_DIR VALUES_JSON
"""
import csv
import html
import json
import math
import re
import subprocess
import sys
import xml.dom.minidom

import feedparser

data, values = sys.argv[1], json.load(open(sys.argv[2], encoding='utf-8'))
docs = values['docs']
faults = []


def fault(text):
    faults.append(text)


def number(x):
    return '%g' % x


# JSON: LF is "<br />", CR and codes 1-8 and 12 are left out, NUL and tab are
# blanks; every other character is itself.
def json_escaped(text):
    out = []
    for ch in text:
        c = ord(ch)
        if ch == '\n':
            out.append('<br />')
        elif ch == '\r' or 1 <= c <= 8 or c == 12:
            continue
        elif ch in '\0\t':
            out.append(' ')
        else:
            out.append(ch)
    return ''.join(out)


# XML: tabs and the control characters XML cannot hold are blanks; line
# ends (CR LF, LF, CR) stay as they are, in list entries too.
def xml_escaped(text):
    return ''.join(' ' if ord(ch) < 0x20 and ch not in '\r\n' else ch for ch in text)


def body_text(markup):
    markup = re.sub(r'(?s).*<body[^>]*>', '', markup)
    return html.unescape(re.sub(r'<[^>]+>', '', markup)).strip()


def by_subject(rows, key):
    return {key(r): r for r in rows}


# CSV: every value as it is, text lists joined with ";", numbers as "%g".
with open(data + '/r.csv', newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f, strict=True))
if rows[0] != ['Subject', 'Num', 'Tags', 'Nums', 'Body']:
    fault('csv titles %r' % rows[0])
found = by_subject(rows[1:], lambda r: r[0])
for d in docs:
    r = found.get(d['Subject'])
    if r is None:
        fault('csv: no row for %r' % d['Subject'][:40])
        continue
    want = [d['Subject'], number(d['Num']), ';'.join(d['Tags']), ','.join(number(x) for x in d.get('Nums', [])),
            values['body']]
    got = r[:4] + [body_text(r[4])] if len(r) == 5 else r
    if got != want:
        fault('csv row %r != %r' % ([x[:60] for x in got], [x[:60] for x in want]))

# Discovered items: the name "a,b" is one quoted title over its column.
with open(data + '/all.csv', newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f, strict=True))
if 'a,b' not in rows[0]:
    fault('csv: no title "a,b" in %r' % rows[0])
else:
    column = rows[0].index('a,b')
    for r in rows[1:]:
        if len(r) != len(rows[0]):
            fault('csv: %d cells under %d titles' % (len(r), len(rows[0])))
        elif r[column] != values['ab']:
            fault('csv: "a,b" cell %r' % r[column])


# JSON: strict (no NaN or Infinity), every value as JSON escapes it.
def refuse(name):
    raise ValueError('not JSON: ' + name)


with open(data + '/r.json', encoding='utf-8') as f:
    records = json.load(f, parse_constant=refuse)['vorta-results']['documents']
found = by_subject(records, lambda r: r['Subject'])
for d in docs:
    r = found.get(json_escaped(d['Subject']))
    if r is None:
        fault('json: no record for %r' % d['Subject'][:40])
        continue
    # A reader takes "-0" for the integer 0; a float keeps its sign.
    signed = isinstance(r['Num'], float) and math.copysign(1, r['Num']) != math.copysign(1, d['Num'])
    if r['Num'] != d['Num'] or signed:
        fault('json Num %r != %r' % (r['Num'], d['Num']))
    tags = [json_escaped(t) for t in d['Tags']]
    tags = tags if len(tags) > 1 else tags[0]
    if r['Tags'] != tags:
        fault('json Tags %r != %r' % (r['Tags'], tags))
    if 'Nums' in d and r['Nums'] != d['Nums']:
        fault('json Nums %r != %r' % (r['Nums'], d['Nums']))
    if d.get('Inf') and r['Inf'] is not None:
        fault('json: infinity as %r' % r['Inf'])
    if body_text(r['Body']['content']) != values['body']:
        fault('json Body %r' % r['Body']['content'][-200:])

# XML: xmllint takes it; each value as XML escapes it, one element per entry.
for name in ('r.xml', 'rss.xml'):
    lint = subprocess.run(['xmllint', '--noout', '--nonet', data + '/' + name], capture_output=True, text=True)
    if lint.returncode != 0:
        fault('xmllint %s: %s' % (name, lint.stderr[:300]))


def text_of(e):
    return ''.join(n.data for n in e.childNodes if n.nodeType in (n.TEXT_NODE, n.CDATA_SECTION_NODE))


dom = xml.dom.minidom.parse(data + '/r.xml')
found = {}
for e in dom.getElementsByTagName('document'):
    found[text_of(e.getElementsByTagName('Subject')[0])] = e
for d in docs:
    e = found.get(xml_escaped(d['Subject']))
    if e is None:
        fault('xml: no document for %r' % d['Subject'][:40])
        continue
    if text_of(e.getElementsByTagName('Num')[0]) != number(d['Num']):
        fault('xml Num %r' % text_of(e.getElementsByTagName('Num')[0]))
    tags = [text_of(t) for t in e.getElementsByTagName('Tags')]
    if tags != d['Tags']:
        fault('xml Tags %r != %r' % (tags, d['Tags']))

# RSS: feedparser takes the feed; the channel has its title, link and
# description; every document is an item with its title.
feed = feedparser.parse(open(data + '/rss.xml', 'rb').read())
if feed.bozo:
    fault('rss: %s' % feed.bozo_exception)
for key in ('title', 'link', 'description'):
    if not feed.feed.get(key):
        fault('rss: the channel has no %s' % key)
if len(feed.entries) != len(docs):
    fault('rss: %d items for %d documents' % (len(feed.entries), len(docs)))
titles = {e.title for e in feed.entries}
for d in docs:
    if d.get('plain') and d['Subject'] not in titles:
        fault('rss: no item titled %r in %r' % (d['Subject'][:40], sorted(t[:40] for t in titles)))

print('\n'.join(faults))
sys.exit(1 if faults else 0)
