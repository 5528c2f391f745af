#!/usr/bin/env python3
"""symbols.py NM PROGRAM COUNTS [FRAMES] [TOP]: the instructions that the counting plugin's
profile (its "pc ADDR COUNT" lines) found inside frames, by function of PROGRAM (its symbol
table, read with NM), a frame's share, the TOP (default 25) first."""
import bisect
import subprocess
import sys


def main():
    nm, program, counts = sys.argv[1:4]
    frames = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    top = int(sys.argv[5]) if len(sys.argv) > 5 else 25
    syms = []
    for line in subprocess.run([nm, "-n", "-C", program], capture_output=True, text=True,
                               check=True).stdout.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[1] in "tTwW":
            syms.append((int(parts[0], 16), parts[2]))
    syms.sort()
    starts = [a for a, _ in syms]
    by_name = {}
    total = 0
    with open(counts) as f:
        for line in f:
            parts = line.split()
            if len(parts) != 3 or parts[0] != "pc":
                continue
            pc, n = int(parts[1], 16), int(parts[2])
            i = bisect.bisect_right(starts, pc) - 1
            name = syms[i][1] if i >= 0 else "?"
            by_name[name] = by_name.get(name, 0) + n
            total += n
    print(f"{'instructions a frame':>22} {'share':>6}  function (self)")
    for name, n in sorted(by_name.items(), key=lambda kv: -kv[1])[:top]:
        print(f"{n / frames:22,.0f} {100.0 * n / total:5.1f}%  {name}")
    print(f"{total / frames:22,.0f} 100.0%  in all")


if __name__ == "__main__":
    main()
