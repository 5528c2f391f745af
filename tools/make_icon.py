#!/usr/bin/env python3
"""Build the desktop icons, data/icons/fulcrumfrenzy-SIZE.png. The 48-pixel one (and its doubled
96) is composed from the game's own pictures: a weight dropping on the cannon, which stands on a
plank of the board. The same scene drawn in 16 and 32 pixels, in tools/art/icons/, gives the 16
and, scaled up by whole numbers so that it stays sharp, the 32, 64, 128 and 256 pixel icons.
--check compares with the committed icons instead of writing them."""
import argparse
import sys
from pathlib import Path

from make_images import build_all, decode_png, encode_png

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


def scaled(pixels, factor):
    return [[px for px in row for _ in range(factor)] for row in pixels for _ in range(factor)]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", default=Path(__file__).resolve().parent.parent, type=Path)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    names = ["panel", "cannon", "wheel1", "wheel2", "baddie1"]
    images = {n: decode_png((args.root / "data/images" / f"{n}.png").read_bytes()) for n in names}
    icon = compose(images)
    drawn = build_all(args.root / "tools/art/icons")
    wanted = {"fulcrumfrenzy-16.png": drawn["icon-16.png"]}
    for factor in (1, 2, 4, 8):
        wanted[f"fulcrumfrenzy-{32 * factor}.png"] = scaled(drawn["icon-32.png"], factor)
    wanted["fulcrumfrenzy-48.png"] = icon
    wanted["fulcrumfrenzy-96.png"] = scaled(icon, 2)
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
