#!/usr/bin/env python3
"""compare_solutions.py - runs two kyv-cli builds on the same files and
checks that they agree: the printed solutions line for line, and every
number of the .XPT each run saves (21 digits) to 8 significant digits.

usage: compare_solutions.py OLD_KYV_CLI NEW_KYV_CLI FILE...
Prints one line per file and exits 1 when any file differs.
"""
import os
import re
import subprocess
import sys
import tempfile

NUMBER = re.compile(r"^[-+]?\d+(\.\d*)?([eE][-+]?\d+)?$")
DIGITS = 8


def run(cli, path, xpt):
    done = subprocess.run([cli, "--save-as=" + xpt, path],
                          capture_output=True, text=True, errors="replace")
    return done.returncode, done.stdout


def same_number(a, b):
    if a == b:
        return True
    x, y = float(a), float(b)
    scale = max(abs(x), abs(y))
    return abs(x - y) <= 0.5 * 10.0 ** (1 - DIGITS) * scale


def compare_xpt(old_path, new_path):
    with open(old_path, errors="replace") as f:
        old = f.read().splitlines()
    with open(new_path, errors="replace") as f:
        new = f.read().splitlines()
    if len(old) != len(new):
        return "XPT line counts %d and %d" % (len(old), len(new))
    worst = None
    for n, (a, b) in enumerate(zip(old, new), 1):
        if a == b:
            continue
        if NUMBER.match(a.strip()) and NUMBER.match(b.strip()):
            # Values past a double's range (the no-value sentinel) compare
            # as text above; float() gives inf for both.
            if same_number(a.strip(), b.strip()):
                continue
        worst = worst or "XPT line %d: %s | %s" % (n, a, b)
    return worst


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    old_cli, new_cli = sys.argv[1], sys.argv[2]
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        for path in sys.argv[3:]:
            old_xpt = os.path.join(tmp, "old.XPT")
            new_xpt = os.path.join(tmp, "new.XPT")
            old_rc, old_out = run(old_cli, path, old_xpt)
            new_rc, new_out = run(new_cli, path, new_xpt)
            problem = None
            if old_rc != new_rc:
                problem = "exit %d and %d" % (old_rc, new_rc)
            elif old_out != new_out:
                problem = "printed solutions differ"
            elif os.path.exists(old_xpt) != os.path.exists(new_xpt):
                problem = "one run saved no XPT"
            elif os.path.exists(old_xpt):
                problem = compare_xpt(old_xpt, new_xpt)
            for f in (old_xpt, new_xpt):
                if os.path.exists(f):
                    os.remove(f)
            print("%-40s %s" % (os.path.basename(path), problem or "same"))
            failed = failed or problem is not None
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
