#!/usr/bin/env python3
"""versions_test.py SOURCE_DIR VERSION: the project's version is the one of the package's
changelog, of the newest release in the metadata, of the manual page and of the newest entry of
CHANGELOG.md, and the changelogs and the metadata date that release alike."""
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path


def main():
    root, version = Path(sys.argv[1]), sys.argv[2]
    changelog = root / "dist/debian/changelog"

    def field(name):
        return subprocess.run(["dpkg-parsechangelog", "-l", str(changelog), "-S", name],
                              capture_output=True, text=True, check=True).stdout.strip()

    release = ET.parse(root / "dist/io.github.fulcrumfrenzy.fulcrumfrenzy.metainfo.xml").find(
        "releases/release")
    th = re.search(r'^\.TH \S+ 6 (\S+) "Fulcrum Frenzy ([^"]+)"',
                   (root / "dist/fulcrumfrenzy.6").read_text(), re.M)
    entry = re.search(r"^## (\S+) \((\d{4}-\d\d-\d\d)\)", (root / "CHANGELOG.md").read_text(), re.M)
    found = {
        "changelog": field("Version"),
        "metadata": release.get("version"),
        "manual page": th.group(2) if th else None,
        "CHANGELOG.md": entry.group(1) if entry else None,
    }
    problems = [f"the {k} says {v}, the project {version}" for k, v in found.items() if v != version]
    day = subprocess.run(["date", "-u", "-d", "@" + field("Timestamp"), "+%Y-%m-%d"],
                         capture_output=True, text=True, check=True).stdout.strip()
    if release.get("date") != day:
        problems.append(f"the metadata dates the release {release.get('date')}, the changelog {day}")
    for what, date in (("CHANGELOG.md", entry and entry.group(2)), ("the manual page", th and th.group(1))):
        if date != day:
            problems.append(f"{what} dates the release {date}, the changelog {day}")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
