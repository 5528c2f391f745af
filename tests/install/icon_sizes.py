#!/usr/bin/env python3
"""icon_sizes.py HICOLOR_DIR NAME SIZE...: each hicolor/SIZExSIZE/apps/NAME.png is a PNG of that
size, and no other size of NAME is installed."""
import struct
import sys
from pathlib import Path


def main():
    root, name, sizes = Path(sys.argv[1]), sys.argv[2], [int(s) for s in sys.argv[3:]]
    problems = []
    for size in sizes:
        path = root / f"{size}x{size}" / "apps" / f"{name}.png"
        head = path.read_bytes()[:24] if path.exists() else b""
        if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
            problems.append(f"{path} is missing or not a PNG")
            continue
        w, h = struct.unpack(">II", head[16:24])
        if (w, h) != (size, size):
            problems.append(f"{path} is {w}x{h}")
    extra = sorted(str(p) for p in root.glob(f"*/apps/{name}.png")
                   if p.parent.parent.name not in {f"{s}x{s}" for s in sizes})
    problems += [f"{p} is not one of the sizes" for p in extra]
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
