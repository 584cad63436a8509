"""Checks a folder of rendered pages with the standard validators.

Usage: render_corpus_check.py DIR VNU_JAR

DIR holds NAME.html, NAME.xhtml and NAME.txt (the text a reader should
see). Every HTML page must parse with html5lib in strict mode and give the
expected text; the Nu HTML checker runs once over all HTML pages;
xmllint validates every XHTML page against its DTD. Prints one line per
fault and exits 1 when there is any.
"""
import glob
import os
import re
import subprocess
import sys

import html5lib

BLOCKS = {'p', 'div', 'li', 'ul', 'ol', 'table', 'tr', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'hr',
          'blockquote', 'pre', 'dl', 'dt', 'dd', 'figure', 'figcaption', 'section', 'fieldset',
          'form', 'center', 'address', 'caption', 'thead', 'tbody', 'tfoot'}
SKIP = {'script', 'style', 'head', 'title', 'select', 'textarea', 'map', 'noscript'}
CELLS = {'td', 'th'}


def reader_text(body, pre=False):
    """The text as a browser lays it out: white space collapsed, blocks
    and line breaks as new lines, the cells of a row after a tab."""
    parts = []

    def walk(el, pre):
        tag = el.tag if isinstance(el.tag, str) else ''
        if tag in SKIP:
            if el.tail:
                parts.append(('text', el.tail, pre))
            return
        if tag == 'br':
            parts.append(('break', None, pre))
        elif tag in BLOCKS:
            parts.append(('block', None, pre))
        elif tag in CELLS:
            # A cell is one piece of its row: the blocks inside it break
            # lines within it only.
            parts.append(('cell', None, pre))
            parts.append(('text', reader_text(el, pre), True))
            if el.tail:
                parts.append(('text', el.tail, pre))
            return
        style = (el.get('style') or '').replace(' ', '').lower()
        inner = pre or tag == 'pre' or 'white-space:pre' in style
        if el.text:
            parts.append(('text', el.text, inner))
        for child in el:
            walk(child, inner)
        if tag in BLOCKS:
            parts.append(('block', None, pre))
        if el.tail:
            parts.append(('text', el.tail, pre))

    for child in body:
        walk(child, pre)
    if body.text:
        parts.insert(0, ('text', body.text, pre))
    out = []
    for kind, text, pre in parts:
        if kind == 'text':
            t = text if pre else re.sub(r'[ \t\r\n\f]+', ' ', text)
            out.append(t.replace('\xa0', ' '))
        elif kind == 'break':
            out.append('\x00B')
        elif kind == 'block':
            out.append('\x00P')
        else:
            out.append('\x00C')
    text = ''.join(out)
    # Spaces at the edges of lines are not seen.
    text = re.sub(r' *(\x00[BPC]) *', r'\1', text)
    # A cell starts a tab after the first of its row; blocks close lines.
    text = re.sub(r'(?:\x00P)+', '\x00P', text)
    lines = []
    for row in text.split('\x00P'):
        row = row.replace('\x00B', '\n')
        cells = row.split('\x00C')
        lines.append('\t'.join(c for c in cells[:1]) + ''.join('\t' + c for c in cells[1:]) if len(cells) > 1 else row)
    text = '\n'.join(l for l in lines)
    text = re.sub(r'^\t', '', text, flags=re.M)
    text = re.sub(r'\n+', '\n', text)
    return text.strip('\n ')


def run_checker(command, pages, name, folder, faults):
    """One run of a checker over all pages; every line it prints is a fault."""
    r = subprocess.run(command + pages, capture_output=True, text=True)
    for line in (r.stdout + r.stderr).splitlines():
        if line.strip():
            faults.append(name + ': ' + line.replace(folder + os.sep, ''))
    if r.returncode != 0 and not (r.stdout + r.stderr).strip():
        faults.append('%s: exit %d' % (name, r.returncode))


def main():
    folder, vnu = sys.argv[1], sys.argv[2]
    faults = []
    html_pages = sorted(glob.glob(os.path.join(folder, '*.html')))
    xhtml_pages = sorted(glob.glob(os.path.join(folder, '*.xhtml')))
    for page in html_pages:
        name = os.path.basename(page)[:-5]
        data = open(page, 'rb').read().decode('utf-8')
        parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
        try:
            doc = parser.parse(data)
        except Exception as e:  # html5lib strict raises ParseError
            faults.append('%s.html: html5lib: %s' % (name, e))
            continue
        want = open(os.path.join(folder, name + '.txt'), 'rb').read().decode('utf-8')
        got = reader_text(doc.find('body'))
        if got != want:
            faults.append('%s.html: text %r, expected %r' % (name, got, want))
    if html_pages:
        run_checker(['java', '-jar', vnu, '--errors-only', '--format', 'gnu'], html_pages, 'vnu', folder, faults)
    if xhtml_pages:
        run_checker(['xmllint', '--noout', '--nonet', '--loaddtd', '--valid'], xhtml_pages, 'xmllint', folder,
                    faults)
    for f in faults:
        print(f)
    print('%d pages checked, %d faults' % (len(html_pages) + len(xhtml_pages), len(faults)))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
