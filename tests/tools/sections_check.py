"""Prints each collapsible section of a rendering as html5lib reads it, in
order, one line each: its title, the titles of the sections it lies in
(outermost first, "-" for none) and the text of its content, white space
left out; then a line "outside:" with the text that lies in no section.

  sections_check.py RENDERING.html
"""
import sys

import html5lib


def local(tag):
    return tag.split("}")[-1] if isinstance(tag, str) else ""


def squeeze(text):
    return "".join(c for c in text if not (c.isspace() or c == "\xa0" or c == "\u25bc" or c == "\u25ba"))


def main():
    with open(sys.argv[1], "rb") as f:
        tree = html5lib.parse(f.read(), treebuilder="etree", namespaceHTMLElements=False)
    parent = {child: p for p in tree.iter() for child in p}

    def part(element, suffix):
        for inner in element:
            if (inner.get("id") or "").endswith(suffix):
                return inner
        return None

    sections = [e for e in tree.iter() if local(e.tag) == "div" and (e.get("class") or "").startswith("RTSection")]
    titles = {s: squeeze("".join(part(s, "h").itertext())) if part(s, "h") is not None else "?" for s in sections}
    for s in sections:
        around, e = [], s
        while e in parent:
            e = parent[e]
            if e in titles:
                around.insert(0, titles[e])
        content = part(s, "c")
        print(titles[s], ",".join(around) or "-", squeeze("".join(content.itertext())) if content is not None else "?")
    body = next(e for e in tree.iter() if local(e.tag) == "body")

    def outside(element):
        if element in titles:
            return element.tail or ""
        return (element.text or "") + "".join(outside(c) for c in element) + (element.tail or "")

    print("outside:", squeeze((body.text or "") + "".join(outside(c) for c in body)))


if __name__ == "__main__":
    main()
