#!/usr/bin/env python3
"""The recorded game replayed on a device program's code gives the desktop's checkpoints: every
checkpoint of tests/play/replay/expected.txt, play state and screen, none more or fewer.

    replay_device_test.py QEMU REPLAY_DEVICE REPLAY_DIR     (from the repository root)

The screens are compared when the device's screen has the depth and the pictures with which
the checkpoints were taken; otherwise the test fails, since it is there to compare them.
"""

import os
import subprocess
import sys


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    qemu, program, folder = sys.argv[1:]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    run = subprocess.run([qemu, program, os.path.join(folder, "input.txt")], env=env,
                         capture_output=True, text=True)
    if run.returncode != 0:
        print("replay_device failed (status %d):\n%s" % (run.returncode, run.stderr))
        return 1
    got = run.stdout.splitlines()
    expected, recorded = [], None
    with open(os.path.join(folder, "expected.txt")) as f:
        for line in f.read().splitlines():
            if not line or line.startswith("#"):
                continue
            if line.startswith("screens "):
                recorded = line.split(" ", 1)[1]
            else:
                expected.append(line)
    # "screens x86_64-16bpp pictures HASH" in the record, "screens 16bpp pictures HASH" here:
    # the processor is the only part that may differ.
    kind = got.pop(0)
    if recorded is None or recorded.split("-", 1)[-1] != kind.split(" ", 1)[1]:
        print("the checkpoints' screens were taken with %s, this program's are %s" %
              (recorded, kind))
        return 1
    frames = got.pop() if got and got[-1].startswith("frames ") else "frames ?"
    for want, have in zip(expected, got):
        if want != have:
            print("the replay differs first at frame %s\n  desktop: %s\n  device:  %s" %
                  (want.split()[0], want, have))
            return 1
    if len(got) != len(expected):
        print("%d checkpoints, the desktop has %d" % (len(got), len(expected)))
        return 1
    print("%d checkpoints over %s, play state and screen, as the desktop's (%s)" %
          (len(got), frames.split()[1], qemu))
    return 0


if __name__ == "__main__":
    sys.exit(main())
