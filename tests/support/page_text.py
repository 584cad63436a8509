# The text of a page as html5lib reads it, for the checks that compare it
# with the text of our own output.
import html5lib


def significant(text):
    """The text without white space (no-break space too) and control characters."""
    return "".join(c for c in text
                   if not (c.isspace() or c == "\xa0" or ord(c) < 32 or 0x7F <= ord(c) <= 0x9F))


def local_name(tag):
    return tag.split("}")[-1] if isinstance(tag, str) else None


def tree_text(doc, skip):
    """The text of a parsed tree in document order, leaving out the content
    of the elements named in `skip`."""
    return "".join(tree_texts(doc, skip))


def tree_texts(doc, skip):
    """The same text as a list of the tree's text pieces."""
    out = []
    stack = [("element", doc)]
    while stack:
        kind, item = stack.pop()
        if kind == "text":
            out.append(item)
            continue
        tag = local_name(item.tag)
        if tag is None or tag in skip:
            continue
        for child in reversed(list(item)):
            stack.append(("text", child.tail or ""))
            stack.append(("element", child))
        out.append(item.text or "")
    return out


def page_text(page, skip):
    doc = html5lib.parse(page, treebuilder="etree", namespaceHTMLElements=False, transport_encoding="utf-8")
    return tree_text(doc, skip)
