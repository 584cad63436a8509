# The alt texts of a page's pictures as html5lib reads them (strict mode,
# so a page it refuses fails the check), one JSON list on standard output.
import json
import sys

import html5lib

from page_text import local_name


def main():
    with open(sys.argv[1], "rb") as f:
        page = f.read().decode("utf-8")
    doc = html5lib.HTMLParser(strict=True, tree=html5lib.getTreeBuilder("etree"),
                              namespaceHTMLElements=False).parse(page)
    alts = [img.get("alt") for img in doc.iter() if local_name(img.tag) == "img"]
    json.dump(alts, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
