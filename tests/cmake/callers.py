#!/usr/bin/python3
"""Every function of the library has a caller outside the tests.

Arguments: the probe program (the host and the module linked as one, with
unused sections collected), the list of functions known to have no caller,
then the objects and archives the probe was linked from. A function that an
input defines and the probe no longer holds has no caller; it must be in the
list, and every function in the list must still be such a function."""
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


def main() -> int:
    probe, pending_path, inputs = sys.argv[1], sys.argv[2], sys.argv[3:]
    defined = symbols(inputs, {"T"}, lines=True)
    kept = symbols([probe], {"T", "t"})
    # A constructor or destructor is emitted in several variants under one
    # name: it has a caller when any of them is kept.
    kept_names = set(demangle(sorted(kept)))
    gone = sorted(name for name in defined if name not in kept)
    dead = {name: defined[mangled] for name, mangled in zip(demangle(gone), gone)
            if name.startswith("vorta::") and name not in kept_names}
    with open(pending_path, encoding="utf-8") as f:
        pending = {line.strip() for line in f if line.strip() and not line.startswith("#")}
    failed = False
    for name in sorted(set(dead) - pending):
        print(f"no caller outside the tests: {name} ({dead[name]})")
        failed = True
    for name in sorted(pending - set(dead)):
        print(f"has a caller or is gone, remove it from {pending_path}: {name}")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
