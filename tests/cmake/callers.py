#!/usr/bin/python3
"""Every function of the library has a caller outside the tests, or is listed.

Arguments: the probe program (the host and the module linked as one, with
unused sections collected), the list of functions known to have no caller
yet, the list of functions the design names that no library code calls (a
test calls each), then the objects and archives the probe was linked from.

A function that an input defines and the probe no longer holds has no caller;
it must be in one of the lists. A function of the second list is part of the
system whether or not the library calls it: the check never asks for it to
go, only that it is still defined and that the list stays exact."""
import subprocess
import sys


def symbols(paths, kinds, lines=False):
    """Global text symbols of the files: mangled name -> source line."""
    args = ["nm", "--defined-only", "--line-numbers" if lines else "--no-sort", *paths]
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 3 and fields[1] in kinds:
            found[fields[2]] = fields[3] if len(fields) > 3 else ""
    return found


def demangle(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True, text=True).stdout
    return out.splitlines()


def read_list(path):
    with open(path, encoding="utf-8") as f:
        return {line.strip() for line in f if line.strip() and not line.startswith("#")}


def main() -> int:
    probe, pending_path, named_path, inputs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    defined = symbols(inputs, {"T"}, lines=True)
    kept = symbols([probe], {"T", "t"})
    # A constructor or destructor is emitted in several variants under one
    # name: it has a caller when any of them is kept.
    kept_names = set(demangle(sorted(kept)))
    defined_names = set(demangle(sorted(defined)))
    gone = sorted(name for name in defined if name not in kept)
    dead = {name: defined[mangled] for name, mangled in zip(demangle(gone), gone)
            if name.startswith("vorta::") and name not in kept_names}
    pending = read_list(pending_path)
    named = read_list(named_path)
    failed = False
    for name in sorted(pending & named):
        print(f"listed twice, keep it only in {named_path}: {name}")
        failed = True
    for name in sorted(set(dead) - pending - named):
        print(f"no caller outside the tests: {name} ({dead[name]}); call it where it belongs, "
              f"or list it in {named_path} when the design names it (a test calls it)")
        failed = True
    for name in sorted(pending - set(dead)):
        print(f"has a caller or is gone, remove it from {pending_path}: {name}")
        failed = True
    for name in sorted(named - defined_names):
        print(f"named by the design but no longer defined in a source file, restore it: {name}")
        failed = True
    for name in sorted((named & defined_names) - set(dead)):
        print(f"has a caller outside the tests now, remove it from {named_path}: {name}")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
