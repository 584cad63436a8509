# Counts what an imported page kept of its structure, against html5lib's
# reading of it. Argument: a folder of runs as html_page_check.py reads
# them (NAME.page.html, NAME.text.txt, NAME.out.html). Prints one line a
# run: NAME and the counts below, separated by tabs, in this order:
#   lost: the share of the page's text (white space left out) missing from
#         the text read back, 0 to 1;
#   links: links of the page with text whose target no rendered link has,
#          those with an empty target left out (counted as empty below);
#   items: list items of the page with text, less the rendered ones;
#   resized: pictures rendered with a size the page did not give them (a
#            picture without width and height keeps none);
#   hidden: values of hidden inputs that the rendering shows;
#   empty: links of the page with text whose target is empty: the page
#          itself, which the rich text keeps as a link without a URL and
#          the rendering writes as no link;
#   rounded: picture sides the page gives in a fraction of a pixel, kept
#            in whole pixels as the rich text stores them;
#   targets: in-page links of the page ("#x") whose target the page has (an
#            id or a name) and the rendering has not;
#   scripts: links of the page with text whose target would run a script
#            (javascript:, vbscript:, a data: page), which the import
#            leaves out, keeping their text;
#   strict: html5lib's strict mode's complaint about the rendering, or "-".
# "With text" is the text a browser shows: no script, style or comment, no
# drawing's title.
import multiprocessing
import os
import re
import sys
from urllib.parse import unquote

import html5lib

from page_text import local_name, significant, tree_text, tree_texts

# iframe content is the fallback of pages that show no frames: no text
# a browser shows.
SKIP = {"script", "style", "title", "textarea", "select", "datalist", "noscript", "template", "head", "iframe"}


def parse(data, strict=False):
    return html5lib.HTMLParser(strict=strict, namespaceHTMLElements=False).parse(data)


def elements(doc, name):
    return [e for e in doc.iter() if local_name(e.tag) == name]


def element_text(e):
    return significant(tree_text(e, SKIP))


def lost_share(source, got):
    pieces = [significant(p) for p in tree_texts(source, SKIP)]
    total = sum(len(p) for p in pieces)
    if total == 0:
        return 0.0
    lost = 0
    at = 0
    for text in pieces:
        if not text:
            continue
        found = got.find(text, at)
        if found >= 0:
            at = found + len(text)
        elif got.find(text) < 0:
            lost += len(text)
    return lost / total


def in_skipped(e, parents):
    p = parents.get(e)
    while p is not None:
        if local_name(p.tag) in SKIP:
            return True
        p = parents.get(p)
    return False


# Lengths the import converts by its own factors (an em is a fixed share
# of an inch there), not as a browser sizes them against the page's fonts.
CONVERTED_UNITS = {"em", "rem", "ex", "pt", "pc", "in", "cm", "mm"}
CONVERTED = "converted"


def given_side(img, name):
    """The side the page gives a picture in pixels: its style's, else its
    attribute's; None when it gives none (auto and shares of the container
    are none); CONVERTED when its style gives it in a unit the import
    converts."""
    style = re.search(r"(?:^|;)\s*%s\s*:\s*([0-9.]+)\s*([a-z%%]*)" % name, (img.get("style") or "").lower())
    if style and style.group(2) in ("px", ""):
        return style.group(1)
    if style and style.group(2) in CONVERTED_UNITS:
        return CONVERTED
    value = (img.get(name) or "").strip()
    number = re.match(r"[0-9.]+", value)
    return number.group(0) if number and not value.endswith("%") else None


def side_change(given, rendered):
    """How a rendered side differs from the page's: 0 when it keeps it (or
    either says nothing comparable), 1 when it is resized, 0.5 when only
    a fraction of a pixel was rounded away."""
    if given is None or given == CONVERTED or rendered is None:
        return 0
    got = float(re.match(r"[0-9.]*", rendered).group(0) or -1)
    difference = abs(float(given) - got)
    return 0 if difference == 0 else (0.5 if difference < 1 else 1)


def picture_changes(source, rendered, parents):
    """Pictures resized and sides rounded. A picture the page shows several
    times in several sizes is matched to its rendering in page order when
    both show it as often, else to any of its sizes."""
    sizes = {}
    for img in elements(source, "img"):
        src = (img.get("src") or "").strip()
        if src and not in_skipped(img, parents):
            sizes.setdefault(unquote(src), []).append((given_side(img, "width"), given_side(img, "height")))
    shown = {}
    for img in elements(rendered, "img"):
        src = unquote((img.get("src") or "").strip())
        if src in sizes:
            shown.setdefault(src, []).append((img.get("width"), img.get("height")))
    resized = rounded = 0
    for src, renderings in shown.items():
        given = sizes[src]
        for i, got in enumerate(renderings):
            candidates = [given[i]] if len(given) == len(renderings) else given
            changes = []
            for size in candidates:
                if size == (None, None):
                    changes.append((1 if got != (None, None) else 0, 0))
                else:
                    sides = [side_change(g, r) for g, r in zip(size, got)]
                    changes.append((1 if 1 in sides else 0, sides.count(0.5)))
            change = min(changes)
            resized += change[0]
            rounded += change[1] if change[0] == 0 else 0
    return resized, rounded


def anchors(doc):
    return {v for e in doc.iter() if local_name(e.tag) for v in (e.get("id"), e.get("name")) if v}


def targets_gone(source, rendered, parents):
    """In-page links whose target the page has and the rendering lacks (a
    target's white space is written as "_" there). A fragment names the id
    it spells, else the one it decodes to, as a browser looks it up."""
    have, kept = anchors(source), anchors(rendered)
    gone = 0
    for a in elements(source, "a"):
        href = (a.get("href") or "").strip()
        if not href.startswith("#") or len(href) < 2 or in_skipped(a, parents):
            continue
        target = next((t for t in (href[1:], unquote(href[1:])) if t in have), None)
        if target is not None and target not in kept and re.sub(r"\s", "_", target) not in kept:
            gone += 1
    return gone


def runs_script(href):
    """The target's scheme as a browser reads it: controls and blanks out."""
    scheme = "".join(c for c in href if ord(c) > 0x20 and ord(c) != 0x7F).lower()
    return scheme.startswith(("javascript:", "vbscript:", "data:text/html"))


def counts(source, rendered, got):
    parents = {c: p for p in source.iter() for c in p}
    out = {"lost": round(lost_share(source, got), 4)}
    targets = {unquote((a.get("href") or "").strip()) for a in elements(rendered, "a") if a.get("href") is not None}
    changed = [unquote(a.get("href").strip()) for a in elements(source, "a")
               if a.get("href") is not None and element_text(a) and not in_skipped(a, parents)
               and unquote(a.get("href").strip()) not in targets]
    out["links"] = sum(1 for href in changed if href and not runs_script(href))
    out["empty"] = sum(1 for href in changed if not href)
    out["scripts"] = sum(1 for href in changed if runs_script(href))
    page_items = sum(1 for li in elements(source, "li") if element_text(li) and not in_skipped(li, parents))
    shown_items = sum(1 for li in elements(rendered, "li") if element_text(li))
    out["items"] = max(0, page_items - shown_items)
    out["resized"], out["rounded"] = picture_changes(source, rendered, parents)
    out["targets"] = targets_gone(source, rendered, parents)
    hidden = {(i.get("value") or "") for i in elements(source, "input") if (i.get("type") or "").lower() == "hidden"}
    # A value a shown control of the page has too is not counted.
    hidden -= {(i.get("value") or "") for i in elements(source, "input") if (i.get("type") or "").lower() != "hidden"}
    hidden.discard("")
    out["hidden"] = sum(1 for i in elements(rendered, "input")
                        if (i.get("type") or "text").lower() != "hidden" and (i.get("value") or "") in hidden)
    return out


def check(folder, name):
    def read(suffix):
        return open(os.path.join(folder, name + suffix), "rb").read().decode("utf-8", "replace")

    # The page's own bytes: html5lib finds their character set as a browser
    # does, and takes UTF-8 where the page names none (as the import does).
    source = html5lib.HTMLParser(namespaceHTMLElements=False).parse(
        open(os.path.join(folder, name + ".page.html"), "rb").read(), likely_encoding="utf-8")
    out = read(".out.html")
    strict = ""
    try:
        rendered = parse(out, strict=True)
    except Exception as error:  # html5lib raises ParseError with the position
        strict = re.sub(r"[\r\n\t]", " ", str(error))
        rendered = parse(out)
    result = counts(source, rendered, significant(read(".text.txt")))
    result["strict"] = strict
    return name, result


def main():
    folder = sys.argv[1]
    names = sorted(f[:-len(".page.html")] for f in os.listdir(folder)
                   if f.endswith(".page.html") and os.path.exists(os.path.join(folder, f[:-len(".page.html")] + ".out.html")))
    with multiprocessing.Pool(min(2, max(1, len(names)))) as pool:
        for name, result in pool.starmap(check, [(folder, n) for n in names]):
            fields = [result[k] for k in ("lost", "links", "items", "resized", "hidden", "empty", "rounded", "targets",
                                         "scripts")]
            print("\t".join([name] + [str(f) for f in fields] + [result["strict"] or "-"]))


if __name__ == "__main__":
    main()
