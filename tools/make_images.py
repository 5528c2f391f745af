#!/usr/bin/env python3
"""Build data/images/*.png from the text sources in tools/art/*.txt.

Source format, one directive per line; lines starting with ';' are comments:
  palette NAME            following entries go to palette NAME (before any: 'default')
  C = RRGGBB[AA] | none   palette entry: the one character C paints this colour
  include FILE            read the palettes of FILE (next to this one) here
  image FILE W H [PAL]    a picture; its H rows of W characters follow, up to a blank line
  glyph LABEL             one glyph of a font strip; its rows follow, up to a blank line
  strip FILE CW CH PAL [outline C]
                          lays this file's glyphs side by side in CW x CH cells, each one
                          at (1,1) inside its cell, ringed by colour C if given: every
                          empty pixel next to a stroke, diagonals included, takes it, and
                          so does every empty pixel the ring closes in
Every picture is 8-bit RGBA; ragged rows, wrong sizes and unknown characters are errors.
Default mode writes the PNGs; --check compares them with what the sources give.
"""
import argparse
import struct
import sys
import zlib
from pathlib import Path

CLEAR = b"\0\0\0\0"
# the neighbours of a stroke pixel that take a font strip's outline colour
RING = [(dx, dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1) if dx or dy]


class ArtError(Exception):
    pass


def parse_colour(text, where):
    if text == "none":
        return CLEAR
    try:
        value = bytes.fromhex(text)
    except ValueError:
        value = b""
    if len(value) not in (3, 4):
        raise ArtError(f"{where}: bad colour {text!r}")
    return value + b"\xff" if len(value) == 3 else value


def read_source(path, palettes, glyphs, jobs):
    """Parse one source file, filling palettes, glyphs and the pictures to make."""
    lines = path.read_text().splitlines()
    current = palettes.setdefault("default", {})
    i = 0
    while i < len(lines):
        line, where = lines[i], f"{path.name}:{i + 1}"
        words = line.split()
        i += 1
        if not words or words[0].startswith(";"):
            continue
        if len(words) == 3 and len(words[0]) == 1 and words[1] == "=":
            current[words[0]] = parse_colour(words[2], where)
        elif words[0] == "palette" and len(words) == 2:
            current = palettes.setdefault(words[1], {})
        elif words[0] == "include" and len(words) == 2:
            read_source(path.parent / words[1], palettes, [], [])
        elif (words[0], len(words)) in (("glyph", 2), ("image", 4), ("image", 5)):
            rows = []
            while i < len(lines) and lines[i].strip():
                rows.append(lines[i].rstrip())
                i += 1
            if words[0] == "glyph":
                glyphs.append((words[1], rows, where))
            else:
                jobs.append(("image", words[1:], rows, where))
        elif words[0] == "strip" and len(words) in (5, 7):
            jobs.append(("strip", words[1:], None, where))
        else:
            raise ArtError(f"{where}: cannot read {line!r}")


def paint(rows, palette, where):
    """Turn character rows into rows of RGBA pixels."""
    out = []
    for row in rows:
        try:
            out.append([palette[c] for c in row])
        except KeyError as err:
            raise ArtError(f"{where}: character {err.args[0]!r} is not in the palette")
    return out


def make_strip(args, glyphs, palettes, where):
    name, cw, ch, pal = args[0], int(args[1]), int(args[2]), palettes.get(args[3])
    ring = None
    if len(args) == 6:
        if args[4] != "outline" or pal is None or args[5] not in pal:
            raise ArtError(f"{where}: bad strip options {args[4:]}")
        ring = pal[args[5]]
    elif len(args) != 4:
        raise ArtError(f"{where}: bad strip options {args[4:]}")
    if pal is None or not glyphs:
        raise ArtError(f"{where}: no palette {args[3]!r} or no glyphs")
    pixels = [[CLEAR] * (cw * len(glyphs)) for _ in range(ch)]
    for n, (label, rows, gwhere) in enumerate(glyphs):
        # one spare pixel on each side for the ring, one more so cells never touch
        if len(rows) > ch - 3 or any(len(r) > cw - 3 for r in rows):
            raise ArtError(f"{gwhere}: glyph {label} is too big for a {cw}x{ch} cell")
        for y, row in enumerate(paint(rows, pal, gwhere)):
            for x, px in enumerate(row):
                if px != CLEAR:
                    pixels[y + 1][n * cw + x + 1] = px
    if ring:
        solid = {(x, y) for y in range(ch) for x in range(len(pixels[0])) if pixels[y][x] != CLEAR}
        for x, y in solid:
            for dx, dy in RING:
                if (x + dx, y + dy) not in solid:
                    pixels[y + dy][x + dx] = ring
        # A hole the ring closes in (the middle of an O) is filled too: left clear, it would
        # show the page through as a dot, and on white an O would look like the dotted zero.
        w = len(pixels[0])
        outside = [(x, y) for y in range(ch) for x in range(w) if x in (0, w - 1) or y in (0, ch - 1)]
        outside = {q for q in outside if pixels[q[1]][q[0]] == CLEAR}
        todo = list(outside)
        while todo:
            x, y = todo.pop()
            for q in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if 0 <= q[0] < w and 0 <= q[1] < ch and q not in outside and pixels[q[1]][q[0]] == CLEAR:
                    outside.add(q)
                    todo.append(q)
        for y in range(ch):
            for x in range(w):
                if pixels[y][x] == CLEAR and (x, y) not in outside:
                    pixels[y][x] = ring
    return name, pixels


def build_all(art_dir):
    """Return {file name: rows of RGBA pixels} for every picture the sources describe."""
    result = {}
    for path in sorted(art_dir.glob("*.txt")):
        palettes, glyphs, jobs = {}, [], []
        read_source(path, palettes, glyphs, jobs)
        for kind, args, rows, where in jobs:
            if kind == "strip":
                name, pixels = make_strip(args, glyphs, palettes, where)
            else:
                name, w, h = args[0], int(args[1]), int(args[2])
                pal = palettes.get(args[3] if len(args) == 4 else "default")
                if pal is None:
                    raise ArtError(f"{where}: no palette {args[3]!r}")
                if len(rows) != h or any(len(r) != w for r in rows):
                    sizes = sorted({len(r) for r in rows})
                    raise ArtError(f"{where}: {name} should be {w}x{h}, rows are {sizes} x {len(rows)}")
                pixels = paint(rows, pal, where)
            if name in result:
                raise ArtError(f"{where}: {name} is made twice")
            result[name] = pixels
    return result


def encode_png(pixels):
    h, w = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + b"".join(row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def decode_png(data):
    """Decode an 8-bit RGBA, non-interlaced PNG into rows of pixels (all five filters)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ArtError("not a PNG")
    pos, idat, head = 8, b"", None
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        pos += 12 + size
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    if head is None or head[2:] != (8, 6, 0, 0, 0):
        raise ArtError(f"not an 8-bit RGBA non-interlaced PNG: {head}")
    w, h = head[0], head[1]
    raw, stride, prev, rows = zlib.decompress(idat), w * 4, bytearray(w * 4), []
    for y in range(h):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b, c = prev[x], prev[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            elif kind != 0:
                raise ArtError(f"unknown filter {kind}")
        rows.append([bytes(line[x:x + 4]) for x in range(0, stride, 4)])
        prev = line
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent,
                    help="repository root (default: the one holding this script)")
    ap.add_argument("--check", action="store_true",
                    help="compare the committed PNGs with the sources instead of writing")
    opts = ap.parse_args()
    out_dir = opts.root / "data" / "images"
    try:
        pictures = build_all(opts.root / "tools" / "art")
    except ArtError as err:
        sys.exit(f"make_images: {err}")
    if not pictures:
        sys.exit(f"make_images: no pictures described in {opts.root / 'tools' / 'art'}")
    if not opts.check:
        out_dir.mkdir(parents=True, exist_ok=True)
        for name, pixels in pictures.items():
            (out_dir / name).write_bytes(encode_png(pixels))
        print(f"wrote {len(pictures)} pictures to {out_dir}")
        return 0
    bad = []
    for name, pixels in sorted(pictures.items()):
        path = out_dir / name
        if not path.exists():
            bad.append(f"{name}: missing")
            continue
        try:
            have = decode_png(path.read_bytes())
        except (ArtError, zlib.error, struct.error) as err:
            bad.append(f"{name}: unreadable ({err})")
            continue
        if len(have) != len(pixels) or len(have[0]) != len(pixels[0]):
            bad.append(f"{name}: {len(have[0])}x{len(have)}, source says {len(pixels[0])}x{len(pixels)}")
        elif have != pixels:
            diff = sum(a != b for ra, rb in zip(have, pixels) for a, b in zip(ra, rb))
            bad.append(f"{name}: {diff} pixels differ from the source")
    for path in sorted(out_dir.glob("*.png")):
        if path.name not in pictures:
            bad.append(f"{path.name}: no source makes it")
    for line in bad:
        print(line)
    if bad:
        print(f"{len(bad)} problem(s) with the pictures: run tools/make_images.py to rebuild them")
        return 1
    print(f"all {len(pictures)} pictures match their sources")
    return 0


if __name__ == "__main__":
    sys.exit(main())
