#!/usr/bin/env python3
"""Build the desktop icon, data/icons/fulcrumfrenzy-48.png (and a doubled 96), from the game's
own pictures: a weight dropping on the cannon, which stands on a plank of the board.
--check compares with the committed icons instead of writing them."""
import argparse
import sys
from pathlib import Path

from make_images import decode_png, encode_png

SIZE = 48


def compose(images):
    canvas = [[b"\0\0\0\0"] * SIZE for _ in range(SIZE)]

    def put(name, x0, y0):
        for y, row in enumerate(images[name]):
            for x, px in enumerate(row):
                if px[3] and 0 <= x0 + x < SIZE and 0 <= y0 + y < SIZE:
                    canvas[y0 + y][x0 + x] = px

    for x in range(0, SIZE, len(images["panel"][0])):
        put("panel", x, 38)
    put("cannon", 17, 18)
    put("wheel1", 7, 28)
    put("wheel2", 31, 28)
    put("baddie1", 12, 0)
    return canvas


def double(pixels):
    return [[px for px in row for _ in (0, 1)] for row in pixels for _ in (0, 1)]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", default=Path(__file__).resolve().parent.parent, type=Path)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    names = ["panel", "cannon", "wheel1", "wheel2", "baddie1"]
    images = {n: decode_png((args.root / "data/images" / f"{n}.png").read_bytes()) for n in names}
    icon = compose(images)
    wanted = {"fulcrumfrenzy-48.png": icon, "fulcrumfrenzy-96.png": double(icon)}
    stale = []
    for name, pixels in wanted.items():
        path = args.root / "data/icons" / name
        if args.check:
            if not path.exists() or decode_png(path.read_bytes()) != pixels:
                stale.append(name)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(encode_png(pixels))
    if stale:
        print("icons differ from the pictures they are made of:", ", ".join(stale))
        print("run tools/make_icon.py and commit data/icons/")
        return 1
    print("icons", "match" if args.check else "written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
