#!/usr/bin/env python3
"""screenshots_test.py SOURCE_DIR: the metadata shows the README's screenshots, each under its
own file name in docs/ and with the size the picture really has, and with a caption."""
import re
import struct
import sys
import xml.etree.ElementTree as ET
from pathlib import Path


def main():
    root = Path(sys.argv[1])
    readme = re.findall(r"!\[([^\]]+)\]\(docs/([^)]+\.png)\)", (root / "README.md").read_text())
    meta = ET.parse(root / "dist/io.github.fulcrumfrenzy.fulcrumfrenzy.metainfo.xml").getroot()
    problems, shown = [], set()
    for shot in meta.iter("screenshot"):
        image, caption = shot.find("image"), shot.findtext("caption", "").strip()
        name = image.text.rsplit("/", 1)[-1]
        shown.add(name)
        if not caption:
            problems.append(f"{name} has no caption")
        path = root / "docs" / name
        if not path.exists():
            problems.append(f"{name} is not in docs/")
            continue
        w, h = struct.unpack(">II", path.read_bytes()[16:24])
        if (image.get("width"), image.get("height")) != (str(w), str(h)):
            problems.append(f"{name} is {w}x{h}, the metadata says {image.get('width')}x{image.get('height')}")
    problems += [f"the README's {n} is not in the metadata" for _, n in readme if n not in shown]
    if not readme:
        problems.append("no screenshots found in the README")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
