"""Prints the text of each paragraph of a rendering as html5lib reads it,
one line each in order, white space left out: a paragraph is a div, p, li
or heading that holds no other; empty ones are not printed.

  paragraph_texts.py RENDERING.html
"""
import sys

import html5lib

BLOCKS = {"div", "p", "li", "h1", "h2", "h3", "h4", "h5", "h6"}


def local(tag):
    return tag.split("}")[-1] if isinstance(tag, str) else ""


def text(element):
    return "".join(c for c in "".join(element.itertext()) if not (c.isspace() or c == "\xa0"))


def main():
    with open(sys.argv[1], "rb") as f:
        tree = html5lib.parse(f.read(), treebuilder="etree", namespaceHTMLElements=False)
    for element in tree.iter():
        if local(element.tag) not in BLOCKS:
            continue
        if any(local(inner.tag) in BLOCKS for inner in element.iter() if inner is not element):
            continue
        line = text(element)
        if line:
            print(line)


if __name__ == "__main__":
    main()
