#!/usr/bin/env python3
"""Write the device packages' icons into OUT_DIR, composed from the game's own pictures at their
real size: icon-32x32.png (the handheld menus: the cannon on a plank of the board, a ball
leaving it), icon-71x32.png (the phone's menu: a landed weight beside the cannon) and
icon-32x15.png (the phone's small icon: a detonator)."""
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(ROOT / "tools"))
from make_images import decode_png, encode_png  # noqa: E402


def compose(images, width, height, parts):
    """parts: (picture, x, y) painted in order; pixels outside the canvas are cut off."""
    canvas = [[b"\0\0\0\0"] * width for _ in range(height)]
    for name, x0, y0 in parts:
        for y, row in enumerate(images[name]):
            for x, px in enumerate(row):
                if px[3] and 0 <= x0 + x < width and 0 <= y0 + y < height:
                    canvas[y0 + y][x0 + x] = px
    return canvas


def plank(y, width):
    return [("panel", x, y) for x in range(0, width, 20)]


ICONS = {
    "icon-32x32.png": (32, 32, plank(24, 32) + [("wheel1", 1, 14), ("wheel2", 21, 14),
                                                 ("cannon", 9, 4), ("bullet", 13, 0)]),
    "icon-71x32.png": (71, 32, plank(24, 71) + [("baddie1", 3, 4), ("wheel1", 33, 14),
                                                 ("cannon", 43, 4), ("wheel2", 57, 14)]),
    "icon-32x15.png": (32, 15, [("detonator", 2, 1)]),
}


def main():
    if len(sys.argv) != 2:
        print("usage: make_device_icons.py OUT_DIR", file=sys.stderr)
        return 2
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    names = {name for _, _, parts in ICONS.values() for name, _, _ in parts}
    images = {n: decode_png((ROOT / "data/images" / f"{n}.png").read_bytes()) for n in names}
    for file_name, (width, height, parts) in ICONS.items():
        (out / file_name).write_bytes(encode_png(compose(images, width, height, parts)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
