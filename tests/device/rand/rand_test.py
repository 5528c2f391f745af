#!/usr/bin/env python3
"""The device's rand() is glibc's: rand_sequence built over the device's C library, run under
qemu-user, prints what the same source built over the host's glibc prints, line for line.

    rand_test.py QEMU DEVICE_PROGRAM SOURCE
"""

import os
import subprocess
import sys
import tempfile

# glibc's and uClibc's first five values with no seed (their default is seed 1), so that the
# test does not lean on the host alone.
UNSEEDED = [1804289383, 846930886, 1681692777, 1714636915, 1957747793]


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    qemu, program, source = sys.argv[1:]
    device = subprocess.run([qemu, program], capture_output=True, text=True, check=True).stdout
    with tempfile.TemporaryDirectory() as tmp:
        host_program = os.path.join(tmp, "rand_sequence")
        subprocess.run(["c++", "-O2", "-o", host_program, source], check=True)
        host = subprocess.run([host_program], capture_output=True, text=True,
                              check=True).stdout
    device_lines, host_lines = device.splitlines(), host.splitlines()
    first = [int(v) for v in host_lines[0].split(":")[1].split()[:5]]
    if first != UNSEEDED:
        print("the host's glibc gives %s unseeded, not %s" % (first, UNSEEDED))
        return 1
    for number, (want, got) in enumerate(zip(host_lines, device_lines), 1):
        if want != got:
            print("line %d differs:\n  glibc:  %s\n  device: %s" % (number, want, got))
            return 1
    if len(device_lines) != len(host_lines):
        print("%d lines from the device, %d from glibc" % (len(device_lines), len(host_lines)))
        return 1
    print("%d lines of draws, the same as glibc's (%s)" % (len(host_lines), qemu))
    return 0


if __name__ == "__main__":
    sys.exit(main())
