# Runs the Nu HTML checker once over the pages named after the jar and
# prints one line a page it refuses: the path, the number of its errors,
# the number of them that are nesting errors (an element where its
# parent's content model has no room for it, or an end tag that matches no
# open element), and the first nesting error's message (or the first
# error's), separated by tabs. Arguments: the jar, then the pages.
import json
import re
import subprocess
import sys

NESTING = re.compile(r"not allowed as child of element|Stray end tag|end tag .* seen, but there were open elements"
                     r"|No .* element in scope|Unclosed element|Element .* is missing one or more of the following"
                     r"|Start tag .* seen but an element of the same type was already open")


def main():
    jar, pages = sys.argv[1], sys.argv[2:]
    if not pages:
        return 0
    run = subprocess.run(["java", "-jar", jar, "--errors-only", "--format", "json"] + pages,
                         capture_output=True, text=True)
    try:
        messages = json.loads(run.stderr or run.stdout or "{}").get("messages", [])
    except ValueError:
        print("the checker's answer is no JSON: " + (run.stderr + run.stdout)[:300], file=sys.stderr)
        return 1
    found = {}
    for m in messages:
        if m.get("type") != "error":
            continue
        url = m.get("url", "")
        path = url[len("file:"):] if url.startswith("file:") else url
        errors, nesting, first = found.get(path, (0, 0, ""))
        text = re.sub(r"[\t\r\n]", " ", m.get("message", ""))
        is_nesting = bool(NESTING.search(text))
        if is_nesting and nesting == 0:
            first = text
        found[path] = (errors + 1, nesting + (1 if is_nesting else 0), first or text)
    for path, (errors, nesting, first) in sorted(found.items()):
        print("%s\t%d\t%d\t%s" % (path, errors, nesting, first[:300]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
