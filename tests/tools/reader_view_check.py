"""Checks what a reader sees of rendered pages: the text, the title and
the values of attributes (a link's address, a tip), as a browser decodes
them.

Usage: reader_view_check.py DIR VNU_JAR

DIR holds NAME.html and NAME.want. Each line of NAME.want is KIND, a tab
and the value expected:
  text       the text of the body, as render_corpus_check.py reads it
             ("\\n" and "\\t" written as such)
  text-has   a piece of that text
  head-title the document's title
  ATTRIBUTE  some element carries the attribute with this value (or, for
             a value that starts with "*", one that ends with the rest);
             href and src are read percent-decoded (UTF-8)
Every page must parse with html5lib in strict mode and pass the Nu HTML
checker (one run over all pages). Prints one line per fault and exits 1
when there is any.
"""
import glob
import os
import sys
import urllib.parse

import html5lib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from render_corpus_check import reader_text, run_checker  # noqa: E402


def attribute_values(doc, name):
    values = []
    for el in doc.iter():
        if not isinstance(el.tag, str) or el.get(name) is None:
            continue
        value = el.get(name)
        values.append(urllib.parse.unquote(value) if name in ('href', 'src') else value)
    return values


def check(page, wants, faults):
    name = os.path.basename(page)[:-5]
    data = open(page, 'rb').read().decode('utf-8')
    try:
        doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
    except Exception as e:  # html5lib strict raises ParseError
        faults.append('%s: html5lib: %s' % (name, e))
        return
    for kind, want in wants:
        want = want.replace('\\n', '\n').replace('\\t', '\t')
        if kind in ('text', 'text-has'):
            got = reader_text(doc.find('body'))
            if got != want and (kind == 'text' or want not in got):
                faults.append('%s: text %r, expected %r' % (name, got, want))
        elif kind == 'head-title':
            title = doc.find('head/title')
            got = title.text if title is not None else None
            if got != want:
                faults.append('%s: title %r, expected %r' % (name, got, want))
        else:
            got = attribute_values(doc, kind)
            ends = want.startswith('*') and any(v.endswith(want[1:]) for v in got)
            if want not in got and not ends:
                faults.append('%s: no %s %r among %r' % (name, kind, want, got))


def main():
    folder, vnu = sys.argv[1], sys.argv[2]
    faults = []
    pages = sorted(glob.glob(os.path.join(folder, '*.html')))
    for page in pages:
        lines = open(page[:-5] + '.want', 'rb').read().decode('utf-8').splitlines()
        check(page, [tuple(l.split('\t', 1)) for l in lines if '\t' in l], faults)
    if pages:
        run_checker(['java', '-jar', vnu, '--errors-only', '--format', 'gnu'], pages, 'vnu', folder, faults)
    for f in faults:
        print(f)
    print('%d pages checked, %d faults' % (len(pages), len(faults)))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
