#!/usr/bin/env python3
"""manpage_options_test.py MANUAL_PAGE PROGRAM...: the manual page's OPTIONS section describes
exactly the options each program's --help lists, each with the same argument."""
import re
import subprocess
import sys
from pathlib import Path

# An option and its argument, if any: a placeholder (N) or a literal word (auto).
HELP_OPTION = re.compile(r"--[a-z][a-z-]*(?: (?:[A-Z]+|auto)\b)?")


def normal(name, arg=""):
    """A placeholder is compared in capitals: the manual writes it in italics, --help as N."""
    return name if not arg else f"{name} {arg if arg == 'auto' else arg.upper()}"


def help_options(program):
    """'--scale N', '--scale auto', '--help'... from the indented lines of --help."""
    out = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    found = set()
    for line in out.splitlines():
        m = HELP_OPTION.match(line[2:]) if line.startswith("  --") else None
        if m:
            found.add(normal(*m.group(0).split(" ")))
    return found


def manual_options(page):
    """The tag line after each .TP of the OPTIONS section, with roff's font requests, quotes
    and escaped hyphens taken out."""
    lines = page.read_text().splitlines()
    start = lines.index(".SH OPTIONS") + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith(".SH ")), len(lines))
    found = set()
    for i in range(start, end - 1):
        if lines[i] != ".TP":
            continue
        tag = re.sub(r"^\.[BIR]+ ", "", lines[i + 1]).replace("\\-", "-").replace('"', " ")
        words = tag.split()
        if words and words[0].startswith("--"):
            found.add(normal(*words[:2]))
    return found


def main():
    if len(sys.argv) < 3:
        print(__doc__.splitlines()[0], file=sys.stderr)
        return 2
    manual = manual_options(Path(sys.argv[1]))
    failed = not manual
    if not manual:
        print("FAIL: no options found in the manual page")
    for program in sys.argv[2:]:
        listed = help_options(program)
        for missing in sorted(listed - manual):
            print(f"FAIL: {Path(program).name} --help lists {missing}, the manual page does not")
        for extra in sorted(manual - listed):
            print(f"FAIL: the manual page describes {extra}, {Path(program).name} --help does not")
        failed = failed or not listed or listed != manual
        if listed == manual:
            print(f"ok   {Path(program).name}: {', '.join(sorted(listed))}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
