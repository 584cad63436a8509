#!/usr/bin/python3
"""Every test of a test executable is named after that executable first, so
that `ctest -R <executable>` selects its tests: read the build's test list
and name each test whose name does not start with its executable's."""
import json
import os
import subprocess
import sys


def main() -> int:
    build = sys.argv[1]
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    wrong = []
    executables = set()
    for test in json.loads(listing)["tests"]:
        command = test.get("command") or []
        if not command:
            continue
        program = os.path.basename(command[0])
        # Tests run through cmake or a script carry no executable of their own.
        if program in ("cmake", "python3", "ctest") or program.endswith((".py", ".sh")):
            continue
        # An executable not built yet stands as one placeholder test.
        if test["name"].endswith("_NOT_BUILT"):
            continue
        executables.add(program)
        if not test["name"].startswith(program + "."):
            wrong.append(f"{test['name']} ({program})")
    if not executables:
        print("no test executables listed")
        return 1
    for name in wrong:
        print("not named after its executable:", name)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
